/*
 * Lists several due to-dos in one modal dialog and takes one answer per row. showModalFor stores
 * the ids, and FormShow builds a row for each to-do that ReadAlertedTodo still finds. Each row has
 * a done button and a tool button whose menu holds the choices from BuildAlertChoices. An answer,
 * whether given here or through the DesktopNotifier, goes through rowAnswered: it removes the row,
 * closes its notification, calls afterAnswer, and accepts the dialog once no row is left. Hiding
 * the window deletes the remaining rows, so each showing rebuilds them from m_ids.
 */
#include "dialogs/MissedAlertsWindow.h"

#include "common/Clock.h"
#include "common/Languages.h"
#include "common/ProgramPaths.h"
#include "common/ZirpaError.h"
#include "common/ui/Help.h"
#include "common/ui/Pictures.h"
#include "common/ui/TGomb.h"
#include "common/ui/WindowUtil.h"
#include "integration/DesktopNotifier.h"
#include "model/AlertAnswers.h"
#include "model/AlertChoices.h"
#include "storage/Settings.h"
#include "storage/TDM.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QSoundEffect>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kHelpTopic = 270; // the alert window's
const QColor kOrange(255, 165, 74);
constexpr int kWidth = 620;
constexpr int kMostHeight = 560;

// Looks up this window's text by key through Languages, with the Hungarian wording passed
// alongside the key.
QString textOf(const char* key, const char* hungarian)
{
    return Languages::instance().windowText(QStringLiteral("MissedAlertsWindow"),
                                            QLatin1StringView(key), QString::fromUtf8(hungarian));
}

// The mark of a choice that would come after the deadline, as the alert
// window colours such a choice red.
QIcon lateMark()
{
    // Builds a 12 by 12 transparent pixmap holding a red antialiased disc inset by one pixel. A
    // new one is built on every call.
    QPixmap dot(12, 12);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::red);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(dot);
}

// Gives each row's widgets distinct object names; for example, control "Row" with id 42 gives
// "Row_42".
QString rowName(const char* control, qint64 id)
{
    return QStringLiteral("%1_%2").arg(QLatin1StringView(control)).arg(id);
}

} // namespace

MissedAlertsWindow::MissedAlertsWindow(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_dm(dm)
{
    setObjectName(QStringLiteral("MissedAlertsWindow"));
    setModal(true);
    buildLayout();
    retranslate();
    connect(&Languages::instance(), &Languages::languageChanged, this,
            &MissedAlertsWindow::retranslate);
    // The sound is parented to the dialog and goes with it; playSound sets its source again each
    // time.
    m_defaultSound = new QSoundEffect(this);
}

MissedAlertsWindow::~MissedAlertsWindow() = default;

void MissedAlertsWindow::buildLayout()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kOrange);
    setPalette(pal);
    setFixedWidth(kWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    Lfejlec = Named(new QLabel(this), QStringLiteral("Lfejlec"));
    QFont bold = Lfejlec->font();
    bold.setBold(true);
    Lfejlec->setFont(bold);
    layout->addWidget(Lfejlec);

    Psorok = Named(new QScrollArea(this), QStringLiteral("Psorok"));
    // A resizable inner widget follows the viewport's width, and with the horizontal bar off, long
    // descriptions wrap instead of scrolling sideways.
    Psorok->setWidgetResizable(true);
    Psorok->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* list = new QWidget(Psorok);
    list->setAutoFillBackground(true);
    QPalette light = list->palette();
    light.setColor(QPalette::Window, QColor(255, 250, 240));
    list->setPalette(light);
    m_rowLayout = new QVBoxLayout(list);
    m_rowLayout->setContentsMargins(4, 4, 4, 4);
    // This stretch stays the layout's last item. addRow inserts each frame at count() - 1, just
    // before it, which keeps the rows packed at the top in the order added.
    m_rowLayout->addStretch(1);
    Psorok->setWidget(list);
    layout->addWidget(Psorok, 1);
}

void MissedAlertsWindow::retranslate()
{
    ApplyLanguageLocale(this);
    setWindowTitle(textOf("MissedAlertsWindow.Caption", "Esedékes figyelmeztetések"));
    Lfejlec->setText(textOf("Lfejlec.Caption", "Egyszerre több teendő figyelmeztetése esedékes:"));
    // When called from the constructor, no row exists yet. On later language changes, the live
    // rows are reached through m_rows.
    for (Row& row : m_rows)
        retranslateRow(row);
}

void MissedAlertsWindow::retranslateRow(Row& row)
{
    row.done->setText(textOf("SBelintezve.Caption", "Már elintézve"));
    row.done->setToolTip(textOf("SBelintezve.Hint", "legyen a teendő elintézett állapotú"));
    row.later->setText(textOf("SBnincsmegelintezve.Caption", "Nincs még elintézve"));
    row.later->setToolTip(
        textOf("SBnincsmegelintezve.Hint", "nincs elintézve még, figyelmeztessen később"));
    // Rewrites the menu actions' texts and red marks in the current language.
    markLateChoices(row.later->menu(), row);
}

void MissedAlertsWindow::showModalFor(const QVector<qint64>& ids)
{
    setTodoIds(ids);
    // Built before the window shows: a list whose to-dos are all gone shows nothing.
    FormShow();
    // If every listed to-do has been deleted, no row was built and exec is skipped, so the call
    // returns at once without showing anything.
    if (m_rows.isEmpty())
        return;
    exec();
}

void MissedAlertsWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (visibilityChanged)
        visibilityChanged(true);
    // After showModalFor the rows already exist, so they are not built a second time here.
    if (m_rows.isEmpty())
        FormShow(); // shown without showModalFor
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Centres the window on the primary screen's full geometry, using the height FormShow
        // fixed.
        move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
    }
    MakeTopmost(this);
    // The sound is played at every showing, whatever path led to it.
    playSound();
}

void MissedAlertsWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // What is left unanswered stays due; the next showing starts afresh.
    clearRows();
    if (visibilityChanged)
        visibilityChanged(false);
}

void MissedAlertsWindow::FormShow()
{
    // Clearing first keeps a repeated FormShow from stacking a second set of rows.
    clearRows();
    for (qint64 id : std::as_const(m_ids))
        addRow(id);
    // As high as the rows need, within the screen.
    const int rowsHeight = m_rowLayout->sizeHint().height();
    // For example, a header of 20 and rows of 300 give 360. Any sum over 560 stops at 560, and the
    // list scrolls inside Psorok.
    setFixedHeight(std::min(kMostHeight, Lfejlec->sizeHint().height() + rowsHeight + 40));
}

void MissedAlertsWindow::clearRows()
{
    for (Row& row : m_rows) {
        // Hiding takes the frame off screen at once. deleteLater frees it only after the current
        // event, because this can run from a slot of a button inside the frame, through accept and
        // hideEvent.
        row.frame->hide();
        row.frame->deleteLater();
    }
    m_rows.clear();
}

void MissedAlertsWindow::addRow(qint64 id)
{
    const AlertedTodo todo = ReadAlertedTodo(m_dm, id);
    // A to-do that is not found gets no row, so the loop in FormShow simply passes over it.
    if (!todo.found)
        return; // deleted since it came due: nothing to answer
    Row row;
    row.id = id;
    row.kind = todo.kind;
    row.deadline = todo.deadline;
    // The frame is a child of the scroll area's inner widget, so deleting it also takes its
    // labels, buttons and menu.
    row.frame = Named(new QFrame(Psorok->widget()), rowName("Row", id));
    row.frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(row.frame);
    grid->setContentsMargins(6, 4, 6, 4);
    auto* when = Named(new QLabel(todo.whenText, row.frame), rowName("Lmikor", id));
    QFont bold = when->font();
    bold.setBold(true);
    when->setFont(bold);
    auto* description = Named(new QLabel(todo.description, row.frame), rowName("Lleiras", id));
    description->setWordWrap(true);
    // Plain text, so a description containing markup characters is shown as typed.
    description->setTextFormat(Qt::PlainText);
    when->setTextFormat(Qt::PlainText);
    row.done =
        new TGomb(rowName("SBelintezve", id), Pictures::button(QStringLiteral("ok")), row.frame);
    row.done->keepAtLeast({110, 30});
    row.later = Named(new QToolButton(row.frame), rowName("SBnincsmegelintezve", id));
    row.later->setIcon(Pictures::button(QStringLiteral("figyelmeztet")));
    row.later->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    row.later->setPopupMode(QToolButton::InstantPopup);
    row.later->setMinimumHeight(30);
    auto* menu = new QMenu(row.later);
    // Each action keeps its choice index in data(), where markLateChoices matches it. The lambda
    // captures only the id and the index: the local Row is copied into m_rows afterwards, and that
    // vector may reallocate.
    for (const AlertChoice& choice : BuildAlertChoices(row.kind, row.deadline, Now())) {
        QAction* action = menu->addAction(choice.text);
        action->setObjectName(QStringLiteral("RG_%1").arg(choice.index));
        action->setData(choice.index);
        connect(action, &QAction::triggered, this,
                [this, id, index = choice.index] { laterChosen(id, index); });
    }
    row.later->setMenu(menu);
    // The red marks follow the clock: they are set again as the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, id, menu] {
        if (const Row* current = rowOf(id))
            markLateChoices(menu, *current);
    });
    connect(row.done, &QPushButton::clicked, this, [this, id] { doneClicked(id); });
    grid->addWidget(when, 0, 0);
    grid->addWidget(description, 1, 0);
    grid->addWidget(row.done, 0, 1, 2, 1, Qt::AlignVCenter);
    grid->addWidget(row.later, 0, 2, 2, 1, Qt::AlignVCenter);
    grid->setColumnStretch(0, 1);
    // Inserting before the trailing stretch puts the new row under the earlier ones.
    m_rowLayout->insertWidget(m_rowLayout->count() - 1, row.frame);
    row.frame->show(); // rows added while the window shows would stay hidden
    // This runs after setMenu, because retranslateRow marks the actions of row.later->menu().
    retranslateRow(row);
    m_rows.append(row);
    if (m_notifier)
        m_notifier->notifyAlert(id, todo.whenText, todo.description);
}

void MissedAlertsWindow::markLateChoices(QMenu* menu, const Row& row)
{
    if (!menu)
        return;
    // The choices are built again from the current time, so a choice that was on time when the row
    // was built can be red now.
    const QVector<AlertChoice> choices = BuildAlertChoices(row.kind, row.deadline, Now());
    const QString lateHint = textOf(
        "Llejar.Hint", "Ebben az időpontban a teendő elintézési határideje már le fog járni!");
    for (QAction* action : menu->actions()) {
        bool late = false;
        for (const AlertChoice& choice : choices) {
            // The action's index is looked up among the fresh choices. An action whose index is
            // not among them keeps its text and loses any mark.
            if (choice.index == action->data().toInt()) {
                late = choice.red;
                action->setText(choice.text); // the language may have changed
            }
        }
        action->setIcon(late ? lateMark() : QIcon());
        action->setToolTip(late ? lateHint : QString());
        // The dynamic "red" property records the same mark on the action itself.
        action->setProperty("red", late);
    }
    menu->setToolTipsVisible(true);
}

void MissedAlertsWindow::doneClicked(qint64 id)
{
    qint64 newId = -1;
    // If storing fails, the row still leaves the list. afterAnswer then gets -1, so no row is
    // selected.
    try {
        newId = AnswerAlertDone(m_dm, id);
    } catch (const ZirpaError&) {
        newId = -1; // as in the alert window: the refresh shows what is stored
    }
    rowAnswered(id, newId);
}

void MissedAlertsWindow::laterChosen(qint64 id, int choiceIndex)
{
    const Row* row = rowOf(id);
    // The row may already be gone, for instance after it was answered in its notification.
    if (!row)
        return;
    try {
        // The row's deadline is read here, before rowAnswered removes the row and invalidates the
        // pointer.
        AnswerAlertLater(m_dm, id, choiceIndex, row->deadline, NowZoned());
    } catch (const ZirpaError&) {
        // Not stored: the to-do stays due and comes again.
    }
    // A postponement passes -1, so afterAnswer selects nothing.
    rowAnswered(id, -1);
}

void MissedAlertsWindow::rowAnswered(qint64 id, qint64 selectId)
{
    // Rows are unique by id, so the loop stops at the first match.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].id != id)
            continue;
        m_rows[i].frame->hide();
        m_rows[i].frame->deleteLater();
        m_rows.remove(i);
        break;
    }
    // The notification is closed even when the answer came from it.
    if (m_notifier)
        m_notifier->closeAlert(id);
    if (afterAnswer)
        afterAnswer(selectId);
    // accept hides the dialog, and hideEvent then clears the now empty list and reports the window
    // as hidden.
    if (m_rows.isEmpty())
        accept();
}

void MissedAlertsWindow::setNotifier(DesktopNotifier* notifier)
{
    // Drops every connection from the old notifier to this window before the new one is wired.
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = notifier;
    if (!m_notifier)
        return;
    connect(m_notifier, &DesktopNotifier::alertCompleted, this,
            &MissedAlertsWindow::answeredInNotification);
    connect(m_notifier, &DesktopNotifier::openRequested, this, &MissedAlertsWindow::bringForward);
}

void MissedAlertsWindow::answeredInNotification(qint64 todoId, qint64 newId)
{
    // The notification did what the row's "Már elintézve" does.
    if (isVisible() && rowOf(todoId))
        rowAnswered(todoId, newId);
}

void MissedAlertsWindow::bringForward(qint64 todoId)
{
    const Row* row = rowOf(todoId);
    if (!isVisible() || !row)
        return;
    raise();
    activateWindow();
    // Scrolls the list so that the requested row's frame is in view.
    Psorok->ensureWidgetVisible(row->frame);
}

QVector<qint64> MissedAlertsWindow::waitingIds() const
{
    QVector<qint64> ids;
    for (const Row& row : m_rows)
        ids.append(row.id);
    return ids;
}

TGomb* MissedAlertsWindow::doneButton(qint64 id) const
{
    const Row* row = rowOf(id);
    return row ? row->done : nullptr;
}

QToolButton* MissedAlertsWindow::laterButton(qint64 id) const
{
    const Row* row = rowOf(id);
    return row ? row->later : nullptr;
}

const MissedAlertsWindow::Row* MissedAlertsWindow::rowOf(qint64 id) const
{
    for (const Row& row : m_rows) {
        if (row.id == id)
            return &row;
    }
    return nullptr;
}

void MissedAlertsWindow::playSound()
{
    // If the setting cannot be read, the sound stays on.
    bool sounds = true;
    try {
        sounds = ReadBool(m_dm, SettingKey::hangok);
    } catch (const ZirpaError&) {
        sounds = true;
    }
    if (!sounds)
        return;
    // One sound for the list: the to-dos' own sounds are for their single alerts.
    m_defaultSound->setSource(QUrl::fromLocalFile(ProgramFolder() + QStringLiteral("alert.wav")));
    m_defaultSound->play();
}

void MissedAlertsWindow::keyPressEvent(QKeyEvent* event)
{
    // F1 opens the help topic. Other keys go to QDialog, where Escape rejects: the window hides,
    // and the unanswered rows stay due.
    if (event->key() == Qt::Key_F1) {
        ShowHelpTopic(kHelpTopic);
        return;
    }
    QDialog::keyPressEvent(event);
}
