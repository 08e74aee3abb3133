/*
 * Tests language-file parsing, the scan of a folder of language files and the shared Languages
 * instance that serves translated texts with Hungarian fallbacks. Small files are written into
 * temporary folders and read either directly through ParseLanguageText or ReadLanguageFile, or
 * through scanFolder and setLanguage, after which ConstText, windowText and the formatters are
 * checked. The instance is reset before and after every test so a chosen language or scanned
 * folder never reaches the next one. Two tests read the program sources and the shipped files to
 * keep the built-in table, the code and the translations in step.
 */
#include "common/BuiltinTexts.h"
#include "common/DateFormat.h"
#include "common/LanguageFile.h"
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "support/TempProgramFolder.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QDirIterator>
#include <QSet>
#include <QFileInfo>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {

// The LANGID line names the language, constant names appear in mixed and in lower case to show
// lookups ignore case, and the doubled backslash puts a literal backslash-n into the file, which
// the parser turns into a line break.
const QByteArray kEnglish = "; test language\n"
                            "LANGID=1033\n"
                            "\n"
                            "[$CONSTANTS]\n"
                            "SSajatunitError=Error!\n"
                            "ssajatunitfieldnotexists=Field #x does not exist!\n"
                            "SXZirpaConfirmExit=Really quit?\\n\\nAlerts stop.\n"
                            "\n"
                            "[TForm1]\n"
                            "SBuj.Caption=New to-do\n";

// Writes bytes into a file of the temporary folder, failing the test if it cannot be opened; the
// name may include a subfolder, which must already exist.
void writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The English test file padded with a comment to exactly the given size.
QByteArray englishOfSize(qsizetype size)
{
    // The 2 covers the ';' and the closing newline, so the result is exactly size bytes; size must
    // be at least kEnglish.size() + 2, or the padding count goes negative.
    const qsizetype comment = size - kEnglish.size() - 2;
    return kEnglish + ';' + QByteArray(comment, 'x') + '\n';
}

QSet<QString> placeholdersOf(const QString& text)
{
    // Collects the distinct #x, #y, #z and #a placeholders; as a set it ignores how often and in
    // what order each appears.
    QSet<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("#[xyza]"));
    for (const auto& m : placeholder.globalMatch(text))
        found.insert(m.captured());
    return found;
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }
    void cleanup() { Languages::instance().reset(); }

    void parsesConstantsAndWindowSections()
    {
        const auto file = ParseLanguageText(kEnglish);
        QVERIFY(file);
        QCOMPARE(file->lcid, 1033);
        // Constant keys are stored lower-cased and the escaped \n pairs became real line breaks,
        // while window section and key names keep their case.
        QCOMPARE(file->constants.value("sxzirpaconfirmexit"),
                 QStringLiteral("Really quit?\n\nAlerts stop."));
        QCOMPARE(file->windows.value("TForm1").value("SBuj.Caption"), QStringLiteral("New to-do"));
    }

    void malformedFilesAreRejected_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Each row breaks one rule the parser keeps: a LANGID line with a non-negative number,
        // UTF-8 text, key=value lines and closed section headers; an empty file lacks LANGID too.
        QTest::newRow("no LANGID") << QByteArray("[$CONSTANTS]\nSSajatunitError=Error!\n");
        QTest::newRow("LANGID not a number") << QByteArray("LANGID=english\n");
        QTest::newRow("negative LANGID") << QByteArray("LANGID=-5\n");
        QTest::newRow("not UTF-8")
            << QByteArray("LANGID=1033\n[$CONSTANTS]\nSSajatunitError=Hib\xe1!\n");
        QTest::newRow("line without =") << QByteArray("LANGID=1033\n[$CONSTANTS]\njust words\n");
        QTest::newRow("broken section") << QByteArray("LANGID=1033\n[$CONSTANTS\nA=b\n");
        QTest::newRow("empty file") << QByteArray();
    }

    void malformedFilesAreRejected()
    {
        QFETCH(QByteArray, content);
        QVERIFY(!ParseLanguageText(content));
    }

    void scanOffersOnlyWellFormedFiles()
    {
        QTemporaryDir dir;
        writeFile(dir, "en.lng", kEnglish);
        writeFile(dir, "broken.lng", "no language id here\n");
        writeFile(dir, "fr.txt", "LANGID=1036\n");
        QVERIFY(QDir().mkdir(dir.filePath("sub")));
        writeFile(dir, "sub/pl.lng", "LANGID=1045\n");

        Languages& languages = Languages::instance();
        languages.scanFolder(dir.path());
        // Two entries remain: the built-in Hungarian at index 0 and English from en.lng;
        // broken.lng has no LANGID, fr.txt lacks the .lng ending and the subfolder is not
        // searched.
        QCOMPARE(languages.count(), 2);
        QCOMPARE(languages.lcidAt(0), 1038);
        QCOMPARE(languages.lcidAt(1), 1033);
    }

    void languageFileSizeLimit_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("read");
        // The limit is inclusive: a file of exactly kMaxLanguageFileBytes is read and one byte
        // more is refused.
        QTest::newRow("well under the limit") << kEnglish.size() + 2000 << true;
        QTest::newRow("exactly the limit") << qsizetype(kMaxLanguageFileBytes) << true;
        QTest::newRow("one byte over") << qsizetype(kMaxLanguageFileBytes) + 1 << false;
    }

    void languageFileSizeLimit()
    {
        QFETCH(qsizetype, size);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QByteArray content = englishOfSize(size);
        // Guards the padding helper, so a wrong size fails here instead of shifting the boundary
        // under test.
        QCOMPARE(content.size(), size);
        writeFile(dir, "en.lng", content);
        const auto file = ReadLanguageFile(dir.filePath("en.lng"));
        QCOMPARE(bool(file), read);
        if (read)
            QCOMPARE(file->constants.value("ssajatuniterror"), QStringLiteral("Error!"));
    }

    // A link to a device or a named pipe among the language files would fill the
    // memory or block the start for good; a link to a real file still counts.
    void scanSkipsWhatIsNoRegularFile()
    {
        QTemporaryDir outside;
        writeFile(outside, "german.txt", "LANGID=1031\n[$CONSTANTS]\nSSajatunitError=Fehler!\n");
        QTemporaryDir dir;
        writeFile(dir, "en.lng", kEnglish);
        // The target ends in .txt but the link name in .lng, so the scan goes by the name inside
        // the scanned folder and follows the link to a regular file.
        QVERIFY(QFile::link(outside.filePath("german.txt"), dir.filePath("ge.lng")));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), dir.filePath("zero.lng")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("pipe.lng")).constData(), 0600), 0);
        // The oversized file gets LANGID 1045 so that, if it were read, it would show up as an
        // extra language instead of hiding behind en.lng's 1033.
        writeFile(dir, "big.lng", englishOfSize(kMaxLanguageFileBytes + 1).replace("1033", "1045"));

        Languages& languages = Languages::instance();
        languages.scanFolder(dir.path());
        // Hungarian, en.lng and the linked ge.lng make three, in that order; the device link, the
        // pipe and the oversized file are all left out.
        QCOMPARE(languages.count(), 3);
        QCOMPARE(languages.lcidAt(1), 1033);
        QCOMPARE(languages.lcidAt(2), 1031);
        // Read directly too, as the listing may already leave the pipe out.
        QVERIFY(!ReadLanguageFile(dir.filePath("pipe.lng")));
        QVERIFY(!ReadLanguageFile(dir.filePath("zero.lng")));
    }

    void chosenLanguageTranslatesAndFallsBackToHungarian()
    {
        QTemporaryDir dir;
        writeFile(dir, "en.lng", kEnglish);
        Languages& languages = Languages::instance();
        languages.scanFolder(dir.path());
        // The spy is made after the scan so it counts only the signals that setLanguage sends.
        QSignalSpy changed(&languages, &Languages::languageChanged);

        languages.setLanguage(1033);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(languages.currentLcid(), 1033);
        QCOMPARE(ConstText(u"SSajatunitError"), QStringLiteral("Error!"));
        QCOMPARE(ConstText(u"SSajatunitFieldNotExists", {"lang"}),
                 QStringLiteral("Field lang does not exist!"));
        // Not in the file: the Hungarian text.
        QCOMPARE(ConstText(u"SSajatunitWarn"), QStringLiteral("Figyelem!"));
        // windowText takes the Hungarian text as its third argument and returns it when the file
        // has no entry for that window key.
        QCOMPARE(languages.windowText("TForm1", "SBuj.Caption", "Új t&eendő"),
                 QStringLiteral("New to-do"));
        QCOMPARE(languages.windowText("TForm1", "SBtorol.Caption", "&Törlés"),
                 QStringLiteral("&Törlés"));

        // Language 0 is taken as Hungarian and reported as 1038, after which the built-in texts
        // come back.
        languages.setLanguage(0); // 0 stands for Hungarian
        QCOMPARE(languages.currentLcid(), 1038);
        QCOMPARE(ConstText(u"SSajatunitError"), QStringLiteral("Hiba!"));
    }

    void formatsFollowTheLanguageEvenWithoutFile()
    {
        Languages& languages = Languages::instance();
        // With no file for 1031 the constants stay Hungarian, yet the decimal separator follows
        // the chosen language: 150 minutes is 2,5 hours under 1031 and 2.5 under 1033.
        languages.setLanguage(1031); // no language file scanned
        QCOMPARE(ConstText(u"SSajatunitHours"), QStringLiteral("óra"));
        QCOMPARE(DurationText(150), QStringLiteral("2,5 óra"));
        languages.setLanguage(1033);
        QCOMPARE(DurationText(150), QStringLiteral("2.5 óra"));
        QCOMPARE(FormatLocalDateTime("dddd", dtv::encode(2026, 12, 13)), QStringLiteral("Sunday"));
    }

    // A constant the code names but the built-in table lacks would show as an
    // empty text in every language: each one the sources name must be there.
    void everyConstantTheCodeNamesIsBuiltIn()
    {
        QSet<QString> builtIn;
        for (const BuiltinText& entry : BuiltinTexts())
            builtIn.insert(QString::fromLatin1(entry.name));
        // The pattern catches u"..." literals starting with S and a capital letter, the way the
        // code names constants for ConstText.
        static const QRegularExpression constantName(QStringLiteral(R"re(u"(S[A-Z][A-Za-z0-9_]+)")re"));
        QStringList missing;
        int named = 0;
        QDirIterator sources(TempProgramFolder::sourceData(QStringLiteral("../src")),
                             {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                             QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            QFile file(sources.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString code = QString::fromUtf8(file.readAll());
            for (const QRegularExpressionMatch& m : constantName.globalMatch(code)) {
                ++named;
                if (!builtIn.contains(m.captured(1)))
                    missing << QFileInfo(file.fileName()).fileName() + u':' + m.captured(1);
            }
        }
        // If the sources folder were not found the loop would match nothing and the missing list
        // would stay empty, so this floor on matches keeps the test from passing without reading
        // any code.
        QVERIFY2(named > 100, "the sources were not found");
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    }

    // The shipped files must translate every constant and keep its placeholders
    // and line breaks, or a message would lose the value it shows.
    void shippedLanguageFilesAreComplete_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("lcid");
        QTest::newRow("English") << "en.lng" << 1033;
        QTest::newRow("German") << "ge.lng" << 1031;
    }

    void shippedLanguageFilesAreComplete()
    {
        QFETCH(QString, fileName);
        QFETCH(int, lcid);
        const auto file = ReadLanguageFile(TempProgramFolder::sourceData(fileName));
        QVERIFY(file);
        QCOMPARE(file->lcid, lcid);
        for (const BuiltinText& entry : BuiltinTexts()) {
            const QString name = QString::fromLatin1(entry.name);
            const QString hungarian = QString::fromUtf8(entry.text);
            // Names are lower-cased as the parser stores them; every built-in constant must be
            // present, non-empty, and keep the Hungarian text's placeholders and number of line
            // breaks.
            QVERIFY2(file->constants.contains(name.toLower()), qPrintable(name));
            const QString translated = file->constants.value(name.toLower());
            QVERIFY2(!translated.isEmpty(), qPrintable(name));
            QCOMPARE(placeholdersOf(translated), placeholdersOf(hungarian));
            QCOMPARE(translated.count(u'\n'), hungarian.count(u'\n'));
        }
    }
};

QTEST_GUILESS_MAIN(TestLanguages)
#include "tst_languages.moc"
