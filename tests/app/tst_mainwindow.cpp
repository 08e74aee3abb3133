/*
 * Drives the main window end to end over a fresh diary in each test: start-up, list filters and
 * keeping the current row, completing and deleting to-dos, column and toolbar sizes in every
 * shipped language, closing rules, the tray, page switching, popup menus, the settings dialog,
 * long transactions holding back alerts and logged windows, and calendar file export and import.
 * StartedWindow builds a temporary config folder, a recording prompter, a program folder and a
 * diary, then opens the window and by default runs its start sequence. Many tests pin the clock to
 * Wednesday 9 December 2026 10:00 so that dates, occurrences and due alerts come out the same each
 * run. Questions are answered from the prompter's queues, which must be filled before the action
 * that asks, and modal windows are handled from zero-time timers that fire inside their modal
 * loop.
 */
#include "app/ProgramStart.h"
#include "app/TForm1.h"
#include "common/Clock.h"
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "common/ui/TGomb.h"
#include "dialogs/TFalert.h"
#include "storage/Query.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "storage/WriterQueue.h"
#include "support/RecordingPrompter.h"
#include "support/LanguageRows.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"
#include "dialogs/CalendarFileDialogs.h"
#include "dialogs/TFsetup.h"
#include "views/CalendarView.h"
#include "views/DetailStatusBar.h"
#include "views/FilterPanel.h"
#include "views/SchedulerGrid.h"
#include "views/ViewPopupMenu.h"
#include "views/ListView.h"
#include "views/TodoListModel.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>

#include <csignal>
#include <optional>

namespace {

// A started main window over a new diary, with its own autostart folder.
struct StartedWindow
{
    // Members are constructed in declaration order before this body runs (config folder, prompter
    // scope, program folder, then dm), so the window made here can use all of them; pass false to
    // open the databases without starting, so a test can change the diary first.
    explicit StartedWindow(bool run = true) : folder(TempProgramFolder::WithLanguages)
    {
        // The XDG config home is pointed at the temporary folder, so autostart entries go to
        // config/autostart there and tests can check that path.
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        form = std::make_unique<TForm1>(dm, folder.path());
        form->openDatabases();
        if (run)
            form->runStartSequence();
    }

    // Declaration order also sets destruction order: form goes first, then dm, the folder, the
    // prompter scope and finally the config folder.
    QTemporaryDir config;
    RecordingPrompterScope prompts;
    TempProgramFolder folder;
    TDM dm;
    // A unique_ptr so a test can destroy the window and build a new one over the same diary and
    // folder, as a restart does.
    std::unique_ptr<TForm1> form;
};

// A double-click as a widget receives it from the window system: press,
// release, double-click (the second press is not delivered), release.
void doubleClick(QWidget* widget, QPoint pos)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Counts completed to-dos straight from SQL, bypassing the list and its filters; returns −1 when
// the query yields no row, which a failed exec also gives.
int doneCount(TDM& dm)
{
    QSqlQuery q(dm.DB.connection());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM todo WHERE elintezve IS NOT NULL"));
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Reset both before and after each test, so a language switch cannot leak into the next test
    // or out of the last one.
    void init() { Languages::instance().reset(); }
    void cleanup() { Languages::instance().reset(); }

    void firstStartListsTheExamples()
    {
        // 9 December 2026 is a Wednesday, which the clock label must show as its weekday.
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        // A first start over a fresh diary raises no message at all.
        QVERIFY(w.prompts.prompter.messages.isEmpty());
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QCOMPARE(w.form->windowTitle(), QStringLiteral("ZIRPA Határidőnapló 2.20"));
        QCOMPARE(ReadSetting(w.dm, "reg_dl").toBool(), true);
        // The fresh diary's examples: six pending to-dos are listed by default, and two done ones
        // appear once the done filter is ticked.
        QCOMPARE(w.form->listView->rowCount(), 6);
        QCOMPARE(w.form->filterPanel->LBszur_kategoria->count(), 7);
        QCOMPARE(w.form->filterPanel->Pstatus_o1->text(), QStringLiteral("6 db"));
        QVERIFY(
            w.form->Lnow->text().startsWith(QStringLiteral("2026. december 9.\nszerda, 10:00:00")));
        QVERIFY(!QFile::exists(w.config.filePath("autostart/zirpa.desktop"))); // autorun is off

        // The two boxes include rows independently: ticking 1 adds the 2 done rows to the 6
        // pending (8), then clearing 0 drops the pending ones (8 − 6 = 2).
        w.form->filterPanel->CHBszur_elintezve1->click(); // done ones too
        QCOMPARE(w.form->listView->rowCount(), 8);
        w.form->filterPanel->CHBszur_elintezve0->click(); // only done ones
        QCOMPARE(w.form->listView->rowCount(), 2);
        // Neither box ticked: an empty list and a zero summary.
        w.form->filterPanel->CHBszur_elintezve1->click();
        QCOMPARE(w.form->listView->rowCount(), 0);
        QCOMPARE(w.form->filterPanel->Pstatus_o1->text(), QStringLiteral("0 db"));
        QCOMPARE(w.form->filterPanel->Pstatus_o2->text(), QStringLiteral("0 perc"));
    }

    void refreshKeepsTheCurrentRowAndArrowsMoveIt()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        ListView* list = w.form->listView;
        // After start the first row is current; two Down presses make row 2, the third row,
        // current.
        const qint64 first = list->currentId();
        QTest::keyClick(w.form.get(), Qt::Key_Down);
        QTest::keyClick(w.form.get(), Qt::Key_Down);
        const qint64 third = list->currentId();
        QVERIFY(third != first);
        QCOMPARE(list->model().rowOfId(third), 2);
        // Showing the done ones too rebuilds the list; the current row is kept by id, not by
        // position.
        w.form->filterPanel->CHBszur_elintezve1->click();
        QCOMPARE(list->currentId(), third);
        // Up from the kept row reaches row 1, so the arrow keys move from the kept row rather than
        // from the top.
        QTest::keyClick(w.form.get(), Qt::Key_Up);
        QCOMPARE(list->model().rowOfId(list->currentId()), 1);
    }

    // A step that fails shows its message and skips the rest, the window stays usable.
    // A click in the first column completes a recurring to-do and selects its next
    // occurrence; a second click on the old row (shown with done ones) undoes it.
    void doneColumnTogglesAndSelects()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        ListView* list = w.form->listView;
        TodoListModel& model = list->model();
        // Finds the recurring example by its description; its row is not known in advance.
        int shopping = -1;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.listedAt(row)->todo.leiras == QStringLiteral("Nagy bevásárlás"))
                shopping = row;
        }
        QVERIFY(shopping >= 0);
        const qint64 oldId = model.idAt(shopping);
        // Clicks go to the table's viewport, where a QTableView takes its mouse events, at the
        // centre of the ColDone cell.
        auto clickDoneCell = [&](int row) {
            const QRect cell = list->DBG->visualRect(model.index(row, TodoListModel::ColDone));
            QTest::mouseClick(list->DBG->viewport(), Qt::LeftButton, {}, cell.center());
        };
        clickDoneCell(shopping);
        const qint64 newId = list->currentId();
        // The next occurrence is stored as a new row with a higher id, and it becomes the current
        // row.
        QVERIFY(newId > oldId);
        QCOMPARE(model.rowCount(), 6); // the done one left the list, its next occurrence came
        // The new occurrence starts on 19 December 2026, as the example's recurrence gives.
        QCOMPARE(model.listedAt(model.rowOfId(newId))->todo.datum_tol,
                 dtv::encode(2026, 12, 19));

        // The done filter is ticked so the completed row is listed again and can be clicked.
        w.form->filterPanel->CHBszur_elintezve1->click();
        clickDoneCell(model.rowOfId(oldId));
        // Undoing makes the old row current, removes the generated occurrence (rowOfId gives −1
        // for an id not listed) and leaves the old row not done.
        QCOMPARE(list->currentId(), oldId);
        QCOMPARE(model.rowOfId(newId), -1);
        QVERIFY(
            !model.data(model.index(model.rowOfId(oldId), 0), TodoListModel::DoneRole).toBool());
    }

    // The row under the pointer changes once, whether the list then hides it
    // (the next row slides under the pointer) or keeps showing it; no wizard.
    void doubleClickOnDoneCellTogglesOnce_data()
    {
        QTest::addColumn<bool>("doneShown");
        QTest::newRow("done ones hidden") << false;
        QTest::newRow("done ones shown") << true;
    }

    void doubleClickOnDoneCellTogglesOnce()
    {
        QFETCH(bool, doneShown);
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        if (doneShown)
            w.form->filterPanel->CHBszur_elintezve1->click();
        ListView* list = w.form->listView;
        TodoListModel& model = list->model();
        int row = 0;
        // Skips done rows, which a click would reopen, and recurring ones, which would spawn a new
        // occurrence and change the row count.
        while (row < model.rowCount() &&
               (model.data(model.index(row, 0), TodoListModel::DoneRole).toBool() ||
                model.data(model.index(row, 0), TodoListModel::RecurringRole).toBool()))
            ++row;
        // There must be a row after the chosen one: when done ones are hidden it slides under the
        // pointer, and the second half of the double-click must not toggle it.
        QVERIFY(row + 1 < model.rowCount());
        const qint64 id = model.idAt(row);
        const int doneBefore = doneCount(w.dm);
        bool wizardOpened = false;
        // Fires inside any modal loop the double-click opens, records it and closes it so the test
        // cannot hang; with no modal window it fires during processEvents and does nothing.
        QTimer::singleShot(0, [&wizardOpened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                wizardOpened = true;
                modal->close();
            }
        });
        const QRect cell = list->DBG->visualRect(model.index(row, TodoListModel::ColDone));
        doubleClick(list->DBG->viewport(), cell.center());
        // Delivers the pending timer and anything the clicks posted before the count is read.
        QApplication::processEvents();
        // Exactly one more done row: the press and the double-click together toggled the to-do
        // once.
        QCOMPARE(doneCount(w.dm), doneBefore + 1);
        QVERIFY(!TodoField(w.dm, id, "elintezve").isNull());
        QVERIFY(!wizardOpened);
    }

    // Every when-text is read whole in each language; a column a user
    // narrows stays so at the next start and its cut texts show in tool tips.
    void whenColumnFitsItsTexts_data()
    {
        // Supplies the lcid rows that QFETCH reads, one per shipped language.
        AddShippedLanguageRows();
    }

    void whenColumnFitsItsTexts()
    {
        QFETCH(int, lcid);
        FixedClock clock(2026, 12, 9, 10, 0); // a Wednesday
        StartedWindow w;
        // Whole numbers added to this encoded date count days, so today + 8 is Thursday 17
        // December.
        const DateTimeValue today = dtv::encode(2026, 12, 9);
        const DateTimeValue evening = dtv::encodeTime(18, 58);
        // Long shapes: next week's days, dates to next week, a moment.
        AddTodo(w.dm, {{"tip", 0}, {"datum_tol", today + 8}, {"ido_tol", evening},
                       {"datum_ig", today + 8}, {"ido_ig", evening}, {"leiras", "a"}});
        // Spans Monday 15 to Thursday 17 December, dates within next week.
        AddTodo(w.dm, {{"tip", 4}, {"datum_tol", today + 6}, {"ido_tol", 0.0},
                       {"datum_ig", today + 8}, {"ido_ig", 0.99}, {"leiras", "b"}});
        // Spans 28 December 2026 to 5 January 2027, so the text carries dates across a year end.
        AddTodo(w.dm, {{"tip", 4}, {"datum_tol", today + 19}, {"ido_tol", 0.0},
                       {"datum_ig", today + 27}, {"ido_ig", 0.99}, {"leiras", "c"}});
        w.form->ApplyLanguage(false, lcid);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        w.form->RefreshCurrentView();
        QTableView* grid = w.form->listView->DBG;
        TodoListModel& model = w.form->listView->model();
        const QFontMetrics metrics(grid->font());
        // The cell needs the text plus the focus frame margin and one pixel on each side; e.g. a 3
        // px margin gives 2 × (3 + 1) = 8 px.
        const int margins =
            2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
        const int width = grid->columnWidth(TodoListModel::ColWhen);
        // The six pending examples and the three added to-dos make at least nine rows, so every
        // long shape is measured.
        QVERIFY(model.rowCount() >= 9);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString text = model.index(row, TodoListModel::ColWhen).data().toString();
            QVERIFY2(metrics.horizontalAdvance(text) + margins <= width, qPrintable(text));
        }

        // Resizing the header section is what a user's drag does, so the narrowed width must be
        // stored like one.
        grid->horizontalHeader()->resizeSection(TodoListModel::ColWhen, 40); // as a drag does
        // The old window is destroyed before the new one is built over the same diary and folder,
        // as at a restart.
        w.form.reset();
        w.form = std::make_unique<TForm1>(w.dm, w.folder.path());
        w.form->openDatabases();
        w.form->runStartSequence();
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        grid = w.form->listView->DBG;
        QCOMPARE(grid->columnWidth(TodoListModel::ColWhen), 40);
        const QModelIndex cell = w.form->listView->model().index(0, TodoListModel::ColWhen);
        // A ToolTip help event sent to the viewport at the cell's centre stands in for hovering
        // there.
        QHelpEvent help(QEvent::ToolTip, grid->visualRect(cell).center(),
                        grid->viewport()->mapToGlobal(grid->visualRect(cell).center()));
        QApplication::sendEvent(grid->viewport(), &help);
        // QTRY_COMPARE polls until the tip shows the cell's full text, which the 40 px column
        // cuts.
        QTRY_COMPARE(QToolTip::text(), cell.data().toString());
    }

    void deleteAsksAndDeletesTheCurrentRow()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        ListView* list = w.form->listView;
        const qint64 current = list->currentId();
        QVERIFY(w.form->SBtorol->isEnabled());
        // Answers are taken in queue order, so each one must be enqueued before the click that
        // asks.
        w.prompts.prompter.answers.enqueue(false);
        w.form->SBtorol->click();
        // Answering no keeps all six rows, and the question asked is recorded.
        QCOMPARE(list->rowCount(), 6);
        QCOMPARE(w.prompts.prompter.questions.last(),
                 QStringLiteral("Biztosan törölni szeretné a teendőt?"));
        w.prompts.prompter.answers.enqueue(true);
        w.form->SBtorol->click();
        // Answering yes removes the current row: its id is no longer listed.
        QCOMPARE(list->rowCount(), 5);
        QCOMPARE(list->model().rowOfId(current), -1);
    }

    // "minden teendő törlése" with only done ones shown deletes exactly those.
    void deleteAllListedFollowsTheFilters()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        // Ticking done and then clearing pending leaves only the two done to-dos listed.
        w.form->filterPanel->CHBszur_elintezve1->click();
        w.form->filterPanel->CHBszur_elintezve0->click();
        QCOMPARE(w.form->listView->rowCount(), 2);
        // One yes answers the single question the delete-all action asks.
        w.prompts.prompter.answers.enqueue(true);
        w.form->mindegyiktrlse1->trigger();
        QCOMPARE(w.prompts.prompter.questions.last(),
                 QStringLiteral("Biztosan törölni szeretné a listán látható összes teendőt?"));
        QCOMPARE(w.form->listView->rowCount(), 0);
        w.form->filterPanel->CHBszur_elintezve0->click();
        // Pending ones are shown again; the done ones are gone, so six rows remain.
        QCOMPARE(w.form->listView->rowCount(), 6); // the pending ones stay

        // Under a text filter only the rows it lists go.
        w.form->filterPanel->Eszur_leiras->setText(QStringLiteral("ás"));
        // The text filter narrows the six pending rows to two.
        QCOMPARE(w.form->listView->rowCount(), 2);
        w.prompts.prompter.answers.enqueue(true);
        w.form->mindegyiktrlse1->trigger();
        QCOMPARE(w.form->listView->rowCount(), 0);
        // With the filter cleared, the four untouched pending to-dos remain, compared by sorted
        // description.
        w.form->filterPanel->Eszur_leiras->clear();
        TodoListModel& model = w.form->listView->model();
        QStringList left;
        for (int row = 0; row < model.rowCount(); ++row)
            left << model.listedAt(row)->todo.leiras.value_or(QString());
        left.sort();
        QCOMPARE(left, (QStringList{"Ferencváros - KTE meccs", "Randi Évával",
                                    "Új szoftvereket venni", "Üzleti megbeszélés Jánossal!"}));
    }

    void failingStartStepStopsTheSequence()
    {
        // Not started yet, so the diary can be broken before the start sequence runs.
        StartedWindow w(false);
        QSqlQuery q(w.dm.DB.connection());
        // Without its autorun row, the step that reads that setting fails with the message checked
        // below.
        QVERIFY(q.exec("DELETE FROM setup WHERE nev = 'autorun'"));
        w.form->runStartSequence();
        // Exactly one message, so no later step ran to add another.
        QCOMPARE(w.prompts.prompter.messages.size(), 1);
        QCOMPARE(w.prompts.prompter.messages[0].text, QStringLiteral("autorun mező nem létezik!"));
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QCOMPARE(w.form->listView->rowCount(), 6); // first-start data came before the failure
    }

    // Nothing a refresh raises may leave through the event loop: showing the
    // window over a list that cannot be read shows the error box instead.
    void unreadableListShowsTheErrorBox()
    {
        StartedWindow w;
        QSqlQuery q(w.dm.DB.connection());
        // Renaming the table makes the list query fail, and the failure surfaces when showing the
        // window refreshes the list.
        QVERIFY(q.exec("ALTER TABLE todo RENAME TO todo_elsewhere"));
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        QVERIFY(!w.prompts.prompter.messages.isEmpty());
        QCOMPARE(w.prompts.prompter.messages[0].kind, Prompter::MessageKind::Error);
        QVERIFY(w.prompts.prompter.messages[0].text.contains("todo"));
    }

    void unusableDiaryGetsTheTwoLanguageBox()
    {
        TempProgramFolder folder;
        // The file has the diary's name but not its content, so opening it must fail.
        folder.writeFile("zirpa.abs", "not a diary at all, but long enough to be read as one");
        RecordingPrompterScope prompts;
        TDM dm;
        TForm1 form(dm, folder.path());
        // Returns false and explains with a single message that starts with kMissingDiaryText.
        QVERIFY(!OpenDiaryOrExplain(form));
        QCOMPARE(prompts.prompter.messages.size(), 1);
        QVERIFY(prompts.prompter.messages[0].text.startsWith(QString::fromUtf8(kMissingDiaryText)));
    }

    void autostartEntryFollowsTheSetting()
    {
        StartedWindow w;
        const QString entry = w.config.filePath("autostart/zirpa.desktop");
        // With no entry present, turning autorun on writes one whose Exec line runs zirpa -min
        // from the program folder.
        w.form->ApplyAutorun(true);
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("Exec=%1zirpa -min").arg(w.folder.path())));
        file.close();
        // The entry's content is replaced by hand, so a later rewrite would be visible.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Desktop Entry]\nExec=own\n");
        file.close();
        w.form->ApplyAutorun(true); // an existing entry is left alone
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[Desktop Entry]\nExec=own\n"));
        file.close();
        // Turning autorun off removes the entry even when its content is not the program's own.
        w.form->ApplyAutorun(false);
        QVERIFY(!QFile::exists(entry));
    }

    void closingQuery_data()
    {
        QTest::addColumn<bool>("onlyMinimise");
        QTest::addColumn<bool>("askFirst");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("alertShown");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("ends");
        QTest::addColumn<int>("questions");
        // Rows: only-minimise hides instead of ending; ask-first asks once and ends only on yes; a
        // session end ends whatever the settings; an open alert window makes a close restore
        // instead of ending.
        QTest::newRow("only minimise: hides")
            << true << false << false << false << QList<bool>{} << false << 0;
        QTest::newRow("ask, answer no")
            << false << true << false << false << QList<bool>{false} << false << 1;
        QTest::newRow("ask, answer yes")
            << false << true << false << false << QList<bool>{true} << true << 1;
        QTest::newRow("no rule: ends")
            << false << false << false << false << QList<bool>{} << true << 0;
        QTest::newRow("session end: never refused")
            << true << true << true << false << QList<bool>{} << true << 0;
        QTest::newRow("alert window open: restores")
            << false << false << false << true << QList<bool>{} << false << 0;
    }

    void closingQuery()
    {
        QFETCH(bool, onlyMinimise);
        QFETCH(bool, askFirst);
        QFETCH(bool, forced);
        QFETCH(bool, alertShown);
        QFETCH(QList<bool>, answers);
        QFETCH(bool, ends);
        QFETCH(int, questions);
        StartedWindow w;
        WriteSetting(w.dm, "csak_lekicsinyites", onlyMinimise);
        WriteSetting(w.dm, "kilepes_kerdes", askFirst);
        // Each row's answers are queued before the close that asks.
        for (bool a : answers)
            w.prompts.prompter.answers.enqueue(a);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        // Created after show, so only the close below can be counted.
        QSignalSpy ended(w.form.get(), &TForm1::programEnded);
        w.form->setAlertWindowVisible(alertShown);
        // Marks a session end before the close, the row in which closing is never refused.
        if (forced)
            w.form->endSession();
        w.form->close();
        QCOMPARE(ended.count(), ends ? 1 : 0);
        QCOMPARE(w.prompts.prompter.questions.size(), questions);
        // The diary is closed exactly when the program ended.
        QCOMPARE(w.dm.DB.isOpen(), !ends);
        if (onlyMinimise && !forced) // no tray offscreen: the window minimises instead
            QVERIFY(w.form->isMinimized() || w.form->isHiddenInTray());
    }

    // "Kilépés" in the tray menu while hidden ends the program, with the question when asked for.
    void trayExitWhileHiddenEnds()
    {
        // Ask-first is on and its answer is yes, so the tray exit must ask once and then end.
        StartedWindow w;
        WriteSetting(w.dm, "kilepes_kerdes", true);
        w.prompts.prompter.answers.enqueue(true);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        // The window is hidden in the tray before Kilps1 is triggered, so ending must not depend
        // on a visible window.
        w.form->hideToTray();
        QSignalSpy ended(w.form.get(), &TForm1::programEnded);
        w.form->Kilps1->trigger();
        QCOMPARE(ended.count(), 1);
        QCOMPARE(w.prompts.prompter.questions.size(), 1);
        QVERIFY(
            w.prompts.prompter.questions[0].startsWith("Biztosan ki szeretne lépni a programból?"));
        QVERIFY(!w.dm.DB.isOpen());
        QVERIFY(!w.form->jteend1->isEnabled()); // no wizard to open yet
    }

    void emptyHandOffRestoresTheWindow()
    {
        StartedWindow w;
        w.form->showMinimized();
        // An empty hand-off carries nothing to open, yet it still brings the minimised window
        // back.
        w.form->receiveHandOff(QString());
        QVERIFY(w.form->isVisible());
        QVERIFY(!w.form->isMinimized());
    }

    void languageSwitchRetitlesAndKeepsTheCategory()
    {
        StartedWindow w;
        w.form->show();
        QListWidget* categories = w.form->filterPanel->LBszur_kategoria;
        // Picks row 2, which must still be current after the switch rebuilds the category texts.
        categories->setCurrentRow(2);
        // 1033 is the Windows locale id of US English.
        w.form->ApplyLanguage(false, 1033);
        QCOMPARE(w.form->windowTitle(), QStringLiteral("ZIRPA Deadline Diary 2.20"));
        QCOMPARE(categories->currentRow(), 2);
        // Row 0 no longer shows the Hungarian text, so the list was retranslated rather than left
        // as it was.
        QVERIFY(categories->item(0)->text() != QStringLiteral("- mind -"));
        QCOMPARE(w.form->SBtorol->text(), QStringLiteral("De&lete"));
        QCOMPARE(w.form->PCnezet->tabText(0), QStringLiteral("List view"));
        // US English starts its weeks on Sunday; the diary's weeks stay Monday to Sunday.
        QCOMPARE(w.form->filterPanel->DTP->firstDayOfWeek(), Qt::Monday);
        QVERIFY(w.form->filterPanel->CBorder->itemText(0) !=
                QStringLiteral("felül a hamarabb lejáró"));
    }

    // Captions and pictures are whole in every language; no button shrinks
    // below its classic 100 x 40.
    void toolbarButtonsFitTheirCaptions_data()
    {
        AddShippedLanguageRows();
    }

    void toolbarButtonsFitTheirCaptions()
    {
        QFETCH(int, lcid);
        StartedWindow w;
        w.form->ApplyLanguage(false, lcid);
        w.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
        // As wide as the smallest desktop screens (the test screen is 800 px).
        w.form->resize(1024, w.form->height());
        // The window manager may apply the resize later, so QTRY_COMPARE waits for it.
        QTRY_COMPARE(w.form->width(), 1024);
        QApplication::processEvents();
        for (TGomb* button : {w.form->SBuj, w.form->SBmodosit, w.form->SBtorol, w.form->SBprint,
                              w.form->SBsetup}) {
            const QString name = button->objectName();
            // Each button is at least as wide as its size hint and its classic default width, and
            // exactly its default height.
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(name));
            QVERIFY2(button->width() >= TGomb::kDefaultWidth, qPrintable(name));
            QCOMPARE(button->height(), TGomb::kDefaultHeight);
        }
        // The drop-down arrow sits beside "new", not over it.
        QVERIFY(w.form->SBujArrow->x() >= w.form->SBuj->geometry().right());
    }

    // The calendar pages say that their view is coming; Modify and Delete
    // have nothing to act on there.
    // The filter groups, the grid's page, the date picker's hint and the
    // buttons follow the page.
    void viewSwitchShowsTheFiltersOfThePage()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        w.form->show();
        FilterPanel* f = w.form->filterPanel;
        QVERIFY(w.form->SBtorol->isEnabled()); // Modify needs the wizard, not made here
        const struct
        {
            int page;
            const char16_t* hint;
        } pages[] = {{1, u"SXZirpaViewDayDTPHint"}, {2, u"SXZirpaViewWeekDTPHint"}};
        // Pages 1 and 2 share one calendarView, which is reparented into whichever page is
        // current.
        for (const auto& [page, hint] : pages) {
            w.form->PCnezet->setCurrentIndex(page);
            QVERIFY(f->GBdatum->isVisible() && f->GBbeosztas->isVisible());
            QVERIFY(!f->GBrendez->isVisible() && !f->GBszur_mikor->isVisible());
            // The date group sits above the schedule group, which sits above the text group.
            QVERIFY(f->GBdatum->y() < f->GBbeosztas->y() && f->GBbeosztas->y() < f->GBszoveg->y());
            QCOMPARE(f->DTP->toolTip(), ConstText(hint));
            QCOMPARE(w.form->calendarView->parentWidget(), w.form->PCnezet->widget(page));
            QVERIFY(w.form->calendarView->isVisible());
            // Nothing is selected on a freshly loaded grid.
            QVERIFY(!w.form->SBmodosit->isEnabled());
            QVERIFY(!w.form->SBtorol->isEnabled());
        }
        // Back on the list page, the list's filter groups return and the date groups hide.
        w.form->PCnezet->setCurrentIndex(0);
        QVERIFY(f->GBrendez->isVisible() && f->GBszur_mikor->isVisible());
        QVERIFY(!f->GBdatum->isVisible() && !f->GBbeosztas->isVisible());
        QVERIFY(w.form->SBtorol->isEnabled());
    }

    // The program as main() starts it, on a diary with an alert that fell due
    // while it was not running: the first tick shows it in the alert window.
    void startedProgramShowsADueAlert()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        TempProgramFolder folder(TempProgramFolder::WithLanguages);
        {
            // The diary is closed again at the end of this block, so the program started below
            // opens it as at a real start.
            TDM dm;
            dm.openMain(folder.path());
            // Falls due at 18:00 the day before, earlier than the clock's 10:00, while no program
            // was running.
            AddTodo(dm, {{"leiras", "Esedékes"}, {"tip", 5}, {"alert_tip", 1},
                         {"alert_next", dtv::encode(2026, 12, 8, 18, 0)}});
            dm.closeMain();
        }
        QTemporaryDir runtime, config;
        // Qt expects XDG_RUNTIME_DIR to be accessible by its owner only (0700).
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QList<QPair<const char*, QByteArray>> environment = {
            {"ZIRPA_HOME", folder.path().toUtf8()},
            {"XDG_RUNTIME_DIR", runtime.path().toUtf8()},
            {"XDG_CONFIG_HOME", config.path().toUtf8()}};
        // Each previous value is kept, or nullopt when the variable was unset, so the guard can
        // restore or unset it.
        QList<std::optional<QByteArray>> saved;
        for (const auto& [name, value] : environment) {
            saved << (qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                      : std::nullopt);
            qputenv(name, value);
        }
        // What the program sets for a whole process goes back for the tests after it.
        const QString applicationName = QApplication::applicationName();
        // sigaction with a null new action only reads the current handler, which is saved for each
        // of the three signals.
        const int endSignals[] = {SIGTERM, SIGHUP, SIGINT};
        struct sigaction handlers[std::size(endSignals)] = {};
        for (size_t i = 0; i < std::size(endSignals); ++i)
            sigaction(endSignals[i], nullptr, &handlers[i]);
        // The guard runs on every way out of the test, including a failing QCOMPARE returning
        // early.
        auto restore = qScopeGuard([&] {
            for (qsizetype i = 0; i < environment.size(); ++i)
                saved[i] ? void(qputenv(environment[i].first, *saved[i]))
                         : void(qunsetenv(environment[i].first));
            QApplication::setApplicationName(applicationName);
            // Put back to Qt's default, true, since the program may change it for the whole
            // process.
            QApplication::setQuitOnLastWindowClosed(true);
            for (size_t i = 0; i < std::size(endSignals); ++i)
                sigaction(endSignals[i], &handlers[i], nullptr);
        });
        RecordingPrompterScope prompts;

        // Ends the program once the alert window is up, or when it never comes.
        QString shown;
        QTimer watch;
        // Polls every 10 ms; once the alert window is the active modal widget its text is kept and
        // the event loop is ended with code 0.
        connect(&watch, &QTimer::timeout, [&shown] {
            if (auto* alert = qobject_cast<TFalert*>(QApplication::activeModalWidget())) {
                shown = alert->Lleiras->text();
                QCoreApplication::exit(0);
            }
        });
        watch.start(10);
        QTimer giveUp;
        giveUp.setSingleShot(true);
        // After 10 seconds without the alert window the loop ends with code 1, so the test fails
        // instead of hanging.
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(10000);
        // Runs the program on the test's application object; its result is the code passed to
        // exit, 0 from the watch or 1 from the give-up timer.
        const int exitCode = RunZirpa(*qApp);
        QCOMPARE(shown, QStringLiteral("Esedékes"));
        QCOMPARE(exitCode, 0);
    }

    // The popup menu offers what the list row or the appointment allows, and
    // refuses to complete an occurrence that is not due yet.
    void viewMenuFollowsWhatItActsOn()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        w.form->show();
        ViewPopupMenu* menu = w.form->PMnapi;
        // Lists the visible, non-separator entries, naming a submenu by its menu's objectName.
        const auto shown = [menu] {
            QStringList names;
            for (QAction* action : menu->actions()) {
                if (action->isVisible() && !action->isSeparator())
                    names << (action->menu() ? action->menu()->objectName() : action->objectName());
            }
            return names.join(u' ');
        };
        // A logged entry: it carries an ablakid, and its menu offers only rls1 and the calendar
        // commands.
        const qint64 logged = AddTodo(w.dm, {{"leiras", QStringLiteral("Program indítás")},
                                             {"tip", 0},
                                             {"datum_tol", dtv::encode(2026, 12, 9)},
                                             {"ido_tol", dtv::encodeTime(8, 0)},
                                             {"datum_ig", dtv::encode(2026, 12, 9)},
                                             {"ido_ig", dtv::encodeTime(8, 0)},
                                             {"ablakid", 1}});
        // A daily recurring to-do at 20:00, whose coming occurrences the week view computes
        // instead of reading them from the table.
        const qint64 daily = AddTodo(w.dm, {{"leiras", QStringLiteral("Gyógyszer")},
                                            {"tip", 0},
                                            {"datum_tol", dtv::encode(2026, 12, 9)},
                                            {"ido_tol", dtv::encodeTime(20, 0)},
                                            {"datum_ig", dtv::encode(2026, 12, 9)},
                                            {"ido_ig", dtv::encodeTime(20, 0)},
                                            {"ism_tip", 1}});
        w.form->RefreshCurrentView();
        QVERIFY(w.form->listView->selectId(logged));
        // The signal is emitted directly, as the list does on a right-click, so no real mouse
        // event is needed.
        emit w.form->listView->contextMenuRequested(w.form->mapToGlobal(QPoint(100, 100)));
        // The list's menu also carries the iCalendar commands; the grid's does not.
        QCOMPARE(shown(), QStringLiteral("rls1 exportCalendarFile importCalendarFile"));
        menu->hide();

        w.form->PCnezet->setCurrentIndex(2); // the week from Wednesday the 9th
        const QVector<Appointment>& week = w.form->calendarView->JvTFDays1->appointments();
        int coming = -1;
        for (int i = 0; i < week.size(); ++i) {
            // Picks the daily to-do's computed occurrence, one not stored and not yet due.
            if (week[i].todoId == daily && week[i].state == AppointmentState::Computed)
                coming = i;
        }
        QVERIFY(coming >= 0);
        // The selected appointment decides which entries the menu offers.
        w.form->calendarView->JvTFDays1->selectAppointment(coming);
        emit w.form->calendarView->contextMenuRequested(w.form->mapToGlobal(QPoint(100, 100)));
        QCOMPARE(shown(), QStringLiteral("Mdosts1 Legyenelintzve2 rls1 Beoszts1"));
        menu->hide();
        // Completing the selected occurrence before it is due is refused with the
        // SXZirpaTodoNoSetDone message, and elintezve stays null.
        menu->Legyenelintzve2->trigger();
        QCOMPARE(w.prompts.prompter.messages.last().text, ConstText(u"SXZirpaTodoNoSetDone"));
        QVERIFY(TodoField(w.dm, daily, "elintezve").isNull());
    }

    // What "Rendben" of the settings dialog stores takes effect at once.
    void savedSettingsTakeEffect()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        w.form->show();
        QVERIFY(w.form->SBsetup->isEnabled());
        w.form->filterPanel->LBszur_kategoria->setCurrentRow(2); // háztartás
        const QString picked = w.form->filterPanel->LBszur_kategoria->currentItem()->text();
        // Zero-time timer runs inside the dialog's modal loop that SBsetupClick starts; it edits
        // the dialog and presses SBok.
        QTimer::singleShot(0, w.form.get(), [&w] {
            TFsetup* setup = w.form->Fsetup;
            QVERIFY(setup->visitOpen() && setup->isVisible());
            setup->CHBstatusbar->setChecked(false);
            setup->Emunkaido_start->setText(QStringLiteral("7"));
            setup->Emunkaido_end->setText(QStringLiteral("12"));
            setup->SBok->click();
        });
        // Returns only after the dialog has closed through SBok.
        w.form->SBsetupClick();
        QVERIFY(!w.form->Fsetup->isVisible());
        // Turning CHBstatusbar off hides both status panes at once.
        QVERIFY(w.form->listView->Pstatus->isHidden());
        QVERIFY(w.form->filterPanel->Pstatus_o->isHidden());
        // The 7 and 12 typed into the dialog reach the grid's working hours without a restart.
        QCOMPARE(w.form->calendarView->JvTFDays1->workingHours(), (WorkingHours{7, 12}));
        QCOMPARE(w.form->filterPanel->LBszur_kategoria->currentItem()->text(), picked);
        // After SBok, writers are no longer held.
        QVERIFY(!w.dm.writers.isHeld());
    }

    // While a long transaction (the settings dialog's visit) is open no alert
    // is handled; one that fell due meanwhile comes right after it.
    void alertsWaitForALongTransaction()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        QList<qint64> alerted;
        // Records alerted ids instead of opening the alert window.
        w.form->setAlertHandler([&alerted](qint64 id) { alerted << id; });
        QVERIFY(w.form->Timer1->isActive());
        // Due at 09:59, one minute before the pinned clock.
        const qint64 id = AddTodo(w.dm, {{"leiras", "Esedékes"}, {"tip", 5}, {"alert_tip", 1},
                                         {"alert_next", dtv::encode(2026, 12, 9, 9, 59)}});
        // The window learns of the new alert before the transaction begins.
        w.form->RefreshNextAlert();
        {
            // While the transaction is open the timer is stopped, so the due alert is not handled.
            LongTransaction visit(w.dm.DB, w.dm.writers);
            QVERIFY(!w.form->Timer1->isActive());
            QVERIFY(alerted.isEmpty());
        }
        // Ending the transaction restarts the timer and handles the due alert at once, with no
        // event processing in between.
        QVERIFY(w.form->Timer1->isActive());
        QCOMPARE(alerted, QList<qint64>{id});
    }

    // A logged window waits for the settings dialog's transaction like every
    // other writer, and the list of done to-dos shows it when it comes.
    void loggedWindowWaitsForALongTransaction()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        w.form->show();
        // setChecked is used instead of a click; the rows counted below include logged windows.
        w.form->filterPanel->CHBszur_elintezve1->setChecked(true);
        const int listed = w.form->listView->rowCount();
        const auto logged = [&w] {
            Query q(w.dm.DB);
            q.setSql("SELECT COUNT(*) AS c FROM todo WHERE ablakid=77");
            q.open();
            return q.value("c").toInt();
        };
        {
            LongTransaction visit(w.dm.DB, w.dm.writers);
            // The window creation is reported while the transaction is open, and its row is not
            // written yet.
            w.form->SajatAppMon1.notify(TSajatAppMon::WindowCreated, 77, QStringLiteral("Jegyzettömb"));
            QCOMPARE(logged(), 0);
        }
        // The write waited for the end of the transaction and then landed, and the list shows it.
        QCOMPARE(logged(), 1);
        QCOMPARE(w.form->listView->rowCount(), listed + 1);
        clock.advanceMinutes(45);
        // Destroying the same window 45 minutes later adds a second row with its ablakid.
        w.form->SajatAppMon1.notify(TSajatAppMon::WindowDestroyed, 77);
        QCOMPARE(logged(), 2);
        QCOMPARE(w.form->listView->rowCount(), listed + 2);
    }

    // The listed to-dos go out to a file from the list's menu, every to-do from
    // the tray's, and a file comes back in with its report.
    void calendarFileThroughTheMenus()
    {
        FixedClock clock(2026, 12, 9, 10, 0);
        StartedWindow w;
        w.form->show();
        QTemporaryDir files;
        // Counts entries by their BEGIN lines; returns −1 when the file cannot be opened.
        const auto entriesIn = [](const QString& name) {
            QFile file(name);
            if (!file.open(QIODevice::ReadOnly))
                return -1;
            const QByteArray text = file.readAll();
            return int(text.count("BEGIN:VEVENT") + text.count("BEGIN:VTODO"));
        };
        w.form->filterPanel->CHBszur_elintezve1->click();
        w.form->filterPanel->CHBszur_elintezve0->click();
        QCOMPARE(w.form->listView->rowCount(), 2); // the done ones only
        const QString listed = files.filePath("listed"); // .ics is added
        w.prompts.prompter.fileNames.enqueue(listed);
        // Exports only the listed to-dos, here the two done ones.
        w.form->PMnapi->exportCalendarFile->trigger();
        QCOMPARE(entriesIn(listed + ".ics"), 2);
        QVERIFY(w.prompts.prompter.messages.last().text.startsWith(QStringLiteral("2 teendő")));

        const QString all = files.filePath("all.ics");
        w.prompts.prompter.fileNames.enqueue(all);
        // The tray's export writes all eight to-dos, whatever the list shows.
        w.form->trayExportCalendarFile->trigger();
        QCOMPARE(entriesIn(all), 8);

        // The two listed ones deleted, then read back in.
        w.prompts.prompter.answers.enqueue(true);
        // Deletes the two listed done to-dos, so importing them adds them as new.
        w.form->mindegyiktrlse1->trigger();
        QCOMPARE(w.form->listView->rowCount(), 0);
        QString report;
        // Runs inside the import report window's modal loop, keeps its text and closes it so the
        // import returns.
        QTimer::singleShot(0, w.form.get(), [&report] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* shown = qobject_cast<CalendarImportReportWindow*>(window);
                    shown && shown->isVisible()) {
                    report = shown->Mjelentes->toPlainText();
                    shown->reject();
                }
            }
        });
        w.prompts.prompter.fileNames.enqueue(listed + ".ics");
        w.form->PMnapi->importCalendarFile->trigger();
        // Importing reports two new to-dos, which are listed again under the done-only filter.
        QVERIFY2(report.startsWith(QStringLiteral("Importálva: 2 új")), qPrintable(report));
        QCOMPARE(w.form->listView->rowCount(), 2);
    }

    void splitterRule()
    {
        // With 230 as the second argument, first arguments of 60 and 100 give 8, while 150 gives
        // the full 230.
        QCOMPARE(TForm1::filterPanelWidthFor(60, 230), 8);
        QCOMPARE(TForm1::filterPanelWidthFor(100, 230), 8);
        QCOMPARE(TForm1::filterPanelWidthFor(150, 230), 230);
    }
};

// Generates main, which creates the application object and runs every private slot, with init
// before and cleanup after each.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
