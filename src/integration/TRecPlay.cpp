#include "integration/TRecPlay.h"

#include "common/TextConstants.h"
#include "common/ui/MessageBoxes.h"
#include "common/ui/Pictures.h"
#include "common/ui/Prompter.h"
#include "integration/WavImage.h"
#include "storage/TableCursor.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QAudioSource>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtEndian>

#include <cstdlib>

namespace {

std::optional<QAudioFormat> audioFormatOf(const WavFormat& w)
{
    QAudioFormat format;
    format.setSampleRate(int(w.sampleRate));
    format.setChannelCount(w.channels);
    if (w.formatTag == 1 && w.bitsPerSample == 8)
        format.setSampleFormat(QAudioFormat::UInt8);
    else if (w.formatTag == 1 && w.bitsPerSample == 16)
        format.setSampleFormat(QAudioFormat::Int16);
    else if (w.formatTag == 1 && w.bitsPerSample == 32)
        format.setSampleFormat(QAudioFormat::Int32);
    else if (w.formatTag == 3 && w.bitsPerSample == 32)
        format.setSampleFormat(QAudioFormat::Float);
    else
        return std::nullopt; // compressed formats are kept but not played
    return format;
}

QPushButton* panelButton(const char* name, const char* picture, QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1StringView(name));
    b->setIcon(Pictures::button(QLatin1StringView(picture)));
    b->setFixedSize(76, 24);
    return b;
}

} // namespace

TRecPlay::TRecPlay(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("RecPlay"));
    setFixedSize(250, 76);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEC, 0xE9, 0xD8)); // the form colour 14215660
    setPalette(pal);

    PanelCheckBox = new QCheckBox(this);
    PanelCheckBox->setObjectName(QStringLiteral("PanelCheckBox"));
    QFont small = PanelCheckBox->font();
    small.setPointSize(8);
    PanelCheckBox->setFont(small);
    inner = new QWidget(this);
    inner->setObjectName(QStringLiteral("RecPlayInner"));
    brec = panelButton("brec", "felvetel", inner);
    bload = panelButton("bload", "betoltes", inner);
    bplay = panelButton("bplay", "lejatszas", inner);
    brec->move(6, 5);
    bload->move(86, 5);
    bplay->move(166, 5);
    pb = new QProgressBar(inner);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(6, 33, 236, 12);
    pb->setRange(0, 100);
    pb->setValue(0);
    pb->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(PanelCheckBox);
    layout->addWidget(inner, 1);
    inner->setVisible(false);

    m_levelTimer = new QTimer(this);
    m_levelTimer->setInterval(50);
    connect(m_levelTimer, &QTimer::timeout, this, &TRecPlay::showPlaybackLevel);
    connect(PanelCheckBox, &QCheckBox::toggled, inner, &QWidget::setVisible);
    connect(brec, &QPushButton::pressed, this, &TRecPlay::startRecording);
    connect(brec, &QPushButton::released, this, &TRecPlay::stopRecording);
    connect(bload, &QPushButton::clicked, this, &TRecPlay::bloadClick);
    connect(bplay, &QPushButton::clicked, this, &TRecPlay::Play);
    retranslate();
    updatePlayButton();
}

TRecPlay::~TRecPlay()
{
    StopPlaying();
}

void TRecPlay::setPlacebo(const QString&)
{
    retranslate();
}

void TRecPlay::retranslate()
{
    PanelCheckBox->setText(ConstText(u"STRecPlayCheckboxCaption"));
    PanelCheckBox->setToolTip(CHBHint);
    brec->setText(ConstText(u"STRecPlayRec"));
    brec->setToolTip(ConstText(u"STRecPlayRecHint"));
    bload->setText(ConstText(u"STRecPlayLoad"));
    bload->setToolTip(ConstText(u"STRecPlayLoadHint"));
    bplay->setText(ConstText(u"STRecPlayPlay"));
    bplay->setToolTip(ConstText(u"STRecPlayPlayHint"));
    pb->setToolTip(ConstText(u"STRecPlayVolumeHint"));
}

void TRecPlay::updatePlayButton()
{
    bplay->setEnabled(!m_recording && HasSound());
}

void TRecPlay::Clear()
{
    StopPlaying();
    m_sound.clear();
    PanelCheckBox->setChecked(false);
    inner->setVisible(false);
    updatePlayButton();
}

void TRecPlay::LoadSound(const QByteArray& sound)
{
    m_sound = sound;
    updatePlayButton();
    PanelCheckBox->setChecked(HasSound());
    inner->setVisible(PanelCheckBox->isChecked());
}

void TRecPlay::SaveToField(const QString& field)
{
    if (!PanelCheckBox->isChecked())
        m_sound.clear();
    if (Table)
        Table->setValue(field, m_sound.isEmpty() ? QVariant(QByteArray("")) : QVariant(m_sound));
}

bool TRecPlay::loadFile(const QString& fileName)
{
    QFile file(fileName);
    if (QFileInfo(fileName).size() > kMaxWavBytes || !file.open(QIODevice::ReadOnly)) {
        ShowWarningBox(ConstText(u"STRecPlayNotWave", {fileName}));
        return false;
    }
    const QByteArray bytes = file.read(kMaxWavBytes + 1);
    if (!ParseWav(bytes)) {
        ShowWarningBox(ConstText(u"STRecPlayNotWave", {fileName}));
        return false;
    }
    StopPlaying();
    m_sound = bytes;
    updatePlayButton();
    return true;
}

void TRecPlay::bloadClick()
{
    const QString name = CurrentPrompter().openFileName(
        this, ConstText(u"STRecPlayLoadTitle"), QString(),
        ConstText(u"STRecPlayLoadFilter").replace(u'|', QStringLiteral(" (")) + u')');
    if (!name.isEmpty())
        loadFile(name);
}

void TRecPlay::startRecording()
{
    stopRecording();
    StopPlaying();
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull())
        return; // no microphone: the button does nothing and says nothing
    m_recording = true;
    QPalette pal = brec->palette();
    pal.setColor(QPalette::ButtonText, Qt::red);
    brec->setPalette(pal);
    updatePlayButton();
    m_recorded.clear();

    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    m_source = new QAudioSource(input, format, this);
    m_source->setBufferSize(2 * 8820); // two buffers of 100 ms
    m_sourceDevice = m_source->start();
    if (m_sourceDevice)
        connect(m_sourceDevice, &QIODevice::readyRead, this, &TRecPlay::readRecorded);
}

void TRecPlay::readRecorded()
{
    if (!m_sourceDevice)
        return;
    const QByteArray chunk = m_sourceDevice->readAll();
    m_recorded += chunk;
    setLevel(chunk.constData(), chunk.size(), 16);
}

void TRecPlay::stopRecording()
{
    if (!m_recording)
        return;
    m_recording = false;
    if (m_source) {
        readRecorded();
        m_source->stop();
        m_source->deleteLater();
        m_source = nullptr;
        m_sourceDevice = nullptr;
    }
    brec->setPalette(QPalette());
    pb->setValue(0);
    const QByteArray pcm = m_recorded;
    m_recorded.clear();
    finishRecording(pcm);
}

void TRecPlay::finishRecording(const QByteArray& pcm)
{
    m_sound = WriteWav(RecordingFormat(), pcm);
    if (m_sound.size() < kMinRecordingBytes) {
        m_sound.clear();
        ShowWarningBox(ConstText(u"STRecPlayTooShort"));
    }
    updatePlayButton();
}

void TRecPlay::Play()
{
    StopPlaying();
    if (!HasSound())
        return;
    const auto image = ParseWav(m_sound);
    if (!image)
        return;
    const auto format = audioFormatOf(image->format);
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (!format || output.isNull())
        return; // nothing to play it on, or a format the player does not know
    m_playSamples = image->samples;
    m_playBits = image->format.bitsPerSample;
    m_playByteRate = int(image->format.byteRate);
    m_playBuffer = new QBuffer(&m_playSamples, this);
    m_playBuffer->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(output, *format, this);
    m_sink->setBufferSize(std::max(1, m_playByteRate / 5)); // two buffers of 100 ms
    connect(m_sink, &QAudioSink::stateChanged, this, [this](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            QTimer::singleShot(0, this, &TRecPlay::StopPlaying);
    });
    m_sink->start(m_playBuffer);
    m_levelTimer->start();
}

void TRecPlay::StopPlaying()
{
    m_levelTimer->stop();
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink->deleteLater();
        m_sink = nullptr;
    }
    if (m_playBuffer) {
        m_playBuffer->deleteLater();
        m_playBuffer = nullptr;
    }
    pb->setValue(0);
}

void TRecPlay::showPlaybackLevel()
{
    if (!m_sink)
        return;
    const qint64 at = m_sink->processedUSecs() * m_playByteRate / 1000000;
    const qint64 window = m_playByteRate / 20;
    if (at < 0 || at >= m_playSamples.size())
        return;
    setLevel(m_playSamples.constData() + at, std::min<qint64>(window, m_playSamples.size() - at),
             m_playBits);
}

void TRecPlay::setLevel(const char* samples, qsizetype bytes, int bitsPerSample)
{
    // The level meter shows the loudest sample of the latest block.
    int peak = 0;
    if (bitsPerSample == 16) {
        for (qsizetype i = 0; i + 1 < bytes; i += 2)
            peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(samples + i))));
        pb->setValue(peak * 100 / 32768);
    } else if (bitsPerSample == 8) {
        for (qsizetype i = 0; i < bytes; ++i)
            peak = std::max(peak, std::abs(int(quint8(samples[i])) - 128));
        pb->setValue(peak * 100 / 128);
    }
}
