/*
 * Tests the shared UI helpers: the yes/no question dialog, the message boxes, starting programs
 * and opening files and help pages, the date and time settings command, window fitting, the F1
 * key, the digit filter, hints and the compiled-in pictures. Side effects are recorded instead of
 * carried out. RecordingLauncher collects what would be started or opened, ScopedLauncher puts it
 * in place for the life of its scope, and RecordingPrompterScope collects the message boxes.
 * ZIRPA_HOME and PATH are pointed at temporary folders for a test and set back afterwards. init
 * resets Languages before each slot, so every slot starts from the reset language and its texts.
 */
#include "common/LanguageFile.h"
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "common/ui/Help.h"
#include "common/ui/HintSetting.h"
#include "common/ui/Launcher.h"
#include "common/ui/MessageBoxes.h"
#include "common/ui/Pictures.h"
#include "common/ui/TFkerdes.h"
#include "common/ui/TGomb.h"
#include "common/ui/WindowUtil.h"
#include "support/RecordingPrompter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

namespace {

// Records each start or open request instead of performing it, and answers according to the two
// switches below.
class RecordingLauncher : public SystemLauncher
{
public:
    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        started << program;
        // Only the latest call's arguments are kept, while started accumulates every program.
        startedArguments = arguments;
        // Refusal is decided by bare file name, so refusedPrograms holds names like "time-admin"
        // while started records the full path.
        return !refusedPrograms.contains(QFileInfo(program).fileName());
    }
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return opensUrls;
    }
    QStringList started;
    QStringList startedArguments;
    QList<QUrl> opened;
    // A desktop without a browser, or a program that will not start.
    bool opensUrls = true;
    QStringList refusedPrograms;
};

// A constant as a language ships it: Hungarian built in, the others from the
// program's language files as a user has them.
QString shippedText(const QString& language, const char* name, const QStringList& values = {})
{
    std::optional<QString> text;
    if (language == u"hu") {
        text = BuiltinConstantText(QString::fromLatin1(name));
    } else if (const auto file = ReadLanguageFile(QStringLiteral(ZIRPA_SOURCE_DATA_DIR "/") +
                                                  language + QStringLiteral(".lng"))) {
        // Constants from a language file are looked up by their name in lower case.
        text = file->constants.value(QString::fromLatin1(name).toLower());
    }
    // A missing constant gives an empty string here. The callers guard against that, so an empty
    // expectation cannot pass by matching an empty message.
    return FillPlaceholders(text.value_or(QString()), values);
}

void useShippedLanguage(const QString& language)
{
    // The folder must be scanned before setLanguage, so the shipped language files are known when
    // one is chosen by its LCID.
    Languages::instance().scanFolder(QStringLiteral(ZIRPA_SOURCE_DATA_DIR));
    Languages::instance().setLanguage(LcidOfLanguageCode(language));
}

void makeFile(const QString& path, bool executable)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    if (executable)
        QVERIFY(f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser));
}

// Answers the question dialog that is about to open by typing the keys.
void typeIntoNextQuestion(const QList<int>& keys)
{
    // A zero-delay timer fires only once the event loop runs, which happens after AskYesNo has
    // opened its modal dialog. Typing straight away would find no active modal dialog.
    QTimer::singleShot(0, [keys] {
        auto* dialog = qobject_cast<TFkerdes*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (int key : keys) {
            QTest::keyClick(dialog, Qt::Key(key));
            if (key == Qt::Key_Escape)
                QVERIFY(dialog->isVisible()); // Esc is no answer
        }
    });
}

} // namespace

class TestCommonUi : public QObject
{
    Q_OBJECT

private slots:
    void init() { Languages::instance().reset(); }

    void questionAnsweredByAcceleratorLetters_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("answer");
        QTest::newRow("N") << QList<int>{Qt::Key_N} << false;
        QTest::newRow("I") << QList<int>{Qt::Key_I} << true;
        QTest::newRow("Esc first, then I") << QList<int>{Qt::Key_Escape, Qt::Key_I} << true;
        // Only the accelerator letters answer. Y is ignored, so "Y then N" answers no.
        QTest::newRow("other letters ignored") << QList<int>{Qt::Key_Y, Qt::Key_N} << false;
    }

    void questionAnsweredByAcceleratorLetters()
    {
        QFETCH(QList<int>, keys);
        QFETCH(bool, answer);
        typeIntoNextQuestion(keys);
        QCOMPARE(AskYesNo(QStringLiteral("Biztosan?")), answer);
    }

    void questionDialogLayout()
    {
        TFkerdes dialog(QStringLiteral("Biztosan?"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Kérdés"));
        QCOMPARE(dialog.SBigen->text(), QStringLiteral("&IGEN"));
        QCOMPARE(dialog.SBnem->text(), QStringLiteral("&NEM"));
        QVERIFY(dialog.Mkerdes->isReadOnly());
        QVERIFY(dialog.Mkerdes->font().bold());
        // Without a close button, the dialog ends only through its two answers.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void messageBoxesCarryTheirTitles()
    {
        RecordingPrompterScope scope;
        ShowErrorBox(QStringLiteral("e"));
        ShowWarningBox(QStringLiteral("w"));
        ShowInfoBox(QStringLiteral("i"));
        const auto& m = scope.prompter.messages;
        // Each box call adds one message in call order, with its own kind and title.
        QCOMPARE(m.size(), 3);
        QCOMPARE(m[0].kind, Prompter::MessageKind::Error);
        QCOMPARE(m[0].title, QStringLiteral("Hiba!"));
        QCOMPARE(m[1].title, QStringLiteral("Figyelem!"));
        QCOMPARE(m[2].title, QStringLiteral("Üzenet"));
        QCOMPARE(m[2].text, QStringLiteral("i"));
    }

    void runProgramOrFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("my tools"));
        const QString windowsProgram = dir.filePath("my tools/app.exe");
        const QString linuxProgram = dir.filePath("my tools/viewer");
        const QString document = dir.filePath("my tools/jegyzet.txt");
        makeFile(windowsProgram, true);
        makeFile(linuxProgram, true);
        makeFile(document, false);
        makeFile(dir.filePath("my tools/APP.EXE"), true);

        RecordingLauncher launcher;
        ScopedLauncher scope(launcher);

        // Text after the program path is split into arguments, with quotes keeping "my notes.txt"
        // together as one argument.
        QVERIFY(RunProgramOrFile(windowsProgram + " \"my notes.txt\" -x"));
        QCOMPARE(launcher.started, QStringList{windowsProgram});
        QCOMPARE(launcher.startedArguments, (QStringList{"my notes.txt", "-x"}));

        launcher.started.clear();
        // This program has no extension but is executable, so it is started; the quoted document
        // path becomes its only argument.
        QVERIFY(RunProgramOrFile(linuxProgram + " \"" + document + "\""));
        QCOMPARE(launcher.started, QStringList{linuxProgram});
        QCOMPARE(launcher.startedArguments, QStringList{document});

        // A web address, even one with a blank, and a non-executable document both go to openUrl.
        // The document goes as a local file URL, and neither is started.
        QVERIFY(RunProgramOrFile("https://example.org/a b"));
        QVERIFY(RunProgramOrFile(document));
        QCOMPARE(launcher.opened.size(), 2);
        QCOMPARE(launcher.opened[0].scheme(), QStringLiteral("https"));
        QCOMPARE(launcher.opened[1], QUrl::fromLocalFile(document));

        // A capital extension is not split: the whole text names a file that is not there.
        launcher.started.clear();
        // APP.EXE exists, but with a capital extension the whole text "APP.EXE /s" is treated as
        // the name, and no such file exists.
        QVERIFY(!RunProgramOrFile(dir.filePath("my tools/APP.EXE") + " /s"));
        QVERIFY(!RunProgramOrFile(dir.filePath("missing.txt")));
        QVERIFY(!RunProgramOrFile(QString()));
        QVERIFY(launcher.started.isEmpty());
        // None of the failing calls reached the launcher: started is still empty and opened still
        // holds only the two earlier entries.
        QCOMPARE(launcher.opened.size(), 2);
    }

    void helpPages()
    {
        QTemporaryDir dir;
        qputenv("ZIRPA_HOME", dir.path().toUtf8());
        RecordingPrompterScope prompts;
        RecordingLauncher launcher;
        ScopedLauncher scope(launcher);

        // With no zirpa.html under ZIRPA_HOME, the name is empty and exactly one box names the
        // path that was searched.
        QCOMPARE(HelpFileName(), QString());
        QCOMPARE(prompts.prompter.messages.size(), 1);
        QCOMPARE(prompts.prompter.messages[0].text,
                 QStringLiteral("A súgófájl (%1/zirpa.html) nem található!").arg(dir.path()));

        makeFile(dir.filePath("zirpa.html"), false);
        QCOMPARE(HelpFileName(), dir.filePath("zirpa.html"));
        makeFile(dir.filePath("zirpa_hu.html"), false);
        // A page for the current language, zirpa_hu.html, is preferred over the plain page once it
        // exists.
        QCOMPARE(HelpFileName(), dir.filePath("zirpa_hu.html"));
        Languages::instance().setLanguage(1033); // no English page: the fallback
        QCOMPARE(HelpFileName(), dir.filePath("zirpa.html"));

        // A topic opens the fallback page with the fragment "topic-270", and no box is shown.
        ShowHelpTopic(270);
        QCOMPARE(launcher.opened.size(), 1);
        QCOMPARE(launcher.opened[0].fragment(), QStringLiteral("topic-270"));
        QCOMPARE(launcher.opened[0].toLocalFile(), dir.filePath("zirpa.html"));
        QCOMPARE(prompts.prompter.messages.size(), 1); // the page opened: no box
        // Points ZIRPA_HOME at a folder that does not exist, so later slots find no help page;
        // helpWithoutBrowserSaysSo does the same through a scope guard.
        qputenv("ZIRPA_HOME", "/nonexistent-zirpa-home");
    }

    // Without a browser the desktop refuses the page; F1 and the help buttons
    // must say so in the current language rather than do nothing.
    void helpWithoutBrowserSaysSo_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("topic"); // 0: the whole page, as the main window opens it
        QTest::newRow("Hungarian, whole page") << "hu" << 0;
        QTest::newRow("English, topic") << "en" << 270;
        QTest::newRow("German, topic") << "ge" << 60;
    }

    void helpWithoutBrowserSaysSo()
    {
        QFETCH(QString, language);
        QFETCH(int, topic);
        QTemporaryDir dir;
        makeFile(dir.filePath("zirpa.html"), false);
        qputenv("ZIRPA_HOME", dir.path().toUtf8());
        // The guard also resets ZIRPA_HOME when a failed check returns early.
        const auto restore = qScopeGuard([] { qputenv("ZIRPA_HOME", "/nonexistent-zirpa-home"); });
        useShippedLanguage(language);
        RecordingPrompterScope prompts;
        RecordingLauncher launcher;
        // openUrl now fails, so the help call must fall back to the error box.
        launcher.opensUrls = false;
        ScopedLauncher scope(launcher);

        if (topic == 0)
            ShowHelp();
        else
            ShowHelpTopic(topic);

        // The page is still tried exactly once before the box appears.
        QCOMPARE(launcher.opened.size(), 1);
        const QString expected =
            shippedText(language, "SXZirpaNoBrowser", {dir.filePath("zirpa.html")});
        // Makes sure the expected text really holds the page path, so the final comparison cannot
        // pass on an empty or unfilled constant.
        QVERIFY(expected.contains(dir.filePath("zirpa.html")));
        QCOMPARE(prompts.prompter.messages.size(), 1);
        QCOMPARE(prompts.prompter.messages[0].kind, Prompter::MessageKind::Error);
        QCOMPARE(prompts.prompter.messages[0].text, expected);
    }

    // The clock's date and time command: the desktops' tools in their order,
    // and a box in the current language when none is there or none starts.
    void dateTimeSettings_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("installed"); // on the search path
        QTest::addColumn<QStringList>("refused");   // installed, but will not start
        QTest::addColumn<QString>("started");       // the tool left running; empty: the box
        QTest::newRow("none installed, Hungarian") << "hu" << QStringList{} << QStringList{} << "";
        QTest::newRow("none installed, English") << "en" << QStringList{} << QStringList{} << "";
        QTest::newRow("installed but will not start, German")
            << "ge" << QStringList{"xfce4-datetime-settings"}
            << QStringList{"xfce4-datetime-settings"} << "";
        QTest::newRow("one installed") << "hu" << QStringList{"xfce4-datetime-settings"}
                                       << QStringList{} << "xfce4-datetime-settings";
        QTest::newRow("first refuses, the next one starts")
            << "en" << QStringList{"gnome-control-center", "time-admin"}
            << QStringList{"gnome-control-center"} << "time-admin";
    }

    void dateTimeSettings()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, installed);
        QFETCH(QStringList, refused);
        QFETCH(QString, started);
        QTemporaryDir bin;
        for (const QString& tool : installed)
            makeFile(bin.filePath(tool), true);
        const QByteArray path = qgetenv("PATH");
        // PATH holds only the temporary folder, so exactly the listed tools can be found; the
        // guard restores the old value.
        qputenv("PATH", bin.path().toUtf8());
        const auto restore = qScopeGuard([path] { qputenv("PATH", path); });
        useShippedLanguage(language);
        RecordingPrompterScope prompts;
        RecordingLauncher launcher;
        launcher.refusedPrograms = refused;
        ScopedLauncher scope(launcher);

        OpenDateTimeSettings();

        const auto& messages = prompts.prompter.messages;
        if (started.isEmpty()) {
            // Every installed tool was tried and refused, so the number of starts equals the
            // number refused. That is 0 when none is installed.
            QCOMPARE(launcher.started.size(), refused.size());
            const QString expected = shippedText(language, "SXZirpaNoDateTimeTool");
            QVERIFY(!expected.isEmpty());
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].kind, Prompter::MessageKind::Error);
            QCOMPARE(messages[0].text, expected);
        } else {
            QVERIFY(messages.isEmpty());
            QVERIFY(!launcher.started.isEmpty());
            // The last start is the tool that succeeded, at its full path in the temporary folder.
            QCOMPARE(launcher.started.last(), bin.filePath(started));
        }
    }

    // The whole window, frame included, lies in the screen's free area: a
    // panel at the top or a frame never pushes an edge off the screen.
    void fittedClientArea_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("client");
        const QMargins frame(5, 25, 5, 5);
        QTest::newRow("whole screen, no frame yet")
            << QRect(0, 0, 1920, 1080) << QMargins() << QRect(0, 0, 1920, 1020);
        QTest::newRow("whole screen, framed")
            << QRect(0, 0, 1920, 1080) << frame << QRect(5, 25, 1910, 990);
        // The free area starts at y 30, and the 25-pixel top frame adds to that, giving y 55. The
        // height is still min(1020, 1050) − 30 = 990.
        QTest::newRow("panel at the top")
            << QRect(0, 30, 1920, 1050) << frame << QRect(5, 55, 1910, 990);
        QTest::newRow("tall panel at the bottom")
            << QRect(0, 0, 1920, 980) << frame << QRect(5, 25, 1910, 950);
    }

    void fittedClientArea()
    {
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, client);
        const QRect fitted = FittedClientArea(QRect(0, 0, 1920, 1080), available, frame);
        QCOMPARE(fitted, client);
        // The frame added back around the client area must lie within the free area.
        QVERIFY(available.contains(fitted.marginsAdded(frame)));
    }

    void helpKeyPressesVisibleHelpButton()
    {
        QWidget window;
        auto* help = new QPushButton(&window);
        int clicks = 0;
        connect(help, &QPushButton::clicked, [&clicks] { ++clicks; });
        window.show();
        bool handled = false;
        // A key other than F1 is ignored and leaves handled false.
        HandleHelpKey(Qt::Key_F2, handled, help);
        QVERIFY(!handled);
        HandleHelpKey(Qt::Key_F1, handled, help);
        QVERIFY(handled);
        QCOMPARE(clicks, 1);
        help->hide();
        // A hidden help button is not clicked, so the count stays at 1.
        HandleHelpKey(Qt::Key_F1, handled, help);
        QCOMPARE(clicks, 1);
    }

    void digitKeyFilterSwallowsOtherCharacters()
    {
        QLineEdit edit;
        DigitKeyFilter::installOn(&edit);
        // Letters, the minus sign and the blank are swallowed, and the Backspace below still
        // deletes.
        QTest::keyClicks(&edit, QStringLiteral("1a2-3 "));
        QCOMPARE(edit.text(), QStringLiteral("123"));
        QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.text(), QStringLiteral("12"));
    }

    void hintSettingSwitchesHintsOff()
    {
        QWidget window;
        auto* label = new QLabel(QStringLiteral("x"), &window);
        label->setToolTip(QStringLiteral("segítség"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto askForHint = [&] {
            QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(label, &help);
        };
        HintSetting::instance().apply(false);
        askForHint();
        // With hints switched off, the tooltip event must not show anything.
        QVERIFY(!QToolTip::isVisible());
        HintSetting::instance().apply(true);
        askForHint();
        // QTRY_VERIFY polls while events run, because the tooltip appears only after event
        // processing.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QStringLiteral("segítség"));
        // Hides the tooltip so none is left showing for later slots.
        QToolTip::hideText();
    }

    // Every picture the windows ask for by name is compiled in.
    void picturesAreThere()
    {
        for (const char* name : {"uj", "modosit", "torol", "nyomtat", "beallit", "ok", "megse",
                                 "sugo", "lejatszas", "felvetel", "betoltes", "figyelmeztet"}) {
            const QIcon icon = Pictures::button(QLatin1StringView(name));
            // The picture's name is the failure message, so a missing picture is named in the
            // output.
            QVERIFY2(!icon.pixmap(24, 24).isNull(), name);
        }
        QCOMPARE(Pictures::category(0).deviceIndependentSize(), QSizeF(16, 16));
        QVERIFY(!Pictures::category(Pictures::kCategoryCount - 1).isNull());
        // Categories run from 0 to kCategoryCount − 1, and one past the end gives a null icon.
        QVERIFY(Pictures::category(Pictures::kCategoryCount).isNull());
        QVERIFY(!Pictures::small(Pictures::kBell).isNull());
        QVERIFY(!Pictures::exclamation().isNull());
        QVERIFY(!Pictures::programIcon().pixmap(32, 32).isNull());
    }

    void windowHelpers()
    {
        TGomb button;
        QCOMPARE(button.size(), QSize(100, 40));
        QWidget window;
        window.resize(300, 200);
        FitToScreen(&window);
        const QRect screen = window.screen()->geometry();
        QCOMPARE(window.pos(), screen.topLeft());
        // FitToScreen puts the window at the screen's top-left corner, at full width and 60 pixels
        // short of the full height, the same 60 as in FittedClientArea.
        QCOMPARE(window.size(), QSize(screen.width(), screen.height() - 60));
        window.setGeometry(10, 20, 300, 200);
        MakeTopmost(&window);
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        // Turning on stay-on-top must leave the window's position and size unchanged.
        QCOMPARE(window.geometry(), QRect(10, 20, 300, 200));
    }
};

QTEST_MAIN(TestCommonUi)
#include "tst_commonui.moc"
