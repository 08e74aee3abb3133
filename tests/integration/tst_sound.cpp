/*
 * Tests for WAV image reading and writing and for TRecPlay, the record and play panel that holds a
 * to-do's sound. ParseWav and WriteWav are run on generated tones: round trips, skipped foreign
 * chunks, a table of malformed images that must be refused with a reason, and a fuzzing loop over
 * cuts and byte changes. The TRecPlay tests load sounds from the diary's hang field or from files,
 * save them back through SaveToField, and check the sizes below which a sound counts as none or a
 * recording is thrown away, while a RecordingPrompterScope captures any messages.
 */
#include "integration/TRecPlay.h"
#include "integration/WavImage.h"
#include "storage/TDM.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"

#include <QAudioDevice>
#include <QCheckBox>
#include <QMediaDevices>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Fills sampleBytes with little-endian 16-bit samples of a sawtooth repeating every 100 samples:
// sample k is (k % 100) * 300 - 15000, so sample 0 is -15000 and sample 99 is 14700. An odd count
// leaves the last byte zero.
QByteArray tone(qsizetype sampleBytes)
{
    QByteArray samples(sampleBytes, '\0');
    for (qsizetype i = 0; i + 1 < sampleBytes; i += 2)
        qToLittleEndian<qint16>(qint16((i / 2 % 100) * 300 - 15000), samples.data() + i);
    return samples;
}

// The default 2000 bytes are 1000 samples.
QByteArray validImage(qsizetype sampleBytes = 2000)
{
    return WriteWav(RecordingFormat(), tone(sampleBytes));
}

QString writeTemp(const QByteArray& bytes)
{
    // Static, so one folder serves the whole run; each call overwrites the same hang.wav and
    // returns its path.
    static QTemporaryDir dir;
    QFile file(dir.filePath("hang.wav"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return file.fileName();
}

void setU32(QByteArray& bytes, qsizetype at, quint32 value)
{
    // Overwrites a 32-bit little-endian field in place, used below to forge header sizes.
    qToLittleEndian(value, bytes.data() + at);
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        const QByteArray samples = tone(3001); // odd: the data chunk is padded
        const QByteArray image = WriteWav(RecordingFormat(), samples);
        // The 44-byte canonical header, the 3001 sample bytes, and the one pad byte an odd-length
        // RIFF chunk needs.
        QCOMPARE(image.size(), 44 + 3001 + 1);
        const auto parsed = ParseWav(image);
        QVERIFY(parsed);
        QCOMPARE(parsed->samples, samples);
        QCOMPARE(parsed->format.sampleRate, 44100u);
        QCOMPARE(parsed->format.channels, quint16(1));
        QCOMPARE(parsed->format.bitsPerSample, quint16(16));
    }

    void otherChunksAreSkipped()
    {
        QByteArray image = validImage(100);
        // A LIST chunk of odd length before the data, as editors write them.
        const QByteArray list = QByteArray("LIST\x03\x00\x00\x00"
                                           "abc\0",
                                           12);
        // Offset 36 is where the data chunk header starts, after the 12-byte RIFF header and the
        // 24-byte fmt chunk, so the LIST chunk lands between fmt and data; its odd length makes
        // the parser skip a pad byte too.
        image.insert(36, list);
        // The RIFF size at offset 4 counts everything after the first 8 bytes, so it is rewritten
        // for the longer image.
        setU32(image, 4, quint32(image.size() - 8));
        const auto parsed = ParseWav(image);
        QVERIFY(parsed);
        QCOMPARE(parsed->samples, tone(100));
    }

    void malformedImagesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The offsets below follow the canonical layout of this image: 4 RIFF size, 16 fmt chunk
        // size, 22 channel count, 40 data size.
        const QByteArray good = validImage();
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("this is not a sound at all, just text");
        QTest::newRow("RIFF but not WAVE") << QByteArray("RIFF\x04\x00\x00\x00"
                                                         "AVI ",
                                                         12);
        QTest::newRow("header only") << good.left(12);
        QTest::newRow("cut inside fmt") << good.left(30);
        QTest::newRow("cut inside data") << good.left(good.size() - 10);
        QByteArray lyingRiff = good;
        setU32(lyingRiff, 4, 0x7FFFFFF0);
        QTest::newRow("RIFF size lies") << lyingRiff;
        QByteArray lyingData = good;
        // The data size claims four times the whole image.
        setU32(lyingData, 40, quint32(good.size()) * 4);
        QTest::newRow("data size lies") << lyingData;
        QByteArray hugeChunk = good;
        // The largest 32-bit length, which must be refused like any other size past the end.
        setU32(hugeChunk, 40, 0xFFFFFFFF);
        QTest::newRow("data size at the maximum") << hugeChunk;
        QByteArray shortFmt = good;
        setU32(shortFmt, 16, 8);
        QTest::newRow("fmt chunk too short") << shortFmt;
        QByteArray noChannels = good;
        qToLittleEndian<quint16>(0, noChannels.data() + 22);
        QTest::newRow("no channels") << noChannels;
        // Only the RIFF header and the fmt chunk remain: 36 bytes, so the RIFF size becomes 28.
        QByteArray noData = good.left(36);
        setU32(noData, 4, 28);
        QTest::newRow("no data chunk") << noData;
        // RIFF, WAVE and an empty data chunk; the RIFF size of 12 counts WAVE plus the 8-byte data
        // header.
        QByteArray noFmt = QByteArray("RIFF\x0c\x00\x00\x00WAVEdata\x00\x00\x00\x00", 20);
        QTest::newRow("no fmt chunk") << noFmt;
        // kMaxWavBytes of samples plus the header goes past the limit.
        QTest::newRow("oversized") << WriteWav(RecordingFormat(), QByteArray(kMaxWavBytes, '\0'));
    }

    void malformedImagesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QString reason;
        QVERIFY(!ParseWav(bytes, &reason));
        QVERIFY(!reason.isEmpty());
    }

    // Every cut and many random corruptions of a good image: refused or read,
    // never a read past the end (run under AddressSanitizer in the sanitizer build).
    void corruptedImagesNeverCrash()
    {
        const QByteArray good = validImage(600);
        // Every prefix from 0 bytes up; one that still parses must not yield more sample bytes
        // than the prefix has.
        for (qsizetype n = 0; n < good.size(); ++n) {
            const auto parsed = ParseWav(good.left(n));
            if (parsed)
                QVERIFY(parsed->samples.size() <= n);
        }
        // The fixed seed makes the 5000 rounds repeat identically on every run.
        QRandomGenerator random(7);
        for (int round = 0; round < 5000; ++round) {
            QByteArray bad = good;
            const int changes = 1 + int(random.bounded(6));
            for (int c = 0; c < changes; ++c)
                bad[random.bounded(int(qMin<qsizetype>(bad.size(), 64)))] =
                    char(random.bounded(256));
            const auto parsed = ParseWav(bad.left(random.bounded(int(bad.size())) + 1));
            if (parsed)
                QVERIFY(parsed->samples.size() <= bad.size());
        }
    }

    void soundSizeRulesAgainstTheDiary()
    {
        TempProgramFolder folder;
        TDM dm;
        dm.openMain(folder.path());
        RecordingPrompterScope prompts;
        TRecPlay recplay;
        // TRecPlay works on the diary's to-do table, which must be open before append.
        recplay.Table = &dm.Ttodo;
        dm.Ttodo.open();

        // A 500-byte sound is stored as it is, but counts as none.
        const QByteArray tiny = WriteWav(RecordingFormat(), tone(456));
        // 44 header bytes plus 456 sample bytes.
        QCOMPARE(tiny.size(), 500);
        dm.Ttodo.append();
        dm.Ttodo.setValue("hang", tiny);
        dm.Ttodo.post();
        recplay.LoadSound(dm.Ttodo.value("hang").toByteArray());
        QVERIFY(!recplay.HasSound());
        QVERIFY(!recplay.PanelCheckBox->isChecked());
        QVERIFY(!recplay.bplay->isEnabled());
        // HasSound is false, yet the bytes are held unchanged.
        QCOMPARE(recplay.sound(), tiny);

        // Ticked: saved byte for byte, even below the threshold.
        recplay.PanelCheckBox->setChecked(true);
        dm.Ttodo.edit();
        recplay.SaveToField("hang");
        dm.Ttodo.post();
        QCOMPARE(dm.Ttodo.value("hang").toByteArray(), tiny);

        // A real sound ticks the box and enables playing; unticked, it saves as empty.
        const QByteArray image = validImage(20000);
        dm.Ttodo.edit();
        dm.Ttodo.setValue("hang", image);
        dm.Ttodo.post();
        recplay.LoadSound(dm.Ttodo.value("hang").toByteArray());
        QVERIFY(recplay.HasSound());
        QVERIFY(recplay.PanelCheckBox->isChecked());
        QVERIFY(recplay.bplay->isEnabled());
        recplay.PanelCheckBox->setChecked(false);
        dm.Ttodo.edit();
        recplay.SaveToField("hang");
        dm.Ttodo.post();
        // An unticked box saves an empty value although a sound was loaded.
        QVERIFY(dm.Ttodo.value("hang").toByteArray().isEmpty());
        QVERIFY(!recplay.HasSound());

        recplay.Clear();
        QVERIFY(recplay.sound().isEmpty());
        QVERIFY(!recplay.PanelCheckBox->isChecked());
        QVERIFY(prompts.prompter.messages.isEmpty());
    }

    void loadingRefusesWhatIsNoWaveAndKeepsTheSound()
    {
        QTemporaryDir dir;
        RecordingPrompterScope prompts;
        TRecPlay recplay;
        const QByteArray image = validImage(30000);
        QFile good(dir.filePath("jo.wav"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(image);
        good.close();
        // A good file is taken byte for byte.
        QVERIFY(recplay.loadFile(good.fileName()));
        QCOMPARE(recplay.sound(), image);

        QFile bad(dir.filePath("rossz.wav"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(image.left(30));
        bad.close();
        // A truncated file and a missing one are both refused; each refusal adds one prompter
        // message and the held sound stays.
        QVERIFY(!recplay.loadFile(bad.fileName()));
        QVERIFY(!recplay.loadFile(dir.filePath("nincs.wav")));
        QCOMPARE(recplay.sound(), image); // kept
        QCOMPARE(prompts.prompter.messages.size(), 2);
        QCOMPARE(prompts.prompter.messages[0].kind, Prompter::MessageKind::Warning);
        QVERIFY(prompts.prompter.messages[0].text.endsWith(bad.fileName()));
    }

    // 40 000 bytes of image is the shortest recording that stays.
    void shortRecordingIsDiscarded()
    {
        RecordingPrompterScope prompts;
        TRecPlay recplay;
        // 2 * 44100 bytes is one second of 16-bit mono at 44100 Hz, so the image is 44 + 88200
        // bytes.
        recplay.finishRecording(tone(2 * 44100)); // one second
        QCOMPARE(recplay.sound().size(), 44 + 2 * 44100);
        QVERIFY(recplay.bplay->isEnabled());
        QVERIFY(prompts.prompter.messages.isEmpty());

        // 39954 sample bytes make a 39998-byte image, under 40000, so the recording is dropped
        // with a message.
        recplay.finishRecording(tone(39956 - 2)); // two bytes short of the limit
        QVERIFY(recplay.sound().isEmpty());
        QVERIFY(!recplay.bplay->isEnabled());
        QCOMPARE(prompts.prompter.messages.size(), 1);
        QVERIFY(prompts.prompter.messages[0].text.startsWith("A felvétel túl rövid volt!"));
        // 39956 + 44 = 40000, exactly the limit, is kept.
        recplay.finishRecording(tone(39956));
        QCOMPARE(recplay.sound().size(), 40000);
    }

    // Without a microphone (as on this machine) the record button does nothing
    // and says nothing; playing without a device is silent too.
    void noAudioDeviceIsQuiet()
    {
        // Skipped rather than failed when a default input device exists.
        if (!QMediaDevices::defaultAudioInput().isNull())
            QSKIP("this machine has a microphone");
        RecordingPrompterScope prompts;
        TRecPlay recplay;
        recplay.PanelCheckBox->setChecked(true);
        QVERIFY(recplay.loadFile(writeTemp(validImage(30000))));
        // Pressing the record button with no input device must not start recording.
        QTest::mousePress(recplay.brec, Qt::LeftButton);
        QVERIFY(!recplay.isRecording());
        QTest::mouseRelease(recplay.brec, Qt::LeftButton);
        // validImage is deterministic, so a fresh copy equals what was loaded.
        QCOMPARE(recplay.sound(), validImage(30000)); // unchanged
        recplay.Play();
        QVERIFY(prompts.prompter.messages.isEmpty());
    }
};

QTEST_MAIN(TestSound)
#include "tst_sound.moc"
