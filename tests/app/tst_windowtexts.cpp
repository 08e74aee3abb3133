#include "app/TForm1.h"
#include "common/Clock.h"
#include "common/LanguageFile.h"
#include "common/Languages.h"
#include "common/ui/TFkerdes.h"
#include "dialogs/TFalert.h"
#include "dialogs/TFtodo_varazslo.h"
#include "storage/TDM.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"
#include "views/ListView.h"
#include "views/TodoListModel.h"

#include <QMap>
#include <QTemporaryDir>
#include <QTest>

// A window text missing from a language file does not fail anywhere: the
// window quietly shows its Hungarian default in that language. So every window
// the program can open is opened here in every language, with every page and
// preset visited, and each (window, key) it asks for must be in every shipped
// language file.
namespace {

// window section -> "Control.Property" -> the Hungarian default the window gave
using Requests = QMap<QString, QMap<QString, QString>>;

constexpr int kShippedLcids[] = {kHungarianLcid, 1033, 1031};

// Opens the wizard with each preset and walks its road to the summary and back,
// so the per-page titles and preset-specific texts are asked for too.
void visitEveryWizardRoad(TFtodo_varazslo& wizard)
{
    for (int preset = int(WizardPreset::Todo); preset <= int(WizardPreset::ProgramRun); ++preset) {
        WizardRequest request;
        request.preset = WizardPreset(preset);
        wizard.prepare(request);
        wizard.show();
        for (int step = 0; step < 5 && wizard.currentPage() != 5; ++step)
            wizard.goNext();
        for (int step = 0; step < 5 && wizard.currentPage() != 1; ++step)
            wizard.goBack();
        wizard.hide();
    }
}

// The list's column titles are asked for only when a header paints them.
void askForListHeaders(TForm1& form)
{
    TodoListModel& model = form.listView->model();
    for (int column = 0; column < model.columnCount(); ++column)
        (void)model.headerData(column, Qt::Horizontal, Qt::DisplayRole);
}

// "[TForm1] SBuj.Caption = Új t&eendő" for every requested key the file lacks.
QStringList missingFrom(const LanguageFile& file, const Requests& requests)
{
    QStringList missing;
    for (auto window = requests.cbegin(); window != requests.cend(); ++window) {
        const auto section = file.windows.constFind(window.key());
        for (auto key = window->cbegin(); key != window->cend(); ++key) {
            if (section == file.windows.cend() || !section->contains(key.key())) {
                QString hungarian = key.value();
                missing << QStringLiteral("[%1] %2 = %3")
                               .arg(window.key(), key.key(),
                                    hungarian.replace(u'\n', QStringLiteral("\\n")));
            }
        }
    }
    return missing;
}

} // namespace

class TestWindowTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Languages::instance().reset();
        Languages::instance().setRequestObserver(
            [this](const QString& window, const QString& key, const QString& hungarian) {
                if (!m_requests[window].contains(key))
                    m_requests[window].insert(key, hungarian);
            });
        collectFromEveryWindow();
        Languages::instance().setRequestObserver({});
        Languages::instance().reset();
    }

    // Without this a broken collection (no window opened, observer not called)
    // would let every language file pass.
    void collectionReachedEveryWindow()
    {
        QVERIFY(m_requests.value("TForm1").contains("SBuj.Caption"));
        QVERIFY(m_requests.value("TForm1").contains("DBG.Columns[5].Title")); // list header
        QVERIFY(m_requests.value("TForm1").contains("Pstatus.Hint"));         // list view
        QVERIFY(m_requests.value("TFtodo_varazslo").contains("SBnext.Caption"));
        for (int page = 1; page <= 5; ++page)
            QVERIFY(m_requests.value("TFtodo_varazslo")
                        .contains(QStringLiteral("w%1.Title").arg(page)));
        QVERIFY(m_requests.value("TFalert").contains("Falert.Caption"));
    }

    void everyRequestedTextIsInTheLanguageFile_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("English") << QStringLiteral("en.lng");
        QTest::newRow("German") << QStringLiteral("ge.lng");
    }

    void everyRequestedTextIsInTheLanguageFile()
    {
        QFETCH(QString, fileName);
        const auto file = ReadLanguageFile(TempProgramFolder::sourceData(fileName));
        QVERIFY2(file, qPrintable(fileName + QStringLiteral(" is not a valid language file")));
        const QStringList missing = missingFrom(*file, m_requests);
        QVERIFY2(
            missing.isEmpty(),
            qPrintable(
                QStringLiteral("%1 lacks %2 window text(s):\n").arg(fileName).arg(missing.size()) +
                missing.join(u'\n')));
    }

    // The check itself: a key taken out of a copy of a shipped file is reported.
    void aRemovedKeyIsReported()
    {
        auto file = ReadLanguageFile(TempProgramFolder::sourceData(QStringLiteral("en.lng")));
        QVERIFY(file);
        QVERIFY(file->windows["TForm1"].remove(QStringLiteral("SBuj.Caption")));
        QVERIFY(missingFrom(*file, m_requests)
                    .contains(QStringLiteral("[TForm1] SBuj.Caption = Új t&eendő")));
        file->windows.remove(QStringLiteral("TFalert")); // a whole window section too
        QVERIFY(missingFrom(*file, m_requests)
                    .contains(QStringLiteral("[TFalert] Falert.Caption = Figyelmeztetés")));
    }

private:
    // The program's windows over a first-start diary, as the program creates
    // them, each retranslated in every shipped language.
    void collectFromEveryWindow()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        QTemporaryDir config; // the start sequence touches the autostart folder
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        RecordingPrompterScope prompts;
        TempProgramFolder folder(TempProgramFolder::WithLanguages);
        TDM dm;
        TForm1 form(dm, folder.path());
        TFtodo_varazslo wizard(dm);
        form.setWizard(&wizard);
        TFalert alert(dm);
        form.openDatabases();
        form.runStartSequence();                    // offers the folder's language files
        QCOMPARE(Languages::instance().count(), 3); // Hungarian, English, German
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const qint64 someTodo = form.listView->model().idAt(0);
        QVERIFY(someTodo >= 0);

        for (const int lcid : kShippedLcids) {
            form.ApplyLanguage(false, lcid); // every live window retranslates
            QCOMPARE(Languages::instance().currentLcid(), lcid);
            askForListHeaders(form);
            visitEveryWizardRoad(wizard);
            alert.setTodoId(someTodo);
            alert.show();
            QVERIFY(QTest::qWaitForWindowExposed(&alert));
            alert.hide();
            // Windows built while a language is current translate in their constructor.
            TFalert freshAlert(dm);
            TFtodo_varazslo freshWizard(dm);
            TFkerdes question(QStringLiteral("?"));
        }
        form.hide();
    }

    Requests m_requests;
};

QTEST_MAIN(TestWindowTexts)
#include "tst_windowtexts.moc"
