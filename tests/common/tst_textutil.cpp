/*
 * Table-driven QtTest checks for the text helpers: splitting on a separator, URL decoding,
 * hexadecimal parsing, splitting a command into program and parameters, short file names, the
 * digit-key test and colour packing. Each _data slot fills named columns with rows, and its paired
 * slot is run once per row, reading that row's values with QFETCH. A new case is therefore one
 * more newRow with a value for every column. QTEST_GUILESS_MAIN runs the tests without a GUI.
 */
#include "common/TextUtil.h"

#include <QTest>

class TestTextUtil : public QObject
{
    Q_OBJECT

private slots:
    void splitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("three names") << "Anna,Béla,Cecil" << QStringList{"Anna", "Béla", "Cecil"};
        QTest::newRow("no separator") << "Anna" << QStringList{"Anna"};
        // Splitting never returns zero parts. Empty text gives one empty part, and a trailing or
        // doubled separator keeps its empty parts, so the count is always the number of separators
        // plus one.
        QTest::newRow("empty text") << "" << QStringList{""};
        QTest::newRow("trailing separator") << "Anna," << QStringList{"Anna", ""};
        QTest::newRow("neighbouring separators") << "a,,b" << QStringList{"a", "", "b"};
    }

    void splitText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QStringList got;
        // SplitText fills the out-list and returns the number of parts. The return value is
        // checked as well as the list, so both must agree; for example, "a,,b" returns 3.
        QCOMPARE(SplitText(QStringLiteral(","), text, got), int(parts.size()));
        QCOMPARE(got, parts);
    }

    void urlDecode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("decoded");
        QTest::newRow("percent 20") << "a%20b"
                                    << "a b";
        // A plus sign decodes to a blank, just like the %20 escape.
        QTest::newRow("plus") << "a+b"
                              << "a b";
        QTest::newRow("UTF-8 bytes") << "%C3%A1rv%C3%ADzt%C5%B1r%C5%91"
                                     << "árvíztűrő";
        // A byte that is not valid UTF-8 on its own, such as %E9, is expected to come out as the
        // Latin-1 character. Valid UTF-8 sequences like %C3%A1 are read as UTF-8.
        QTest::newRow("Latin-1 byte") << "caf%E9"
                                      << "café";
        QTest::newRow("lower-case hex") << "%c3%a1"
                                        << "á";
        // A literal accented character already in the text must stay as it is, even when a Latin-1
        // escape sits beside it.
        QTest::newRow("literal accents kept beside Latin-1") << "é%E9"
                                                             << "éé";
        // A "%" without two following hex digits stays literal, while "%25" gives a single "%".
        QTest::newRow("percent at the end") << "50%"
                                            << "50%";
        QTest::newRow("percent and one character") << "50%2"
                                                   << "50%2";
        QTest::newRow("percent sign encoded") << "100%25"
                                              << "100%";
        QTest::newRow("empty") << ""
                               << "";
        // A character outside the basic plane is two UTF-16 units; its halves
        // alone have no UTF-8 form.
        QTest::newRow("literal emoji beside UTF-8 escapes") << "Sz%C3%BClet%C3%A9snap+🎂"
                                                            << "Születésnap 🎂";
        QTest::newRow("percent and one emoji") << "50%🎂"
                                               << "50%🎂";
    }

    void urlDecode()
    {
        QFETCH(QString, text);
        QFETCH(QString, decoded);
        QCOMPARE(UrlDecode(text), decoded);
    }

    // What a "%" with two characters that are not hexadecimal digits gives is
    // left open, but it must not cut an emoji in half.
    void urlDecodeKeepsEmojisWhole_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("emoji second after percent") << "%2🎂 b";
        QTest::newRow("emoji second after percent, Latin-1") << "caf%E9 %2🎂 b";
        QTest::newRow("emoji first after percent") << "%🎂x b";
    }

    void urlDecodeKeepsEmojisWhole()
    {
        QFETCH(QString, text);
        const QString decoded = UrlDecode(text);
        // A "%" followed by an emoji splits the emoji's surrogate pair if the decoder takes its
        // first unit as a hex character. isValidUtf16 catches a lone half, and the fixed " b" tail
        // shows the rest of the text came through.
        QVERIFY(decoded.isValidUtf16());
        QVERIFY(decoded.endsWith(QStringLiteral(" b")));
    }

    void hexToInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("1F") << "1F" << 31;
        // A single trailing H is accepted, so "1FH" gives 31, the same as "1F".
        QTest::newRow("1F with H") << "1FH" << 31;
        QTest::newRow("lower case") << "ff" << 255;
        QTest::newRow("G1") << "G1" << 0;
        QTest::newRow("only H") << "H" << 0;
        // Any text that is not wholly hex digits with at most one trailing H gives 0, never a
        // partial value. A second H, a lone H, a blank or an empty string all give 0.
        QTest::newRow("two H") << "1HH" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blank inside") << "1 F" << 0;
    }

    void hexToInt()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(HexToInt(text), value);
    }

    void programCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<bool>("isProgram");
        QTest::newRow("program and file") << "C:\\Tools\\edit.exe notes.txt"
                                          << "C:\\Tools\\edit.exe"
                                          << "notes.txt" << true;
        QTest::newRow("blanks in the folder") << "C:\\Program Files\\My App\\app.exe -x y"
                                              << "C:\\Program Files\\My App\\app.exe"
                                              << "-x y" << true;
        // The program extension is matched only in lower case. "EDIT.EXE /s" is neither split nor
        // recognised as a program.
        QTest::newRow("capital extension not split") << "C:\\Tools\\EDIT.EXE /s"
                                                     << "C:\\Tools\\EDIT.EXE /s"
                                                     << "" << false;
        // The split falls after ".exe", even though ".bat" comes earlier in the text.
        QTest::newRow("exe wins over bat") << "run.bat x.exe y"
                                           << "run.bat x.exe"
                                           << "y" << true;
        // A web address stays whole with no parameters, yet IsProgramPath still accepts it.
        QTest::newRow("web address whole") << "http://example.com/a?b=c"
                                           << "http://example.com/a?b=c"
                                           << "" << true;
        QTest::newRow("no extension") << "/usr/bin/gedit notes.txt"
                                      << "/usr/bin/gedit notes.txt"
                                      << "" << false;
    }

    void programCommands()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, parameters);
        QFETCH(bool, isProgram);
        const ProgramCommand split = SplitProgramCommand(command);
        QCOMPARE(split.file, file);
        QCOMPARE(split.parameters, parameters);
        // IsProgramPath is given the whole command, not the split file part.
        QCOMPARE(IsProgramPath(command), isProgram);
    }

    void shortFileName()
    {
        // Surrounding quotes are dropped and only the part after the last backslash or slash is
        // kept. Text with neither separator is returned unchanged.
        QCOMPARE(ShortFileName(QStringLiteral("\"C:\\Program Files\\app.exe\"")),
                 QStringLiteral("app.exe"));
        QCOMPARE(ShortFileName(QStringLiteral("/home/anna/jegyzet.txt")),
                 QStringLiteral("jegyzet.txt"));
        QCOMPARE(ShortFileName(QStringLiteral("plain")), QStringLiteral("plain"));
    }

    void digitKeysAndColours()
    {
        QVERIFY(IsDigitKey(u'0'));
        QVERIFY(IsDigitKey(u'9'));
        // Character code 8 (backspace) passes as a digit key, so the digit filter still lets input
        // be deleted.
        QVERIFY(IsDigitKey(QChar(8)));
        QVERIFY(!IsDigitKey(u'a'));
        QVERIFY(!IsDigitKey(u'-'));
        QVERIFY(!IsDigitKey(QChar(0x0663))); // an Arabic-Indic digit is not 0-9
        // Red goes in the low byte, then green, then blue. For example, (1, 2, 3) gives 1 + 512 +
        // 196608 = 197121.
        QCOMPARE(RgbColor(1, 2, 3), 1 + 2 * 256 + 3 * 65536);
        QCOMPARE(RgbColor(255, 0, 0), 255);
    }
};

QTEST_GUILESS_MAIN(TestTextUtil)
#include "tst_textutil.moc"
