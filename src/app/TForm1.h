#pragma once

#include "common/DateTimeValue.h"
#include "dialogs/TFtodo_varazslo.h"
#include "app/HandOffChannel.h"
#include "integration/TFrissit.h"
#include "integration/TSajatAppMon.h"
#include "integration/Turi.h"
#include "model/AlertDispatcher.h"

#include <QMainWindow>
#include <QSystemTrayIcon>

class CalendarView;
class FilterPanel;
class ListView;
class ViewPopupMenu;
struct AlertPreset;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolButton;
class TDM;
class TFsetup;
class TGomb;

// The main window: a shell that builds the top bar, the view pages and the
// filter panel, runs the start sequence, lives in the tray and closes by the
// closing rules. The views and commands live in their own classes.
class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    TForm1(TDM& dm, QString programFolder, QWidget* parent = nullptr);
    ~TForm1() override;

    // Start step 2: opens the diary and the settings cursor. Raises when the
    // diary cannot be used; the program then ends.
    void openDatabases();
    // Start steps 3 to 20; a failing step shows its message and stops the sequence.
    void runStartSequence();
    // Shows the window, or only the tray icon when started hidden; nothing
    // when the start ended for the download of a new version.
    void showAtStart(bool hidden);

    void ApplyLanguage(bool atStart, int lcid);
    void ApplyHintSetting();
    void ApplyAutorun(bool on);
    void SetMainTitle();
    void UpdateClock();
    void RefreshCurrentView();
    void UpdateToolbarState();

    // Reads the earliest pending alert again; every change of a to-do's
    // dates, alert, completion or existence calls it.
    void RefreshNextAlert();
    [[nodiscard]] DateTimeValue nextAlertMoment() const { return m_alerts.nextAlertMoment(); }
    // Marks the to-do done or not done again and selects the resulting row.
    void ToggleTodoDone(qint64 id);
    // The wizard that New and Modify open; set once at start.
    void setWizard(TFtodo_varazslo* wizard);
    // New: the general to-do wizard (the presets come from PMuj).
    void SBujClick();
    void openNew(WizardPreset preset);
    void SBmodositClick();
    // Opens the wizard on the to-do, unless it is a logged program run.
    void ModifyTodoById(qint64 id);
    // Delete: the list's current to-do, after the question.
    void SBtorolClick();
    // "minden teendő törlése": every to-do the list shows, after the question.
    void mindegyiktrlse1Click();
    // "Beállítások": the settings dialog, then what its settings change at once.
    void SBsetupClick();
    // "Nyomtatás": the list report, or the day or week grid, in the print preview.
    void SBprintClick();
    // The steps after the settings dialog stored its settings.
    void ApplySavedSettings();
    // The alert window's side of a due to-do; set by the window that shows it.
    void setAlertHandler(std::function<void(qint64 id)> handler)
    {
        m_alerts.showAlert = std::move(handler);
    }
    // The one window for several alerts due at once.
    void setMissedAlertsHandler(std::function<void(const QVector<qint64>&)> handler)
    {
        m_alerts.showMissedAlerts = std::move(handler);
    }
    // Closes the alert window unanswered, so that the alerts due together
    // after a wake-up are listed in one window.
    void setAlertWithdrawal(std::function<void()> withdraw)
    {
        m_alerts.withdrawAlert = std::move(withdraw);
    }
    // The computer woke up or the clock jumped.
    void noticeClockJump() { m_alerts.noticeClockJump(); }

    // The alert window is shown or hidden: while it is shown the tray icon
    // neither restores the window nor offers its menu.
    void setAlertWindowVisible(bool visible);
    // After a change elsewhere: moves the list's current row to the to-do.
    void selectInList(qint64 id);

    void hideToTray();
    void restoreFromTray();
    [[nodiscard]] bool isHiddenInTray() const { return m_hiddenInTray; }

    // A later start's command-line text.
    void receiveHandOff(const QString& text);
    // A zirpa: link's to-do: checked, imported once, and the outcome shown.
    void uri1UriCall(const ParsedLink& link);
    // A later start's request (an iCalendar export or import): carried out,
    // after a long transaction when it writes, and answered through reply.
    void receiveRequest(const QStringList& arguments,
                        const std::function<void(const HandOffReply&)>& reply);
    // Another program's window started or closed: logged as a done to-do.
    void SajatAppMon1AppChange(const QString& uzenet, const QString& title, qint64 ablakid);
    // The application log on when setting applog is and the desktop allows it.
    void ApplyApplicationLog();
    // The desktop session ends (commit request, SIGTERM): the diary is flushed and
    // closed, and closing is never refused from then on.
    void endSession();

    // Controls, named as the program's texts and tests know them.
    TGomb* SBuj = nullptr;
    QToolButton* SBujArrow = nullptr;
    TGomb* SBmodosit = nullptr;
    TGomb* SBtorol = nullptr;
    TGomb* SBprint = nullptr;
    TGomb* SBsetup = nullptr;
    QToolButton* JvCaptionButton1 = nullptr; // the help button
    QLabel* Lnow = nullptr;
    QTabWidget* PCnezet = nullptr;
    ListView* listView = nullptr;
    QWidget* TSnapi = nullptr;
    QWidget* TSheti = nullptr;
    CalendarView* calendarView = nullptr;
    ViewPopupMenu* PMnapi = nullptr;
    TFsetup* Fsetup = nullptr;
    FilterPanel* filterPanel = nullptr;
    QSplitter* JvSplitter1 = nullptr;
    QSystemTrayIcon* JvTrayIcon1 = nullptr;
    QMenu* PMtray = nullptr;
    QMenu* PMtorles = nullptr;
    QMenu* PMuj = nullptr;
    QAction* mindegyiktrlse1 = nullptr;
    QAction* Megjelents1 = nullptr;
    QAction* jteend1 = nullptr;
    QAction* aktulisdtumsidbell1 = nullptr;
    QAction* trayExportCalendarFile = nullptr; // every to-do
    QAction* trayImportCalendarFile = nullptr;
    QAction* Sg1 = nullptr;
    QAction* Kilps1 = nullptr;
    QTimer* TIMido = nullptr;
    QTimer* Timer1 = nullptr;

    TFrissit Frissit1;
    Turi uri1;
    TSajatAppMon SajatAppMon1;

    // A splitter request for the filter panel's width: 100 pixels or less
    // collapses it to 8, anything more opens it fully.
    [[nodiscard]] static int filterPanelWidthFor(int requested, int openWidth);

signals:
    // The main window closed for good: the program ends.
    void programEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void buildTopBar(QWidget* bar);
    void buildTray();
    void buildShortcuts();
    void retranslate();
    void Frissit1NeedChangeDB(int verRegi, int verUj, bool& kellRepair);
    void TIMidoTimer();
    void Timer1Timer();
    void JvSplitter1Moved();
    void closeDatabase() noexcept;
    [[nodiscard]] bool listPageActive() const;
    // The category filter read again, keeping the chosen category.
    void refillCategoryFilter();
    // The listed to-dos (or all of them) to an iCalendar file; a file into the diary.
    void exportCalendarFile(bool listedOnly);
    void importCalendarFile();
    // After an iCalendar import: the next alert, the category filter, the view.
    void afterImport();
    // The update check of the start: true when the program ends for a download.
    bool checkForUpdate();
    // The active page changed: the filter groups, the grid's page, the buttons
    // and the view follow it.
    void viewSwitched(int page);
    // The calendar pages' double click and Enter: modify the selected
    // appointment's to-do, or a new one at the selected cells.
    void calendarActivated();
    // PMnapi for the list's current row or the grid's selected appointment.
    void showViewMenu(const QPoint& globalPosition);
    // "Legyen elintézve" and "Mégse legyen elintézve".
    void markDoneFromMenu(bool done);
    void editTextFromMenu();
    // Stores a first alert on the current to-do (SetAlertPreset of the menu).
    void setAlertPreset(const AlertPreset& preset);
    void switchAlertOffFromMenu();
    // The to-do the menu and the commands act on: the list's current row or
    // the selected appointment's; -1 for none.
    [[nodiscard]] qint64 currentTodoId() const;

    TDM& m_dm;
    QString m_programFolder;
    AlertDispatcher m_alerts;
    TFtodo_varazslo* m_wizard = nullptr;
    bool m_hiddenInTray = false;
    // The session is ending: closing ends the program without a question.
    bool closingForced = false;
    // The day the clock last showed, to notice midnight.
    DateTimeValue lastSeenDate = 0;
    // Whether the alert window is showing; closing then restores instead.
    bool alertWindowVisible = false;
    bool m_alertTimerWasActive = false;
    // A link's import is showing its box: the tray stays quiet meanwhile.
    bool m_importing = false;
    bool m_endedForDownload = false;
    bool m_databaseClosed = false;
};
