#include "views/CalendarView.h"

#include "common/Clock.h"
#include "common/Languages.h"
#include "storage/Settings.h"
#include "storage/TDM.h"
#include "views/DetailStatusBar.h"
#include "views/FilterPanel.h"
#include "views/SchedulerGrid.h"

#include <QAction>
#include <QActionGroup>
#include <QCalendarWidget>
#include <QFrame>
#include <QMenu>
#include <QVBoxLayout>

namespace {

QString textOf(const QString& key, const char* hungarian)
{
    return Languages::instance().windowText(QStringLiteral("TForm1"), key,
                                            QString::fromUtf8(hungarian));
}

// The items of the "Beosztás" submenu, top to bottom, and the slider position each sets.
struct GranularityItem
{
    const char* name;
    int minutes;
    int position;
};
constexpr GranularityItem kGranularityItems[] = {{"N60percenknt1", 60, 4},
                                                 {"N30percenknt1", 30, 3},
                                                 {"N15percenknt1", 15, 2},
                                                 {"N10percenknt1", 10, 1},
                                                 {"N5percenknt1", 5, 0}};

// Clears a flag for the length of a scope, also when the scope raises.
class FlagDown
{
public:
    explicit FlagDown(bool& flag) : m_flag(flag) { m_flag = false; }
    ~FlagDown() { m_flag = true; }
    FlagDown(const FlagDown&) = delete;
    FlagDown& operator=(const FlagDown&) = delete;

private:
    bool& m_flag;
};

} // namespace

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
    buildMenu();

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
    retranslate();
}

void CalendarView::buildMenu()
{
    PMnapi = new QMenu(this);
    PMnapi->setObjectName(QStringLiteral("PMnapi"));
    PMnapi->addSeparator()->setObjectName(QStringLiteral("N3"));
    Beoszts1 = PMnapi->addMenu(QString());
    Beoszts1->setObjectName(QStringLiteral("Beoszts1"));
    auto* oneOf = new QActionGroup(Beoszts1); // shown as a choice of one
    for (const GranularityItem& item : kGranularityItems) {
        QAction* action = Beoszts1->addAction(QString());
        action->setObjectName(QLatin1StringView(item.name));
        action->setCheckable(true);
        oneOf->addAction(action);
        connect(action, &QAction::triggered, this,
                [this, position = item.position] { m_filters.setGranularityPosition(position); });
        m_granularityItems.append(action);
    }
    connect(Beoszts1, &QMenu::aboutToShow, this, [this] {
        for (int i = 0; i < m_granularityItems.size(); ++i)
            m_granularityItems[i]->setChecked(kGranularityItems[i].minutes ==
                                              JvTFDays1->granularity());
    });
    JvTFDays1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(JvTFDays1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PMnapi->popup(JvTFDays1->viewport()->mapToGlobal(at));
    });
}

AppointmentOptions CalendarView::loadOptions() const
{
    AppointmentOptions options;
    options.filter = m_filters.currentFilter();
    options.showAnytime = ReadBool(m_dm, SettingKey::mutat_barmikor);
    options.showBells = !m_weekView || ReadBool(m_dm, SettingKey::mutat_alert_heti);
    return options;
}

void CalendarView::ShowDayWeekGrid(bool weekView)
{
    m_weekView = weekView;
    JvTFDays1->clearAppointments();
    QDate first = m_filters.DTP->selectedDate();
    if (!first.isValid())
        first = dtv::toDate(Today());
    const int days = weekView ? 7 : 1;
    QVector<QDate> columns;
    for (int i = 0; i < days; ++i)
        columns.append(first.addDays(i));
    JvTFDays1->setColumns(columns);
    LoadAppointments(columns.first(), columns.last());
}

void CalendarView::LoadAppointments(QDate fromDate, QDate toDate)
{
    const FlagDown loading(m_apptEventsEnabled);
    JvTFDays1->setAppointments(::LoadAppointments(m_dm, fromDate, toDate, loadOptions()));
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
    return selected ? selected->todoId : -1;
}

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
    Beoszts1->setTitle(textOf("Beoszts1.Caption", "Beosztás"));
    for (int i = 0; i < m_granularityItems.size(); ++i) {
        const GranularityItem& item = kGranularityItems[i];
        m_granularityItems[i]->setText(
            textOf(QStringLiteral("%1.Caption").arg(QLatin1StringView(item.name)),
                   QStringLiteral("%1 percenként").arg(item.minutes).toUtf8().constData()));
    }
    JvTFDays1->viewport()->update(); // titles and tips follow the language
}
