/*
 * Ties the diary (TDM) to the main window and its views. openDatabases opens the diary;
 * runStartSequence then upgrades it, applies the language, picks the start page, seeds a new
 * diary, registers the link scheme, may check for an update and starts the alert timer;
 * showAtStart finally shows the window or hides it to the tray. Nearly every change from the
 * toolbar, popup menu, list, calendar or wizard ends in RefreshNextAlert followed by
 * RefreshCurrentView, which rebuilds the list query on tab 0 or the day/week grid on tabs 1 and 2.
 * Writes arriving from outside (application log events, hand-off links, calendar-file requests,
 * imports) go through m_dm.writers.run, so they wait while a long transaction is held, and the
 * alert timer pauses for that time. Closing is gated by closingForced; the diary is closed once
 * through closeDatabase, guarded by m_databaseClosed.
 */
#include "app/TForm1.h"

#include "common/Clock.h"
#include "common/DateFormat.h"
#include "common/Languages.h"
#include "common/ProgramPaths.h"
#include "common/ProgramVersion.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ui/ErrorBoundary.h"
#include "common/ui/Help.h"
#include "common/ui/HintSetting.h"
#include "common/ui/Launcher.h"
#include "common/ui/MessageBoxes.h"
#include "common/ui/Pictures.h"
#include "common/ui/TGomb.h"
#include "common/ui/WindowUtil.h"
#include "model/Completion.h"
#include "storage/FirstStartData.h"
#include "storage/SchemaUpgrade.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "dialogs/TFsetup.h"
#include "print/GridPrint.h"
#include "print/ListReport.h"
#include "print/TFPP_ablak.h"
#include "views/CalendarView.h"
#include "views/SchedulerGrid.h"
#include "views/FilterPanel.h"
#include "views/ListView.h"
#include "views/TodoListModel.h"
#include "views/ViewPopupMenu.h"
#include "dialogs/CalendarFileDialogs.h"
#include "dialogs/HolidayCalendarMarks.h"
#include "integration/CalendarFileCommand.h"
#include "model/Alerts.h"
#include "model/ApplicationLog.h"
#include "model/GridWriteBack.h"
#include "model/Holidays.h"
#include "model/ViewMenuRules.h"
#include "model/TodoCommands.h"
#include "model/TodoRecord.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QListWidget>
#include <QProgressDialog>
#include <QTableView>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Name of the autostart entry in the startup folder, used by ApplyAutorun both to test whether it
// exists and to create or remove it.
constexpr char kAutostartEntry[] = "zirpa.desktop";

// While closing, a setting that cannot be read must not keep the program open.
bool settingIsTrueOr(TDM& dm, SettingKey key, bool fallback)
{
    // Only a ZirpaError (a closed or unreadable diary) turns into the fallback; any other
    // exception still leaves this function.
    try {
        return ReadBool(dm, key);
    } catch (const ZirpaError&) {
        return fallback;
    }
}

} // namespace

// Widgets, tray and shortcuts are built before retranslate, so the texts land on widgets that
// exist. Only the clock timer is started here; the alert timer waits for runStartSequence, after
// the diary is open.
TForm1::TForm1(TDM& dm, QString programFolder, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_programFolder(std::move(programFolder)), m_alerts(dm)
{
    setObjectName(QStringLiteral("Form1"));
    // Fixed border: minimise and close, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(Pictures::programIcon());

    Frissit1.ExeName = QStringLiteral("zirpa");
    Frissit1.Verzio = QStringLiteral(ZIRPA_VERSION_TEXT);
    Frissit1.Sugo_cid = 280;
    // The updater calls back here when the diary needs converting; Frissit1NeedChangeDB does the
    // upgrade itself and answers that no repair is needed.
    Frissit1.OnNeedChangeDB = [this](int from, int to, bool& repair) {
        Frissit1NeedChangeDB(from, to, repair);
    };

    buildLayout();
    buildTray();
    buildShortcuts();
    retranslate();

    // Clock timer at one tick per second; TIMidoTimer redraws the clock and rebuilds the view when
    // the date changes.
    TIMido = new QTimer(this);
    TIMido->setObjectName(QStringLiteral("TIMido"));
    TIMido->setInterval(1000);
    connect(TIMido, &QTimer::timeout, this, &TForm1::TIMidoTimer);
    // Alert timer, also one second. It is not started here but at the end of runStartSequence.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    // No alert is handled inside a long transaction; one due meanwhile comes
    // right after it ends.
    connect(&m_dm.writers, &WriterQueue::heldChanged, this, [this](bool held) {
        // On hold, remember whether the alert timer was running and stop it. On release, restart
        // it only if it ran before, and run one tick at once. Example: held at 10:00:00 and
        // released at 10:00:07 with an alert due at 10:00:03, the alert is handled at the release
        // rather than a second later.
        if (held) {
            m_alertTimerWasActive = Timer1->isActive();
            Timer1->stop();
        } else if (m_alertTimerWasActive) {
            Timer1->start();
            Timer1Timer();
        }
    });
    // A writer queued through m_dm.writers that fails reports its error in a box, since no caller
    // is waiting for it.
    m_dm.writers.setErrorReport([](const ZirpaError& error) { ShowErrorBox(error.message()); });
    m_alerts.runProgram = [](const QString& run) { return RunProgramOrFile(run); };
    uri1.OnUriCall = [this](const ParsedLink& link) { uri1UriCall(link); };
    // Both window creation and destruction are watched. The callback drops the two numeric middle
    // arguments and keeps message, title and window id.
    SajatAppMon1.ListenCreate = true;
    SajatAppMon1.ListenDestroy = true;
    SajatAppMon1.OnAppChange = [this](const QString& uzenet, const QString& title, int,
                                      qint64, qint64 ablakid) {
        SajatAppMon1AppChange(uzenet, title, ablakid);
    };
    m_alerts.reportLaunchFailure = [](const QString& run) {
        ShowWarningBox(ConstText(u"SXZirpaUnableOpen", {run}));
    };
    m_alerts.reportNoNextOccurrence = [] { ShowWarningBox(ConstText(u"SXZirpaNoNextOccurrence")); };
    m_alerts.refreshView = [this] { RefreshCurrentView(); };
    // A click in the done cell toggles that row's to-do directly, without any button state check.
    connect(listView, &ListView::doneCellClicked, this, &TForm1::ToggleTodoDone);
    // A double-click edits only when the Modify button is enabled, that is when a wizard is set
    // and there is a target (see UpdateToolbarState).
    connect(listView, &ListView::rowDoubleClicked, this, [this](qint64 id) {
        if (SBmodosit->isEnabled())
            ModifyTodoById(id);
    });

    connect(filterPanel, &FilterPanel::filtersChanged, this, &TForm1::RefreshCurrentView);
    // The date picker marks holidays using HolidaysInForce for this diary; the object is created
    // without being kept in a member.
    new HolidayCalendarMarks(filterPanel->DTP, [this] { return HolidaysInForce(m_dm); });
    connect(filterPanel, &FilterPanel::dateClicked, this, &TForm1::RefreshCurrentView);
    connect(listView, &ListView::currentRowChanged, this, &TForm1::UpdateToolbarState);
    connect(PCnezet, &QTabWidget::currentChanged, this, &TForm1::viewSwitched);
    connect(calendarView, &CalendarView::selectionChanged, this, &TForm1::UpdateToolbarState);
    connect(calendarView, &CalendarView::activated, this, &TForm1::calendarActivated);
    connect(calendarView, &CalendarView::deleteRequested, this, &TForm1::SBtorolClick);
    connect(calendarView, &CalendarView::diaryChanged, this, &TForm1::RefreshNextAlert);
    // Quick entry in the calendar follows the same rule as the New button, so it is off while no
    // wizard is set.
    calendarView->setQuickEntryAllowed([this] { return SBuj->isEnabled(); });
    connect(listView, &ListView::contextMenuRequested, this, &TForm1::showViewMenu);
    connect(calendarView, &CalendarView::contextMenuRequested, this, &TForm1::showViewMenu);
    // Menu commands check the toolbar button's enabled state, so the popup menu never does more
    // than the toolbar allows.
    connect(PMnapi->jesemny2, &QAction::triggered, this, [this] {
        if (SBuj->isEnabled())
            SBujClick();
    });
    connect(PMnapi->Mdosts1, &QAction::triggered, this, [this] {
        if (SBmodosit->isEnabled())
            SBmodositClick();
    });
    connect(PMnapi->Szvegszerkesztse1, &QAction::triggered, this, &TForm1::editTextFromMenu);
    connect(PMnapi->Legyenelintzve2, &QAction::triggered, this, [this] { markDoneFromMenu(true); });
    connect(PMnapi->Mgselegyenelintzve1, &QAction::triggered, this,
            [this] { markDoneFromMenu(false); });
    connect(PMnapi, &ViewPopupMenu::alertPresetChosen, this, &TForm1::setAlertPreset);
    connect(PMnapi->Figyelmeztetskikapcsolsa1, &QAction::triggered, this,
            &TForm1::switchAlertOffFromMenu);
    connect(PMnapi->rls1, &QAction::triggered, this, &TForm1::SBtorolClick);
    connect(PMnapi->exportCalendarFile, &QAction::triggered, this,
            [this] { exportCalendarFile(true); });
    connect(PMnapi->importCalendarFile, &QAction::triggered, this, &TForm1::importCalendarFile);
    // Syncs the filter panel with the tab shown at construction, before any tab switch has been
    // signalled.
    filterPanel->setViewPage(PCnezet->currentIndex());
    connect(JvSplitter1, &QSplitter::splitterMoved, this, &TForm1::JvSplitter1Moved);
    connect(&Languages::instance(), &Languages::languageChanged, this, &TForm1::retranslate);
    TIMido->start();
}

TForm1::~TForm1()
{
    closeDatabase();
}

// lastSeenDate is set to today before the open, so the first clock tick does not take this start
// for a date change. openMain may throw a ZirpaError; in that case the updater's table and
// database pointers stay unset.
void TForm1::openDatabases()
{
    closingForced = false;
    lastSeenDate = Today();
    m_dm.openMain(m_programFolder);
    Frissit1.SetupTable = &m_dm.Tsetup;
    Frissit1.DB = &m_dm.DB;
}

// Every step runs inside one RunShowingErrors call, so the first step that throws ends the
// sequence. In that case the alert timer is never started.
void TForm1::runStartSequence()
{
    // A step that raises shows its message; the steps after it do not run.
    RunShowingErrors([this] {
        ApplyHintSetting();
        SetMainTitle();
        // Runs before the language and setting reads below, so they read an upgraded diary.
        Frissit1.CheckDatabaseVersion(); // upgrades an older diary first
        Languages::instance().reset();
        Languages::instance().scanFolder(m_programFolder);
        // atStart is true: the language is set without a view refresh, because the window is not
        // shown yet.
        ApplyLanguage(true, -1);
        { // the page the user chose to start on, switched to as by a click
            const int stored = ReadInt(m_dm, SettingKey::nezet_inditas);
            // An out-of-range stored page falls back to the list. Example: with three tabs, a
            // stored 5 or -1 gives page 0.
            const int page = stored >= 0 && stored < PCnezet->count() ? stored : 0;
            {
                // Signals are blocked so currentChanged does not call viewSwitched; it is called
                // once, explicitly, below.
                const QSignalBlocker block(PCnezet);
                PCnezet->setCurrentIndex(page);
            }
            viewSwitched(page);
        }
        { // pending to-dos only, without a refresh per box
            const QSignalBlocker a(filterPanel->CHBszur_elintezve0);
            const QSignalBlocker b(filterPanel->CHBszur_elintezve1);
            filterPanel->CHBszur_elintezve0->setChecked(true);
            filterPanel->CHBszur_elintezve1->setChecked(false);
        }
        // A diary whose reg_dl flag is off gets first-start data. The language callback passes
        // atStart false, so the view is refreshed, and alerts and the view are read again because
        // the data changed.
        if (!ReadBool(m_dm, SettingKey::reg_dl)) { // a new diary gets its example data
            CreateFirstStartData(m_dm, m_programFolder, [this] { ApplyLanguage(false, -1); });
            RefreshNextAlert();
            RefreshCurrentView();
        }
        filterPanel->FillCategoryFilter(-1);
        filterPanel->DTP->setSelectedDate(dtv::toDate(Today()));
        uri1.registerScheme();
        uri1.handleText(CommandLineText()); // a zirpa: link given on the command line
        // When an update is being downloaded, the return skips the autostart entry, the alert
        // timer and the status bars. m_endedForDownload then makes showAtStart do nothing.
        if (ReadBool(m_dm, SettingKey::frissit_inditaskor) && checkForUpdate())
            return; // a new version is being downloaded: the program ends
        // The tray icon is active from here on; it shows while the program is hidden.
        ApplyAutorun(ReadBool(m_dm, SettingKey::autorun));
        RefreshNextAlert();
        Timer1->start();
        const bool statusBars = ReadBool(m_dm, SettingKey::statusbar);
        listView->setStatusBarsVisible(statusBars);
        calendarView->setStatusBarVisible(statusBars);
        calendarView->ApplyWorkingHours();
        ApplyApplicationLog();
    });
}

// The application monitor runs only when the setting is on and the platform supports it
// (TSajatAppMon::Available).
void TForm1::ApplyApplicationLog()
{
    SajatAppMon1.setActive(ReadBool(m_dm, SettingKey::applog) && TSajatAppMon::Available());
}

// The log write is queued on m_dm.writers and may run after closing. For that reason
// m_databaseClosed is checked inside the queued code, not before queuing. The view is refreshed
// only when the window is on screen rather than in the tray, and only when the CHBszur_elintezve1
// filter is checked.
void TForm1::SajatAppMon1AppChange(const QString& uzenet, const QString& title, qint64 ablakid)
{
    // Waits while the settings dialog's transaction is open, like every writer.
    m_dm.writers.run([this, event = ApplicationLogEvent{uzenet, title, ablakid}] {
        if (m_databaseClosed)
            return;
        try {
            LogApplicationEvent(m_dm, event);
        } catch (const ZirpaError&) {
            return; // this event is not logged; the next one is tried afresh
        }
        if (isVisible() && !m_hiddenInTray && filterPanel->CHBszur_elintezve1->isChecked())
            RefreshCurrentView();
    });
}

// Both URLs come from one stored base. Example: a base S gives S/vercheck.php for the check and
// S/download.php for the download. When an update is found, the diary is closed and programEnded
// is emitted; the start code connects that signal queued to quit, so the quit takes effect once
// the event loop runs.
bool TForm1::checkForUpdate()
{
    const QString server = ReadText(m_dm, SettingKey::frissit_cim);
    Frissit1.Url_check = server + QStringLiteral("/vercheck.php");
    Frissit1.Url_download = server + QStringLiteral("/download.php");
    Frissit1.ProgramFolder = m_programFolder;
    if (!Frissit1.CheckForUpdate())
        return false;
    m_endedForDownload = true;
    endSession();
    emit programEnded();
    return true;
}

// Does nothing after an update check that ended the program, so no window appears during the
// download.
void TForm1::showAtStart(bool hidden)
{
    if (m_endedForDownload)
        return;
    if (hidden)
        hideToTray();
    else
        show();
}

// Only the old version is used: UpgradeDiarySchema upgrades from verRegi and reports progress
// through NotifyDatabaseConversion. kellRepair is always cleared.
void TForm1::Frissit1NeedChangeDB(int verRegi, int /*verUj*/, bool& kellRepair)
{
    UpgradeDiarySchema(m_dm, verRegi, [this] { Frissit1.NotifyDatabaseConversion(); });
    kellRepair = false;
}

// An lcid of -1 means the stored language setting. atStart false also rebuilds the current view.
void TForm1::ApplyLanguage(bool atStart, int lcid)
{
    if (lcid == -1)
        lcid = ReadInt(m_dm, SettingKey::lang);
    Languages::instance().setLanguage(lcid); // re-translates every window and the "- mind -" item
    UpdateClock();
    if (!atStart)
        RefreshCurrentView();
    SetMainTitle();
}

void TForm1::ApplyHintSetting()
{
    HintSetting::instance().apply(ReadBool(m_dm, SettingKey::hint));
}

// Creates the entry only when it is missing and removes it only when it is there, so repeated
// calls change nothing. The entry starts the program with -min, which the start code treats as a
// hidden start.
void TForm1::ApplyAutorun(bool on)
{
    const QString folder = StartupFolder();
    const QString entry = folder + u'/' + QLatin1StringView(kAutostartEntry);
    if (on && !QFile::exists(entry))
        CreateShortcut(m_programFolder + QStringLiteral("zirpa"), QStringLiteral("-min"), folder,
                       QLatin1StringView(kAutostartEntry));
    else if (!on && QFile::exists(entry))
        QFile::remove(entry);
}

void TForm1::SetMainTitle()
{
    setWindowTitle(ConstText(u"SXZirpaApplicationTitle") + u' ' + Frissit1.Verzio);
}

// Two lines: the long date, then the weekday followed by the long time.
void TForm1::UpdateClock()
{
    const DateTimeValue now = Now();
    Lnow->setText(
        FormatLocalDateTime(ConstText(u"SSajatunitDTLongDate"), now) + u'\n' +
        FormatLocalDateTime(QStringLiteral("dddd, ") + ConstText(u"SSajatunitDTLongTime"), now));
}

// Tab 0 is the list; tabs 1 and 2 share the one calendar view.
bool TForm1::listPageActive() const
{
    return PCnezet->currentIndex() == 0;
}

// Returns silently once the diary is closed. The toolbar state is updated even when the rebuild
// raised an error.
void TForm1::RefreshCurrentView()
{
    if (!m_dm.DB.isOpen())
        return;
    // Called from showing, timers and every change: a diary that cannot be
    // read says so and leaves the list as it was.
    RunShowingErrors([this] {
        if (listPageActive()) {
            listView->BuildListQuery();
        } else {
            calendarView->finishTextEdit(); // a text being typed is kept, not dropped
            // Tab 2 shows the week grid and tab 1 the day grid.
            calendarView->ShowDayWeekGrid(PCnezet->currentIndex() == 2);
        }
    });
    UpdateToolbarState();
}

// A splitter panel wider than 8 is open (8 is the collapsed width from filterPanelWidthFor). The
// total width is kept and the panel gets its open width for the new page. Example: sizes {700,
// 200} with openWidth 250 become {650, 250}.
void TForm1::viewSwitched(int page)
{
    filterPanel->setViewPage(page);
    // The calendar pages' filters need another width than the list's.
    if (JvSplitter1->sizes().value(1) > 8) {
        const QList<int> sizes = JvSplitter1->sizes();
        const int panel = filterPanel->openWidth();
        JvSplitter1->setSizes({sizes.value(0) + sizes.value(1) - panel, panel});
    }
    // The single calendarView is moved into the layout of whichever calendar tab is now current.
    if (page == 1 || page == 2) {
        QWidget* target = page == 1 ? TSnapi : TSheti;
        if (calendarView->parentWidget() != target) {
            target->layout()->addWidget(calendarView);
            calendarView->show();
        }
    }
    UpdateToolbarState();
    // At start the window is not shown yet; showing it reads the view then.
    if (isVisible())
        RefreshCurrentView();
}

// Returns -1 when the list has no current row or the calendar has no selected appointment.
qint64 TForm1::currentTodoId() const
{
    if (listPageActive())
        return listView->currentId();
    const Appointment* selected = calendarView->selectedAppointment();
    return selected ? selected->todoId : -1;
}

// On the list page, a pending alert needs both alert_tip and alert_next above 0, with missing
// values counted as 0. A row with an ablakid counts as a logged run.
void TForm1::showViewMenu(const QPoint& globalPosition)
{
    ViewMenuTarget target;
    target.calendarView = !listPageActive();
    if (target.calendarView) {
        if (const Appointment* a = calendarView->selectedAppointment()) {
            target.hasTarget = true;
            target.done = a->done;
            target.alertPending = a->alarmEnabled;
            target.editable = a->editable;
        }
    } else if (const TodoListModel::ListedTodo* row = listView->currentListed()) {
        target.hasTarget = true;
        target.loggedRun = row->todo.ablakid.has_value();
        target.done = row->done;
        target.alertPending =
            row->todo.alert_tip.value_or(0) > 0 && row->todo.alert_next.value_or(0) > 0;
        target.kind = row->todo.kindValue();
    }
    PMnapi->showItems(VisibleViewMenuItems(target));
    // The calendar-file items appear only on the list page.
    PMnapi->showCalendarFileItems(!target.calendarView);
    PMnapi->popup(globalPosition);
}

// The command is always a toggle of the current to-do; `done` is only used to refuse marking a
// computed (future) occurrence done on a calendar page.
void TForm1::markDoneFromMenu(bool done)
{
    if (!listPageActive()) {
        const Appointment* a = calendarView->selectedAppointment();
        if (!a)
            return;
        // A coming occurrence waits for the one before it.
        if (done && a->state == AppointmentState::Computed) {
            ShowWarningBox(ConstText(u"SXZirpaTodoNoSetDone"));
            return;
        }
    }
    ToggleTodoDone(currentTodoId());
}

// Works only on calendar pages, and only for an appointment marked editable.
void TForm1::editTextFromMenu()
{
    const Appointment* a = listPageActive() ? nullptr : calendarView->selectedAppointment();
    if (!a)
        return;
    if (!a->editable) {
        ShowWarningBox(ConstText(u"SXZirpaTodoNotEditable"));
        return;
    }
    calendarView->editSelectedText();
}

// A text being typed in the calendar is stored before the preset, so the preset is applied to
// current data.
void TForm1::setAlertPreset(const AlertPreset& preset)
{
    if (!listPageActive())
        calendarView->finishTextEdit(); // the typed text is stored first
    const qint64 id = currentTodoId();
    if (id < 0)
        return;
    AlertPresetOutcome outcome = AlertPresetOutcome::NoSuchTodo;
    try {
        outcome = ::SetAlertPreset(m_dm, id, preset);
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
        return;
    }
    switch (outcome) {
    case AlertPresetOutcome::NoSuchTodo:
        return;
    case AlertPresetOutcome::NoMoment:
        ShowWarningBox(ConstText(u"SXZirpaAlertPresetNoMoment"));
        return;
    case AlertPresetOutcome::Stored:
        break;
    }
    RefreshNextAlert();
    if (listPageActive())
        RefreshCurrentView();
    else
        calendarView->showAlertOn(id);
}

// Calendar pages switch the selected alert off themselves. On the list, the refreshes run even
// after an error box.
void TForm1::switchAlertOffFromMenu()
{
    if (!listPageActive()) {
        calendarView->switchSelectedAlertOff();
        return;
    }
    try {
        SwitchAlertOff(m_dm, currentTodoId());
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
    }
    RefreshNextAlert();
    RefreshCurrentView();
}

// Acts like the toolbar: edits the selected appointment, or starts a new entry on an empty
// selection, each only if its button is enabled.
void TForm1::calendarActivated()
{
    if (calendarView->selectedTodoId() >= 0) {
        if (SBmodosit->isEnabled())
            SBmodositClick();
    } else if (SBuj->isEnabled()) {
        SBujClick();
    }
}

// On the list, hasTarget means the list has rows, not that a row is current.
void TForm1::UpdateToolbarState()
{
    // Commands that are not built yet stay disabled, so no button leads nowhere.
    const bool newAvailable = m_wizard != nullptr;
    const bool modifyAvailable = m_wizard != nullptr;
    constexpr bool deleteAvailable = true;
    constexpr bool setupAvailable = true;
    // The list acts on its current row, the calendar pages on the selected appointment.
    const bool hasTarget = listPageActive() ? listView->rowCount() > 0
                                            : calendarView->selectedTodoId() >= 0;
    SBuj->setEnabled(newAvailable);
    SBujArrow->setEnabled(newAvailable);
    jteend1->setEnabled(newAvailable);
    SBmodosit->setEnabled(modifyAvailable && hasTarget);
    SBtorol->setEnabled(deleteAvailable && hasTarget);
    // The list prints its rows; a calendar page always has its grid to print.
    SBprint->setEnabled(!listPageActive() || listView->rowCount() > 0);
    SBsetup->setEnabled(setupAvailable);
}

void TForm1::RefreshNextAlert()
{
    m_alerts.RefreshNextAlert();
}

// Stopped first so the modal alert window's own event loop cannot run another tick on top of this
// one. After closeDatabase the timer stays stopped.
void TForm1::Timer1Timer()
{
    // Stopped while it runs: the alert window it may open is modal.
    Timer1->stop();
    RunShowingErrors([this] { m_alerts.Timer1Timer(); });
    if (!m_databaseClosed)
        Timer1->start();
}

// A refused logged run and a missing to-do leave the view unchanged. After a refresh, the list
// selects result.resultId, and the missing next occurrence is reported last.
void TForm1::ToggleTodoDone(qint64 id)
{
    if (id < 0)
        return;
    ToggleResult result;
    try {
        result = ::ToggleTodoDone(m_dm, id);
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
        return;
    }
    switch (result.outcome) {
    case ToggleResult::Outcome::NoSuchTodo:
        return;
    case ToggleResult::Outcome::RefusedLoggedRun:
        ShowWarningBox(ConstText(u"SXZirpaLoggedRunNoPending"));
        return;
    case ToggleResult::Outcome::Completed:
    case ToggleResult::Outcome::Undone:
        break;
    }
    RefreshNextAlert();
    RefreshCurrentView();
    if (listPageActive() && result.resultId >= 0)
        listView->selectId(result.resultId);
    if (result.noNextOccurrence)
        ShowWarningBox(ConstText(u"SXZirpaNoNextOccurrence"));
}

// While the alert window is up the tray offers no menu, and closeEvent restores the window instead
// of closing it.
void TForm1::setAlertWindowVisible(bool visible)
{
    alertWindowVisible = visible;
    JvTrayIcon1->setContextMenu(visible ? nullptr : PMtray);
}

void TForm1::selectInList(qint64 id)
{
    if (id < 0)
        return;
    if (listPageActive())
        listView->selectId(id);
    else
        calendarView->selectTodo(id);
}

// The wizard must not be null: it is dereferenced at once. After it finishes, the last written
// to-do is selected.
void TForm1::setWizard(TFtodo_varazslo* wizard)
{
    m_wizard = wizard;
    m_wizard->afterFinish = [this](qint64 lastId) {
        RefreshNextAlert();
        RefreshCurrentView();
        selectInList(lastId);
    };
    UpdateToolbarState();
}

// Does nothing while no wizard is set.
void TForm1::openNew(WizardPreset preset)
{
    if (!m_wizard)
        return;
    WizardRequest request;
    request.preset = preset;
    m_wizard->openWith(request);
}

// The list page opens a plain to-do. The calendar pages open an event, with a start and duration
// when the selected cells give them.
void TForm1::SBujClick()
{
    if (listPageActive() || !m_wizard) {
        openNew(WizardPreset::Todo);
        return;
    }
    // The day and week views open an event at the selected cells.
    WizardRequest request;
    request.preset = WizardPreset::Event;
    if (const std::optional<PresetMoment> moment = calendarView->presetMomentForNew()) {
        request.hasPresetMoment = true;
        request.presetStart = moment->start;
        request.presetDuration = moment->durationMinutes;
    }
    m_wizard->openWith(request);
}

void TForm1::SBmodositClick()
{
    if (!listPageActive())
        calendarView->finishTextEdit();
    ModifyTodoById(currentTodoId());
}

// A to-do that cannot be read or no longer exists is skipped without a message. A logged run is
// refused. Otherwise a non-empty run selects the program-run preset.
void TForm1::ModifyTodoById(qint64 id)
{
    if (id < 0 || !m_wizard)
        return;
    std::optional<TodoRecord> todo;
    try {
        todo = FindTodo(m_dm, id);
    } catch (const ZirpaError&) {
        return;
    }
    if (!todo)
        return;
    const QString run = todo->run.value_or(QString());
    const qint64 ablakid = todo->ablakid.value_or(-1);
    if (ablakid >= 0) {
        ShowWarningBox(ConstText(u"SXZirpaLoggedRunNoModify"));
        return;
    }
    WizardRequest request;
    request.todoId = id;
    request.preset = run.isEmpty() ? WizardPreset::Todo : WizardPreset::ProgramRun;
    m_wizard->openWith(request);
}

// Nothing is refreshed when the user declines or when DeleteTodo reports that nothing was deleted.
void TForm1::SBtorolClick()
{
    // The whole to-do, also when the appointment is one of several it shows as.
    if (!listPageActive())
        calendarView->finishTextEdit();
    const qint64 id = currentTodoId();
    if (id < 0 || !AskYesNo(ConstText(u"SXZirpaConfirmDeleteTodo")))
        return;
    try {
        if (!DeleteTodo(m_dm, id))
            return;
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
        return;
    }
    RefreshNextAlert();
    RefreshCurrentView();
}

// Deletes everything the current list query lists. Both refreshes run even after an error box.
void TForm1::mindegyiktrlse1Click()
{
    if (!AskYesNo(ConstText(u"SXZirpaConfirmDeleteAll")))
        return;
    try {
        DeleteListedTodos(m_dm, listView->listQuery());
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
    }
    RefreshNextAlert();
    RefreshCurrentView();
}

// The languageApplied hook is installed only once, on the first visit.
void TForm1::SBsetupClick()
{
    if (!Fsetup->languageApplied)
        Fsetup->languageApplied = [this] { RefreshCurrentView(); };
    if (Fsetup->openVisit() == TFsetup::kSaved)
        ApplySavedSettings();
}

// Three separate RunShowingErrors groups: a failure in one group skips only the rest of that
// group, and the final refresh always runs.
void TForm1::ApplySavedSettings()
{
    RunShowingErrors([this] {
        ApplyLanguage(false, -1);
        ApplyHintSetting();
        const bool statusBars = ReadBool(m_dm, SettingKey::statusbar);
        listView->setStatusBarsVisible(statusBars);
        calendarView->setStatusBarVisible(statusBars);
        ApplyApplicationLog();
    });
    // An autostart entry that cannot be written is reported; the rest goes on.
    RunShowingErrors([this] { ApplyAutorun(ReadBool(m_dm, SettingKey::autorun)); });
    RunShowingErrors([this] {
        refillCategoryFilter();
        calendarView->ApplyWorkingHours();
    });
    RefreshCurrentView();
}

// Calendar pages print the visible grid. The list first reads its rows with a progress box shown
// after 500 ms; returning false from the callback stops the reading, and a cancel shows no
// preview. The list's current row is selected again after the preview.
void TForm1::SBprintClick()
{
    constexpr int kPreviewHelpTopic = 230;
    if (!listPageActive()) {
        calendarView->finishTextEdit();
        const SchedulerGrid& grid = *calendarView->JvTFDays1;
        const GridPrint print(grid.columns(), grid.appointments(), grid.granularity(),
                              grid.holidays());
        ShowPrintPreview(print, kPreviewHelpTopic, nullptr, this);
        return;
    }
    const qint64 keep = listView->currentId();
    QVector<ListReportRow> rows;
    try {
        // A long list shows how far the reading got, and can be stopped.
        QProgressDialog progress(this);
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(500);
        progress.setLabelText(ConstText(u"STPPTitle"));
        // The list knows how many rows it lists: no second count is needed.
        progress.setMaximum(listView->rowCount());
        rows = ListReport::ReadRows(m_dm.DB, listView->listQuery(), filterPanel->whenItem(),
                                    [&progress](int done) {
                                        progress.setValue(done);
                                        return !progress.wasCanceled();
                                    });
        if (progress.wasCanceled())
            return;
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
        return;
    }
    const int when = filterPanel->whenItem();
    const QAbstractButton* whenItem = filterPanel->mikorButtons->button(when);
    const ListReport report(std::move(rows),
                            ListReport::SubtitleFor(when, whenItem ? whenItem->text() : QString()));
    ShowPrintPreview(report, kPreviewHelpTopic, listView->DBG, this);
    if (keep >= 0)
        listView->selectId(keep);
}

// m_hiddenInTray is set only when a tray exists; other code uses it to skip refreshing a view
// nobody sees.
void TForm1::hideToTray()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a notification area the window only minimises, so the
        // program can always be reached from the taskbar.
        showMinimized();
        return;
    }
    m_hiddenInTray = true;
    hide();
    JvTrayIcon1->show();
}

void TForm1::restoreFromTray()
{
    m_hiddenInTray = false;
    JvTrayIcon1->hide();
    showNormal();
    raise();
    activateWindow();
}

// An empty text (a plain second start) brings the window back from the tray. A link only
// un-minimises the window (a tray-hidden window stays hidden) and is handled as a queued writer.
void TForm1::receiveHandOff(const QString& text)
{
    if (text.isEmpty()) {
        restoreFromTray();
        return;
    }
    if (isMinimized()) {
        showNormal();
        raise();
        activateWindow();
    }
    // A link may write a to-do: it waits for a long transaction to end.
    m_dm.writers.run([this, text] { RunShowingErrors([&] { uri1.handleText(text); }); });
}

// The scope guard gives the tray its menu back on every return path, but leaves it off while the
// alert window is visible.
void TForm1::uri1UriCall(const ParsedLink& link)
{
    // While the box is up, the tray neither restores the window nor offers its menu.
    m_importing = true;
    JvTrayIcon1->setContextMenu(nullptr);
    const auto trayBack = qScopeGuard([this] {
        m_importing = false;
        JvTrayIcon1->setContextMenu(alertWindowVisible ? nullptr : PMtray);
    });
    const std::optional<LinkTodo> todo = ReadLinkTodo(link.items);
    if (!todo) {
        ShowErrorBox(ConstText(u"SXZirpaImportWrongFormat"));
        return;
    }
    LinkImportOutcome outcome = LinkImportOutcome::Imported;
    try {
        outcome = ImportLinkTodo(m_dm, *todo);
    } catch (const ZirpaError&) {
        ShowErrorBox(ConstText(u"SXZirpaImportWrongFormat"));
        return;
    }
    if (outcome == LinkImportOutcome::Duplicate) {
        ShowWarningBox(ConstText(u"SXZirpaImportDuplicate"));
        return;
    }
    RefreshNextAlert();
    if (isVisible() && !m_hiddenInTray)
        RefreshCurrentView();
    ShowInfoBox(ConstText(u"SXZirpaImportDone"));
}

// reply is called exactly once, from inside the queued writer. An error becomes exit code 1 with
// its message. A successful import also refreshes alerts, categories and the view.
void TForm1::receiveRequest(const QStringList& arguments,
                            const std::function<void(const HandOffReply&)>& reply)
{
    const CalendarFileRequest request = ReadCalendarFileRequest(arguments);
    m_dm.writers.run([this, request, reply] {
        CalendarFileOutcome outcome;
        try {
            outcome = RunCalendarFileRequest(m_dm, request, &AskToReplaceExisting);
        } catch (const ZirpaError& error) {
            outcome = {1, {}, error.message()};
        }
        if (request.kind == CalendarFileRequest::Kind::Import && outcome.exitCode == 0)
            RunShowingErrors([this] { afterImport(); });
        reply({outcome.exitCode, outcome.output, outcome.errors});
    });
}

// An empty id list is not passed on, because ExportCalendarFileWithDialogs takes no ids to mean
// every to-do.
void TForm1::exportCalendarFile(bool listedOnly)
{
    RunShowingErrors([this, listedOnly] {
        QList<qint64> ids;
        if (listedOnly) {
            ids = ListedTodoIds(m_dm, listView->listQuery());
            if (ids.isEmpty())
                return; // an empty list has nothing to export (no ids would mean all)
        }
        ExportCalendarFileWithDialogs(this, m_dm, ids);
    });
}

void TForm1::importCalendarFile()
{
    // An import writes: it waits for a long transaction like every writer.
    m_dm.writers.run([this] {
        RunShowingErrors([this] {
            if (ImportCalendarFileWithDialogs(this, m_dm))
                afterImport();
        });
    });
}

// Alerts and categories are always refreshed; the view only when it is on screen.
void TForm1::afterImport()
{
    RefreshNextAlert();
    refillCategoryFilter(); // an import may have brought new categories
    if (isVisible() && !m_hiddenInTray)
        RefreshCurrentView();
}

// Row 0 of the category list means no category filter (-1); any other row keeps its category
// selected after the refill.
void TForm1::refillCategoryFilter()
{
    const qint64 category = filterPanel->LBszur_kategoria->currentRow() > 0
                                ? filterPanel->FilterCategoryId()
                                : -1;
    filterPanel->FillCategoryFilter(category);
}

// Sets closingForced, so a close event that follows is neither turned into hiding nor asked about.
void TForm1::endSession()
{
    closingForced = true;
    closeDatabase();
}

// Runs once only. The application monitor is stopped before the diary closes, so no new log events
// are produced.
void TForm1::closeDatabase() noexcept
{
    if (m_databaseClosed)
        return;
    m_databaseClosed = true;
    SajatAppMon1.setActive(false);
    m_dm.closeMain();
}

// A check 300 ms after showing refits the window when the window manager added a frame that no
// longer fits the available screen area.
void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    UpdateClock();
    FitToScreen(this);
    // The window manager tells the frame's size only once the window is
    // mapped: fit again when it framed the window after the first fit.
    QTimer::singleShot(300, this, [this] {
        if (isVisible() && !isMinimized() && !isMaximized() && frameGeometry() != geometry() &&
            !screen()->availableGeometry().contains(frameGeometry()))
            FitToScreen(this);
    });
    // An open filter panel takes its open width, and the list or grid gets the rest of the window.
    if (JvSplitter1->sizes().value(1) > 8) {
        const int panel = filterPanel->openWidth();
        JvSplitter1->setSizes({width() - panel, panel});
    }
    RefreshCurrentView();
    // The description filter is focused with its text selected, so typing replaces it.
    filterPanel->Eszur_leiras->selectAll();
    filterPanel->Eszur_leiras->setFocus();
}

// Unless closing is forced, the checks come in order: a visible alert brings the window back;
// otherwise, if the setting allows, a shown window hides to the tray; otherwise the user may be
// asked. An unreadable setting hides in the first case and skips the question in the second.
void TForm1::closeEvent(QCloseEvent* event)
{
    bool allow = true;
    if (!closingForced) {
        if (alertWindowVisible) {
            allow = false;
            restoreFromTray();
        } else if (isVisible() && !isMinimized() && m_dm.DB.isOpen() &&
                   settingIsTrueOr(m_dm, SettingKey::csak_lekicsinyites, true)) {
            allow = false;
            hideToTray();
        } else if (m_dm.DB.isOpen() && settingIsTrueOr(m_dm, SettingKey::kilepes_kerdes, false)) {
            allow = AskYesNo(ConstText(u"SXZirpaConfirmExit"));
        }
    }
    if (!allow) {
        event->ignore();
        return;
    }
    CloseAllHelp();
    event->accept();
    // Closing: flush and close the diary.
    closeDatabase();
    JvTrayIcon1->hide();
    emit programEnded();
}

// Hiding is queued with a zero-delay timer, so the minimise finishes before the window is hidden.
void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() &&
        QSystemTrayIcon::isSystemTrayAvailable())
        QTimer::singleShot(0, this, &TForm1::hideToTray); // minimising hides to the tray
}

// A click on the clock label opens the system date and time settings, and the click is consumed.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Lnow && event->type() == QEvent::MouseButtonRelease) {
        OpenDateTimeSettings();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// lastSeenDate changes only while the window is visible, so the first tick after showing still
// notices a day that passed while hidden.
void TForm1::TIMidoTimer()
{
    // Nothing is formatted for a hidden window; showing it sets the clock.
    if (!isVisible())
        return;
    UpdateClock();
    const DateTimeValue today = Today();
    if (today != lastSeenDate)
        RefreshCurrentView();
    lastSeenDate = today;
}

// Example: a requested 90 collapses to 8; 150 opens to openWidth.
int TForm1::filterPanelWidthFor(int requested, int openWidth)
{
    return requested <= 100 ? 8 : openWidth;
}

// Snaps a dragged splitter either shut or to the open width, keeping the total. Example: total 900
// with the panel dragged to 60 gives {892, 8}. Signals are blocked so the resize is not taken as
// another drag.
void TForm1::JvSplitter1Moved()
{
    QList<int> sizes = JvSplitter1->sizes();
    if (sizes.size() != 2)
        return;
    const int total = sizes[0] + sizes[1];
    const int panel = filterPanelWidthFor(sizes[1], filterPanel->openWidth());
    if (panel == sizes[1])
        return;
    const QSignalBlocker block(JvSplitter1);
    JvSplitter1->setSizes({total - panel, panel});
}
