/*
 * GUI tests for the TFtodo_varazslo dialog that drive its controls the way a user would, with
 * clicks and key events, then check which page shows, which buttons are enabled, what the summary
 * labels say and which columns Finish writes. WizardFixture builds a fresh TDM in a temporary
 * program folder, adds one category, and collects every id the dialog hands to afterFinish. Its
 * open() calls prepare before show, so a test first picks a preset and, to modify, an existing row
 * id. FixedClock pins the current moment wherever defaults or stored dates depend on it.
 */
#include "common/Clock.h"
#include "common/Languages.h"
#include "dialogs/TFtodo_varazslo.h"
#include "integration/TRecPlay.h"
#include "storage/Query.h"
#include "storage/TDM.h"
#include "support/RecordingPrompter.h"
#include "support/TempProgramFolder.h"
#include "support/TodoRows.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <limits>

// Lets WizardInput travel through a QTest data column and QFETCH in controlsShowTheInput.
Q_DECLARE_METATYPE(WizardInput)

namespace {

// Members are constructed in declaration order, so prompts, folder and dm exist before wizard is
// built around dm, and wizard is destroyed before the database and folder it uses.
struct WizardFixture
{
    WizardFixture() : wizard(dm)
    {
        // The database lives in the fixture's own temporary folder, so no test sees rows left by
        // another.
        dm.openMain(folder.path());
        // With this row the category combo gets a second entry: tests choose index 1, expect
        // kategoria 1 stored and read "munka" back as the current text.
        dm.DB.exec("INSERT INTO kategoria (id, nev, kep, ord) VALUES (1, 'munka', 92, 1)");
        // Each id passed on Finish is appended; tests count the list to tell a finished save, one
        // entry even when several rows are written, from a refused one, none.
        wizard.afterFinish = [this](qint64 id) { finished << id; };
    }

    // prepare runs before show so the pages are filled for the preset, and for the row when an id
    // is given, before anything appears; tests pass no id for a new to-do.
    void open(WizardPreset preset, qint64 id = -1)
    {
        WizardRequest request;
        request.preset = preset;
        request.todoId = id;
        wizard.prepare(request);
        wizard.show();
    }

    // Types into an edit as a user does, key by key.
    static void type(QLineEdit* edit, const QString& text)
    {
        // Each character goes through the edit's own key handling, so validators and length limits
        // drop what a user could not type; setText, used elsewhere here, skips that filter.
        edit->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    QVariant field(qint64 id, const QString& name) { return TodoField(dm, id, name); }

    // While the scope lives, messages are collected in prompts.prompter.messages, where tests
    // count and read them.
    RecordingPrompterScope prompts;
    TempProgramFolder folder{TempProgramFolder::WithNameDays};
    TDM dm;
    TFtodo_varazslo wizard;
    QList<qint64> finished;
};

} // namespace

class TestWizard : public QObject
{
    Q_OBJECT

private slots:
    // Resets the language before each test so the expected Hungarian texts do not depend on an
    // earlier test.
    void init() { Languages::instance().reset(); }

    // Each preset's road through the pages, forwards and back.
    void pageFlow_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<int>("kind"); // clicked on page 2, -1 when the preset fixes it
        // The lists name pages in the order they appear, start page included, so a skipped or
        // repeated page changes the list.
        QTest::addColumn<QList<int>>("forward");
        QTest::addColumn<QList<int>>("backward");
        // Kind 0 chosen on page 2 leads through every page; kind 5 in the next row skips pages 3
        // and 4.
        QTest::newRow("to-do at a moment")
            << 0 << 0 << QList<int>{1, 2, 3, 4, 5} << QList<int>{5, 4, 3, 2, 1};
        QTest::newRow("to-do any time") << 0 << 5 << QList<int>{1, 2, 5} << QList<int>{5, 2, 1};
        QTest::newRow("name day") << 1 << -1 << QList<int>{1, 4, 5} << QList<int>{5, 4, 1};
        QTest::newRow("event") << 2 << -1 << QList<int>{1, 3, 4, 5} << QList<int>{5, 4, 3, 1};
        QTest::newRow("deadline") << 3 << -1 << QList<int>{1, 3, 4, 5} << QList<int>{5, 4, 3, 1};
        QTest::newRow("program run") << 5 << -1 << QList<int>{1, 3, 5} << QList<int>{5, 3, 1};
    }

    void pageFlow()
    {
        QFETCH(int, preset);
        QFETCH(int, kind);
        QFETCH(QList<int>, forward);
        QFETCH(QList<int>, backward);
        // The fixed clock makes the default dates, and whether an hour today is still ahead, the
        // same on every run.
        FixedClock clock(2026, 12, 9, 9, 0);
        WizardFixture f;
        f.open(WizardPreset(preset));
        // Next stays disabled until the preset's required text is present: a program path for a
        // program run, a description otherwise.
        if (WizardPreset(preset) == WizardPreset::ProgramRun)
            WizardFixture::type(f.wizard.Erun, "/usr/bin/true");
        else
            WizardFixture::type(f.wizard.Eleiras,
                                WizardPreset(preset) == WizardPreset::NameDay ? "Anna" : "Valami");
        QList<int> seen{f.wizard.currentPage()};
        while (f.wizard.currentPage() != 5) {
            if (f.wizard.currentPage() == 2) {
                f.wizard.RBtip[kind]->click(); // a click on a kind advances by itself
            } else {
                // With an empty hour Next stays disabled on page 3, so an hour is typed whenever
                // Eora is visible.
                if (f.wizard.currentPage() == 3 && f.wizard.Eora->isVisible())
                    WizardFixture::type(f.wizard.Eora, "10");
                // The failure message carries the page number, so a disabled Next points at the
                // page that refused.
                QVERIFY2(f.wizard.SBnext->isEnabled(),
                         qPrintable(QString::number(f.wizard.currentPage())));
                f.wizard.SBnext->click();
            }
            seen << f.wizard.currentPage();
            // The longest road has five pages; the cap turns a loop that never reaches page 5 into
            // a failure instead of a hang.
            QVERIFY(seen.size() < 8);
        }
        QCOMPARE(seen, forward);
        QVERIFY(f.wizard.SBfinish->isVisible() && f.wizard.SBfinish->isEnabled());
        QList<int> back{5};
        while (f.wizard.currentPage() != 1) {
            f.wizard.SBback->click();
            back << f.wizard.currentPage();
            QVERIFY(back.size() < 8);
        }
        QCOMPARE(back, backward);
        if (WizardPreset(preset) ==
            WizardPreset::ProgramRun) // leaving page 3 chose the alert at the moment
            QVERIFY(f.wizard.RBalert[1]->isChecked());
    }

    // The note preset has a single page: no Next, no duration field, and Finish enabled only once
    // a description is typed.
    void noteShowsOnlyFinish()
    {
        WizardFixture f;
        f.open(WizardPreset::Note);
        QVERIFY(!f.wizard.SBnext->isVisible());
        QVERIFY(f.wizard.SBfinish->isVisible());
        QVERIFY(!f.wizard.SBfinish->isEnabled());
        QVERIFY(!f.wizard.Eduration->isVisible());
        WizardFixture::type(f.wizard.Eleiras, "Jegyzet");
        QVERIFY(f.wizard.SBfinish->isEnabled());
        f.wizard.SBfinish->click();
        QCOMPARE(f.finished.size(), 1);
        // A note is stored with tip 5, the kind that pageFlow's "to-do any time" row clicks on
        // page 2.
        QCOMPARE(f.field(f.finished[0], "tip").toInt(), 5);
        QCOMPARE(f.wizard.result(), TFtodo_varazslo::kFinished);
    }

    // Each refused value only disables Next; no message is ever shown on the pages.
    void invalidInputOnlyDisablesNext()
    {
        FixedClock clock(2026, 12, 9, 9, 0);
        WizardFixture f;
        f.open(WizardPreset::Event);
        QVERIFY(!f.wizard.SBnext->isEnabled()); // no description yet
        WizardFixture::type(f.wizard.Eleiras, "Megbeszélés");
        f.wizard.SBnext->click();
        QCOMPARE(f.wizard.currentPage(), 3);
        QVERIFY(!f.wizard.SBnext->isEnabled()); // no hour
        // "24" passes the key filter and stays in the edit, yet Next stays disabled: the digits
        // are accepted as keys, the value is refused as an hour.
        WizardFixture::type(f.wizard.Eora, "24");
        QCOMPARE(f.wizard.Eora->text(), QStringLiteral("24"));
        QVERIFY(!f.wizard.SBnext->isEnabled());
        f.wizard.Eora->clear();
        WizardFixture::type(f.wizard.Eora, "9x"); // letters never arrive
        QCOMPARE(f.wizard.Eora->text(), QStringLiteral("9"));
        QVERIFY(f.wizard.SBnext->isEnabled()); // an empty minute is fine
        f.wizard.Eperc->setText("7a");         // pasted text is not filtered, only refused
        QVERIFY(!f.wizard.SBnext->isEnabled());
        QVERIFY(f.prompts.prompter.messages.isEmpty()); // never a message on the pages
    }

    // The weekly rule keeps a single weekday: switching to it from chosen weekdays clears the
    // boxes, and checking a second box clears the first.
    void weeklyTakesOneWeekday()
    {
        WizardFixture f;
        f.open(WizardPreset::Event);
        f.wizard.PCism->setCurrentIndex(1);
        f.wizard.RBism[1]->click(); // chosen weekdays
        f.wizard.CHBism[0]->click();
        f.wizard.CHBism[2]->click();
        f.wizard.RBism[2]->click(); // weekly: both unchecked
        QVERIFY(!f.wizard.CHBism[0]->isChecked() && !f.wizard.CHBism[2]->isChecked());
        f.wizard.CHBism[0]->click();
        f.wizard.CHBism[2]->click(); // Wednesday replaces Monday
        QVERIFY(!f.wizard.CHBism[0]->isChecked());
        QVERIFY(f.wizard.CHBism[2]->isChecked());
    }

    void dailyTodoWithTwoHourLeadIsWrittenAndLoadedBack()
    {
        FixedClock clock(2026, 12, 9, 9, 0);
        WizardFixture f;
        f.open(WizardPreset::Todo);
        WizardFixture::type(f.wizard.Eleiras, "Gyógyszer");
        f.wizard.CBkategoria->setCurrentIndex(1);
        // 2 in days is stored in minutes: 2 × 24 × 60 = 2880, the duration checked after Finish.
        WizardFixture::type(f.wizard.Eduration, "2");
        f.wizard.CBduration_tip->setCurrentIndex(2); // days
        f.wizard.SBnext->click();
        f.wizard.RBtip[0]->click();
        // The third key is refused because the hour edit keeps at most two characters, so "930"
        // leaves "93" and the hour is then set directly.
        WizardFixture::type(f.wizard.Eora, "930");
        QCOMPARE(f.wizard.Eora->text(), QStringLiteral("93"));
        f.wizard.Eora->setText("9");
        f.wizard.Eperc->setText("30");
        f.wizard.PCism->setCurrentIndex(1);
        f.wizard.RBism[0]->click();
        f.wizard.SBnext->click();
        f.wizard.RBalert[2]->click();
        // A lead of 2 in hours is stored as 2 × 60 = 120 minutes in alert_elotte.
        WizardFixture::type(f.wizard.Ealert_elotte, "2");
        f.wizard.CBalert_elotte->setCurrentIndex(1); // hours
        f.wizard.SBnext->click();
        QCOMPARE(f.wizard.Lsum[6]->text(), QStringLiteral("minden nap 9:30"));
        QCOMPARE(f.wizard.Lsum[9]->text(), QStringLiteral("2 órával előtte"));
        QCOMPARE(f.wizard.Lsum[3]->text(), QStringLiteral("2 nap"));
        f.wizard.SBfinish->click();
        QCOMPARE(f.finished.size(), 1);
        const qint64 id = f.finished[0];
        QCOMPARE(f.field(id, "datum_tol").toDouble(),
                 dtv::encode(2026, 12, 9)); // 9:30 is still ahead today
        QCOMPARE(f.field(id, "ism_tip").toInt(), 1);
        QCOMPARE(f.field(id, "alert_elotte").toInt(), 120);
        QCOMPARE(f.field(id, "duration").toInt(), 2880);
        QCOMPARE(f.field(id, "kategoria").toInt(), 1);

        // Modifying shows the stored values again, in their units.
        f.open(WizardPreset::Todo, id);
        QCOMPARE(f.wizard.windowTitle(), QStringLiteral("Teendő varázsló - Teendő módosítása"));
        QCOMPARE(f.wizard.Eleiras->text(), QStringLiteral("Gyógyszer"));
        QCOMPARE(f.wizard.Eduration->text(), QStringLiteral("2"));
        // The stored 2880 minutes come back as 2 with the days unit, and 120 as 2 with the hours
        // unit, the choices made when creating.
        QCOMPARE(f.wizard.CBduration_tip->currentIndex(), 2);
        QCOMPARE(f.wizard.CBkategoria->currentText(), QStringLiteral("munka"));
        QCOMPARE(f.wizard.Ealert_elotte->text(), QStringLiteral("2"));
        QCOMPARE(f.wizard.CBalert_elotte->currentIndex(), 1);
        QVERIFY(f.wizard.RBalert[2]->isChecked());
        QCOMPARE(f.wizard.PCism->currentIndex(), 1);
        QVERIFY(f.wizard.SBfinish->isVisible()); // modifying: Finish from page 1
        // Finishing from page 1 keeps the dates.
        f.wizard.Eleiras->setText("Gyógyszer este");
        f.wizard.SBfinish->click();
        QCOMPARE(f.field(id, "leiras").toString(), QStringLiteral("Gyógyszer este"));
        QCOMPARE(f.field(id, "datum_tol").toDouble(), dtv::encode(2026, 12, 9));
    }

    // Modifying starts typing at the end of the description, replacing nothing.
    void modifyPutsTheCaretAfterTheDescription()
    {
        FixedClock clock(2026, 12, 9, 8, 0);
        WizardFixture f;
        const qint64 id = AddTodo(f.dm, {{"leiras", "Fogorvos"}, {"tip", 5}});
        f.open(WizardPreset::Todo, id);
        // Focus can only be checked once the window is on screen and active; QTRY_VERIFY keeps
        // polling while the focus change arrives through events.
        QVERIFY(QTest::qWaitForWindowExposed(&f.wizard));
        f.wizard.activateWindow();
        QTRY_VERIFY(f.wizard.Eleiras->hasFocus());
        QVERIFY(!f.wizard.Eleiras->hasSelectedText());
        // 8 is the length of "Fogorvos": the caret sits at the end with nothing selected, so the
        // typed " 9h" is appended instead of replacing the text.
        QCOMPARE(f.wizard.Eleiras->cursorPosition(), 8);
        QTest::keyClicks(f.wizard.Eleiras, " 9h");
        QCOMPARE(f.wizard.Eleiras->text(), QStringLiteral("Fogorvos 9h"));
    }

    // The weekday boxes and the alert's hour and minute sit on the chosen option's row.
    void detailPanelsFollowTheChosenOption()
    {
        FixedClock clock(2026, 12, 9, 8, 0);
        WizardFixture f;
        f.open(WizardPreset::Todo);
        QVERIFY(QTest::qWaitForWindowExposed(&f.wizard));
        // The offsets below are design values for 96 dpi, scaled by the dialog's actual logical
        // dpi.
        const int dpi = f.wizard.logicalDpiY();
        WizardFixture::type(f.wizard.Eleiras, "Edzés");
        f.wizard.SBnext->click();
        f.wizard.RBtip[0]->click();
        f.wizard.PCism->setCurrentIndex(1);
        // Rule 1 comes again at the end so the panel is also checked moving back to a row it left.
        for (int rule : {1, 2, 3, 1}) {
            f.wizard.RBism[rule]->click();
            // At 96 dpi the weekday panel sits 28 pixels above the chosen option, at 144 dpi 28 ×
            // 144 / 96 = 42; QTRY_COMPARE waits for the move, which follows layout events.
            QTRY_COMPARE(f.wizard.Pism_hetnapjai->y(), f.wizard.RBism[rule]->y() - 28 * dpi / 96);
        }
        f.wizard.CHBism[0]->click();
        f.wizard.Eora->setText("7");
        f.wizard.Eperc->setText("0");
        f.wizard.SBnext->click();
        for (int choice : {4, 3, 4}) {
            f.wizard.RBalert[choice]->click();
            // The hour and minute panel follows the same rule with an 8-pixel design offset.
            QTRY_COMPARE(f.wizard.Palert_oraperc->y(), f.wizard.RBalert[choice]->y() - 8 * dpi / 96);
        }
        QVERIFY(f.wizard.Palert_nappalelotte->isVisible());
        // The day-before panel must lie wholly below the hour and minute panel, not overlap it.
        QVERIFY(f.wizard.Palert_nappalelotte->y() > f.wizard.Palert_oraperc->geometry().bottom());
    }

    // A stored date no calendar has opens on today and the to-do can still be changed.
    void dateOutsideTheCalendarCanBeModified()
    {
        FixedClock clock(2026, 12, 9, 8, 0);
        WizardFixture f;
        // A datum_tol of 1e12 and an infinite datum_ig lie outside any date the calendar widget
        // can show.
        const qint64 id = AddTodo(f.dm, {{"leiras", "Régi"},
                                         {"tip", 1},
                                         {"datum_tol", 1e12},
                                         {"ido_tol", 0.0},
                                         {"datum_ig", std::numeric_limits<double>::infinity()},
                                         {"ido_ig", 0.5},
                                         {"ism_tip", 1}});
        f.open(WizardPreset::Todo, id);
        QCOMPARE(f.wizard.DTP->selectedDate(), QDate(2026, 12, 9));
        f.wizard.Eleiras->setText("Javított");
        f.wizard.SBfinish->click();
        // The finish reports the same id, so the change went to the existing row and no new row
        // was written.
        QCOMPARE(f.finished, QList<qint64>{id});
        QCOMPARE(f.field(id, "leiras").toString(), QStringLiteral("Javított"));
    }

    void nameDaysFromTypedNames()
    {
        FixedClock clock(2026, 12, 9, 9, 0);
        WizardFixture f;
        f.open(WizardPreset::NameDay);
        // Two names are known and the last is not; the unknown one must not stop the others from
        // being saved.
        WizardFixture::type(f.wizard.Eleiras, "Anna, Béla, Senki");
        f.wizard.SBnext->click();
        QCOMPARE(f.wizard.currentPage(), 4);
        f.wizard.SBnext->click();
        QCOMPARE(f.wizard.Lsum[6]->text(), QStringLiteral("évente"));
        f.wizard.SBfinish->click();
        // Exactly one message, naming the unknown name, and it comes only on Finish.
        QCOMPARE(f.prompts.prompter.messages.size(), 1);
        QCOMPARE(f.prompts.prompter.messages[0].text,
                 QStringLiteral("Az adatbázisban nem található a következő név: Senki"));
        // Two rows are written, yet afterFinish is called once.
        QCOMPARE(f.finished.size(), 1);
        Query q(f.dm.DB);
        q.setSql("SELECT leiras, datum_tol FROM todo ORDER BY id");
        q.open();
        QCOMPARE(q.value("leiras").toString(), QStringLiteral("Anna névnap"));
        // The first row is stored on the name's next date after the fixed clock, which here falls
        // in the following year.
        QCOMPARE(q.value("datum_tol").toDouble(), dtv::encode(2027, 7, 26));
        q.next();
        QCOMPARE(q.value("leiras").toString(), QStringLiteral("Béla névnap"));
    }

    // setInput and input are each other's reverse: the controls hold every
    // value of an input, on both date sheets and the alert page.
    void controlsShowTheInput_data()
    {
        QTest::addColumn<WizardInput>("input");
        const DateTimeValue now = dtv::encode(2026, 12, 9, 8, 0);
        WizardInput in = DefaultWizardInput(WizardPreset::Todo, now);
        in.leiras = "Edzés";
        in.ugyintezo = "Anna";
        in.duration = "2";
        in.durationUnit = 1;
        in.category = 1;
        in.veryImportant = true;
        in.kind = int(TodoKind::AtMoment);
        in.day = QDate(2026, 12, 11);
        in.hour = "18";
        in.minute = "30";
        in.recurring = true;
        in.rule1 = WizardInput::Weekly;
        in.weekdays[4] = true;
        in.alert = WizardAlertChoice::Before;
        in.leadNumber = "3";
        in.leadUnit = 3;
        QTest::newRow("weekly moment, weeks before") << in;

        in = DefaultWizardInput(WizardPreset::Todo, now);
        in.leiras = "Számla";
        in.kind = int(TodoKind::OnDay);
        in.recurring = true;
        in.rule1 = WizardInput::Yearly;
        in.yearlyMonth = 1;
        in.yearlyDay = "14";
        in.alert = WizardAlertChoice::OnTheDay;
        in.alertHour = "8";
        in.alertMinute = "30";
        QTest::newRow("yearly day, on the day") << in;

        in = DefaultWizardInput(WizardPreset::Todo, now);
        in.leiras = "Zöldkártya";
        in.kind = int(TodoKind::Interval);
        in.firstDay = QDate(2027, 3, 1);
        in.lastDay = QDate(2027, 4, 15);
        in.recurring2 = true;
        in.rule2 = WizardInput::Yearly2;
        in.firstMonth = 2;
        in.firstYearDay = "1";
        in.lastMonth = 3;
        in.lastYearDay = "15";
        in.alert = WizardAlertChoice::DayBefore;
        in.alertHour = "9";
        in.alertMinute = "15";
        in.daysBefore = "2";
        QTest::newRow("yearly interval, days before") << in;
        // This row keeps the yearly row's month and day fields while changing the rule, so the
        // equality in controlsShowTheInput needs the controls to hold values of an unselected rule
        // too.
        in.rule2 = WizardInput::EveryTwoWeeks2;
        in.firstWeekday = 0;
        in.lastWeekday = 4;
        QTest::newRow("interval every second week") << in;

        in = DefaultWizardInput(WizardPreset::Todo, now);
        in.leiras = "Bármikor";
        in.kind = int(TodoKind::Anytime);
        in.nextAlertShown = true;
        in.nextAlertOn = true;
        in.nextAlertDay = QDate(2026, 12, 19);
        in.nextAlertTime = QTime(7, 45);
        QTest::newRow("an alert that appeared") << in;

        in = DefaultWizardInput(WizardPreset::ProgramRun, now);
        in.run = "C:\\Tools\\backup.exe /q";
        in.kind = int(TodoKind::AtMoment);
        in.hour = "22";
        in.minute = "0";
        in.alert = WizardAlertChoice::AtMoment;
        QTest::newRow("program run") << in;
    }

    void controlsShowTheInput()
    {
        QFETCH(WizardInput, input);
        FixedClock clock(2026, 12, 9, 8, 0);
        WizardFixture f;
        f.open(input.preset);
        // setInput runs after prepare, so the preset's pages exist before their controls are
        // filled.
        f.wizard.setInput(input);
        QVERIFY(f.wizard.input() == input);
        // isHidden reads the panel's own flag, which holds even when its page is not on screen,
        // where isVisible would be false.
        QCOMPARE(!f.wizard.Palert_next->isHidden(), input.nextAlertShown);
    }

    // A row removed while the dialog shows it makes Finish report once, call no afterFinish and
    // leave the dialog open.
    void vanishedRowSaysSoOnce()
    {
        WizardFixture f;
        f.dm.DB.exec("INSERT INTO todo (id, leiras, tip) VALUES (7, 'eltűnik', 5)");
        f.open(WizardPreset::Todo, 7);
        QCOMPARE(f.wizard.Eleiras->text(), QStringLiteral("eltűnik"));
        f.dm.DB.exec("DELETE FROM todo WHERE id = 7");
        f.wizard.SBfinish->click();
        QCOMPARE(f.prompts.prompter.messages.size(), 1);
        QVERIFY(f.finished.isEmpty());
        QVERIFY(f.wizard.isVisible());
    }
};

// QTEST_MAIN builds the application object that widgets need and runs the slots; the .moc include
// supplies meta-object code for the Q_OBJECT class declared in this .cpp.
QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
