/*
 * Shows the to-dos of one day or seven days in a scheduler grid and writes the user's changes in
 * the grid back to the diary. ShowDayWeekGrid picks the dates, and LoadAppointments fills the grid
 * from the diary with options taken from the filter panel and the settings. Grid signals then lead
 * to UpdateApptDetails and UpdateGridSummary, and drops, text edits and typed quick entries reach
 * postAppointment or DeleteTodo through writeBack. writeBack refuses while m_apptEventsEnabled is
 * down, as it is during a load, and on a failed write it shows the error and reloads.
 * m_quickEntryTodo links a to-do created by typing to the text edit that names it.
 */
#include "views/CalendarView.h"

#include "common/Clock.h"
#include "common/FieldValues.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "common/ui/MessageBoxes.h"
#include "model/GridWriteBack.h"
#include "model/Holidays.h"
#include "model/TodoCommands.h"
#include "storage/Query.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "views/DetailStatusBar.h"
#include "views/FilterPanel.h"
#include "views/SchedulerGrid.h"

#include <QCalendarWidget>
#include <QFrame>
#include <cmath>
#include <QVBoxLayout>

namespace {

// Clears a flag for the length of a scope, also when the scope raises.
class FlagDown
{
public:
    // The destructor sets the flag back to true, whatever it held before.
    explicit FlagDown(bool& flag) : m_flag(flag) { m_flag = false; }
    ~FlagDown() { m_flag = true; }
    FlagDown(const FlagDown&) = delete;
    FlagDown& operator=(const FlagDown&) = delete;

private:
    bool& m_flag;
};

} // namespace

// Builds the grid above the detail bar and forwards the grid's signals. The grid's granularity
// follows the filter panel from the start and on every change.
CalendarView::CalendarView(TDM& dm, FilterPanel& filters, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_filters(filters)
{
    setObjectName(QStringLiteral("CalendarView"));
    JvTFDays1 = new SchedulerGrid(this);
    JvTFDays1->setGranularity(m_filters.granularityMinutes());
    Pstatus = new DetailStatusBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(JvTFDays1, 1);
    layout->addWidget(Pstatus);

    connect(&m_filters, &FilterPanel::granularityChanged, JvTFDays1,
            &SchedulerGrid::setGranularity);
    connect(JvTFDays1, &SchedulerGrid::granularityChanged, this, [this] {
        UpdateApptDetails();
        emit selectionChanged();
    });
    connect(JvTFDays1, &SchedulerGrid::selectionChanged, this, [this] {
        UpdateApptDetails();
        UpdateGridSummary();
        emit selectionChanged();
    });
    connect(JvTFDays1, &SchedulerGrid::currentCellChanged, this, [this] {
        UpdateApptDetails();
        emit selectionChanged();
    });
    connect(JvTFDays1, &SchedulerGrid::activated, this, &CalendarView::activated);
    connect(JvTFDays1, &SchedulerGrid::deleteRequested, this, &CalendarView::deleteRequested);
    connect(JvTFDays1, &SchedulerGrid::appointmentDropped, this, &CalendarView::appointmentDropped);
    connect(JvTFDays1, &SchedulerGrid::textEditFinished, this, &CalendarView::textEditFinished);
    connect(JvTFDays1, &SchedulerGrid::quickEntryTyped, this, &CalendarView::quickEntryTyped);
    JvTFDays1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid reports the point in its viewport's coordinates, so it is mapped from there to the
    // screen.
    connect(JvTFDays1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        emit contextMenuRequested(JvTFDays1->viewport()->mapToGlobal(at));
    });
    retranslate();
}

AppointmentOptions CalendarView::loadOptions() const
{
    AppointmentOptions options;
    options.filter = m_filters.currentFilter();
    options.showAnytime = ReadBool(m_dm, SettingKey::mutat_barmikor);
    // Bells always show in the day view; in the week view they show only when mutat_alert_heti is
    // on. A setting that cannot be read raises.
    options.showBells = !m_weekView || ReadBool(m_dm, SettingKey::mutat_alert_heti);
    return options;
}

void CalendarView::ShowDayWeekGrid(bool weekView)
{
    m_weekView = weekView;
    JvTFDays1->clearAppointments();
    QDate first = m_filters.DTP->selectedDate();
    // Without a date picked in the filter the grid starts today; e.g. a week view from a picked
    // date d shows d to d+6.
    if (!first.isValid())
        first = dtv::toDate(Today());
    const int days = weekView ? 7 : 1;
    QVector<QDate> columns;
    for (int i = 0; i < days; ++i)
        columns.append(first.addDays(i));
    JvTFDays1->setHolidays(HolidaysInForce(m_dm)); // setting unnepnapok may have changed
    JvTFDays1->setColumns(columns);
    LoadAppointments(columns.first(), columns.last());
}

void CalendarView::LoadAppointments(QDate fromDate, QDate toDate)
{
    // Grid signals sent during setAppointments find writes and quick entries refused until this
    // scope ends.
    const FlagDown loading(m_apptEventsEnabled);
    const AppointmentOptions options = loadOptions();
    m_showBells = options.showBells;
    // The rebuilt grid no longer holds a quick entry that is being named.
    m_quickEntryTodo = -1;
    JvTFDays1->setAppointments(::LoadAppointments(m_dm, fromDate, toDate, options));
    UpdateApptDetails();
    UpdateGridSummary();
}

void CalendarView::ApplyWorkingHours()
{
    JvTFDays1->setWorkingHours(WithWorkingHourSettings(JvTFDays1->workingHours(),
                                                       ReadInt(m_dm, SettingKey::munkaido_start),
                                                       ReadInt(m_dm, SettingKey::munkaido_end)));
}

void CalendarView::UpdateGridSummary()
{
    // With the summary panel hidden, no totals are computed and the panel is cleared.
    if (m_filters.Pstatus_o->isHidden()) {
        m_filters.clearSummary();
        return;
    }
    const AppointmentTotals totals = TotalsOf(JvTFDays1->appointments());
    m_filters.showSummary(totals.count, int(std::clamp<qint64>(totals.minutes, INT_MIN, INT_MAX)));
}

void CalendarView::UpdateApptDetails()
{
    if (Pstatus->isHidden())
        return;
    if (const Appointment* selected = JvTFDays1->selectedAppointmentData())
        Pstatus->showTexts(AppointmentDetailTexts(*selected));
    else
        Pstatus->clearTexts();
}

qint64 CalendarView::selectedTodoId() const
{
    const Appointment* selected = JvTFDays1->selectedAppointmentData();
    // -1 when nothing is selected.
    return selected ? selected->todoId : -1;
}

// Selects the first grid entry of that to-do; false when the grid shows none.
bool CalendarView::selectTodo(qint64 id)
{
    const QVector<Appointment>& appointments = JvTFDays1->appointments();
    for (int i = 0; i < appointments.size(); ++i) {
        if (appointments[i].todoId == id) {
            JvTFDays1->selectAppointment(i);
            return true;
        }
    }
    return false;
}

std::optional<PresetMoment> CalendarView::presetMomentForNew() const
{
    if (!JvTFDays1->hasCurrentCell())
        return std::nullopt;
    return JvTFDays1->selectedCellsMoment();
}

void CalendarView::setStatusBarVisible(bool visible)
{
    Pstatus->setVisible(visible);
    UpdateApptDetails();
}

void CalendarView::retranslate()
{
    Pstatus->retranslate();
    JvTFDays1->viewport()->update(); // titles and tips follow the language
}

const Appointment* CalendarView::selectedAppointment() const
{
    return JvTFDays1->selectedAppointmentData();
}

void CalendarView::finishTextEdit()
{
    JvTFDays1->finishTextEdit();
}

bool CalendarView::editSelectedText()
{
    return JvTFDays1->beginTextEdit(JvTFDays1->selectedAppointment());
}

// While a load runs, this writes nothing and returns false, so callers leave the grid alone. On an
// error the user sees it and the grid is rebuilt from the diary, so the grid does not keep showing
// a change that was not stored.
bool CalendarView::writeBack(const std::function<void()>& write)
{
    if (!m_apptEventsEnabled)
        return false;
    try {
        write();
    } catch (const ZirpaError& error) {
        ShowErrorBox(error.message());
        // What is shown comes from the diary again; a diary that cannot even be
        // read shows nothing rather than what was not stored.
        try {
            reload();
        } catch (const ZirpaError&) {
            JvTFDays1->clearAppointments();
        }
        return false;
    }
    emit diaryChanged();
    return true;
}

void CalendarView::reload()
{
    ShowDayWeekGrid(m_weekView);
}

// Stores a changed appointment and, only when that succeeds, puts it into the grid at index.
void CalendarView::postAppointment(int index, Appointment changed)
{
    AppointmentPost post;
    post.todoId = changed.todoId;
    post.description = changed.description;
    post.start = changed.start;
    post.end = changed.end;
    // Of the bar colour, only whether it is red is stored.
    post.redBar = changed.barColor == kAppointmentRed;
    post.categoryData = changed.categoryData;
    post.alarmEnabled = changed.alarmEnabled;
    post.done = changed.done;
    const bool stored = writeBack([&] {
        changed.todoId = PostAppointment(m_dm, post);
        changed.keyIsTodoId = true;
        // start and end count in days, so their difference times 1440 gives minutes: 0.0625 days
        // gives 90; an end before the start gives 0.
        changed.durationMinutes = int(std::llround(std::max(0.0, changed.end - changed.start) * 1440));
        // The bell shows only for an active alarm, and only in a view that shows bells.
        changed.bellShown = changed.alarmEnabled && m_showBells;
    });
    if (!stored)
        return;
    JvTFDays1->updateAppointment(index, changed);
    UpdateApptDetails();
    UpdateGridSummary();
}

void CalendarView::appointmentDropped(int index, DateTimeValue start, DateTimeValue end)
{
    const QVector<Appointment>& appointments = JvTFDays1->appointments();
    if (index < 0 || index >= appointments.size())
        return;
    // A move of an entry that cannot be edited is refused with a warning; an index outside the
    // grid's list is ignored.
    if (!appointments[index].editable) {
        // The grid kept it where it was.
        ShowWarningBox(ConstText(u"SXZirpaTodoNotEditable"));
        UpdateApptDetails();
        UpdateGridSummary();
        return;
    }
    Appointment moved = appointments[index];
    moved.start = start;
    moved.end = end;
    postAppointment(index, moved);
}

void CalendarView::textEditFinished(int index, const QString& text, bool kept)
{
    const QVector<Appointment>& appointments = JvTFDays1->appointments();
    if (index < 0 || index >= appointments.size())
        return;
    Appointment edited = appointments[index];
    // This marks a text edit on the entry quickEntryTyped just created; the marker is used up
    // either way.
    const bool quickEntry = m_quickEntryTodo >= 0 && edited.todoId == m_quickEntryTodo;
    if (quickEntry) {
        m_quickEntryTodo = -1;
        // A quick entry left without a name leaves no nameless to-do behind.
        if (!kept || text.trimmed().isEmpty()) {
            // The to-do is already stored, so a cancelled or blank name deletes it again and drops
            // it from the grid.
            if (writeBack([&] { DeleteTodo(m_dm, edited.todoId); })) {
                JvTFDays1->removeAppointment(index);
                UpdateApptDetails();
                UpdateGridSummary();
            }
            return;
        }
    }
    // A cancelled edit or unchanged text writes nothing; a named quick entry differs from its
    // empty description and is posted.
    if (!kept || text == edited.description)
        return;
    edited.description = text;
    postAppointment(index, edited);
}

void CalendarView::quickEntryTyped(const QString& text)
{
    // Ignored during a load, without a current cell, or when the check m_quickEntryAllowed, if one
    // is set, says no.
    if (!m_apptEventsEnabled || !JvTFDays1->hasCurrentCell() ||
        (m_quickEntryAllowed && !m_quickEntryAllowed()))
        return;
    const PresetMoment moment = JvTFDays1->selectedCellsMoment();
    Appointment entry;
    entry.editable = true;
    entry.start = moment.start;
    // The cell span in minutes becomes days: 30 minutes puts the end 30/1440, about 0.0208 days,
    // after the start.
    entry.end = moment.start + moment.durationMinutes / 1440.0;
    entry.createdAt = Now();
    // Filed under the category picked in the filter, when one is.
    const qint64 category = m_filters.currentFilter().categoryId;
    AppointmentPost post;
    post.start = entry.start;
    post.end = entry.end;
    const bool stored = writeBack([&] {
        // A category with an id of 0 or more lends its name and picture; only an id above 0 is
        // stored as the to-do's category.
        if (category >= 0) {
            Query q(m_dm.DB);
            q.setSql(QStringLiteral("SELECT nev, kep FROM kategoria WHERE id=:id"));
            q.setParam(QStringLiteral("id"), category);
            q.open();
            if (!q.eof()) {
                entry.categoryName = q.value(QStringLiteral("nev")).toString();
                entry.picture = IntOr(q.value(QStringLiteral("kep")), -1);
                if (category > 0)
                    entry.categoryData = category;
            }
        }
        post.categoryData = entry.categoryData;
        // The category look-up runs inside writeBack, so its errors are shown and reloaded like
        // the write's own.
        entry.todoId = PostAppointment(m_dm, post);
    });
    if (!stored)
        return;
    entry.keyIsTodoId = true;
    entry.durationMinutes = moment.durationMinutes;
    // Kept so that textEditFinished can delete the to-do if it is left without a name.
    m_quickEntryTodo = entry.todoId;
    const int index = JvTFDays1->addAppointment(entry);
    UpdateGridSummary();
    JvTFDays1->beginTextEdit(index, text);
}

void CalendarView::switchSelectedAlertOff()
{
    const int index = JvTFDays1->selectedAppointment();
    const Appointment* selected = JvTFDays1->selectedAppointmentData();
    if (!selected)
        return;
    Appointment changed = *selected;
    changed.alarmEnabled = false;
    // postAppointment also hides the bell, since bellShown follows alarmEnabled.
    postAppointment(index, changed);
}

void CalendarView::showAlertOn(qint64 todoId)
{
    // A copy, since updateAppointment changes the grid's own list during the loop. Only the
    // display changes here: each entry of that to-do that is not done gets its alarm on, and its
    // bell where the view shows bells.
    const QVector<Appointment> appointments = JvTFDays1->appointments();
    for (int i = 0; i < appointments.size(); ++i) {
        if (appointments[i].todoId != todoId || appointments[i].done)
            continue;
        Appointment changed = appointments[i];
        changed.alarmEnabled = true;
        changed.bellShown = m_showBells;
        JvTFDays1->updateAppointment(i, changed);
    }
    UpdateApptDetails();
}
