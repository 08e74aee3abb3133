/*
 * Shows the filtered to-dos as a read-only, single-selection table with a details bar under it,
 * and turns clicks, double-clicks and menu requests into signals that carry the row's id.
 * BuildListQuery reads the filter panel's state, reloads the model, keeps the current row when it
 * is still listed and fills the filter panel's summary bar. The two resizable columns get computed
 * widths unless a user set them by hand. Those hand-set widths are loaded once from beside the
 * database file and written back half a second after resizing stops, or on destruction. An event
 * filter on the grid's viewport tracks double-clicks, so that the second click does not toggle the
 * done cell again.
 */
#include "views/ListView.h"

#include "views/DetailStatusBar.h"

#include "common/Clock.h"
#include "common/DateFormat.h"
#include "common/FieldValues.h"
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "storage/Database.h"
#include "model/WhenText.h"
#include "views/ColumnWidthStore.h"
#include "views/FilterPanel.h"
#include "views/TodoListDelegate.h"
#include "views/TodoListModel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

// The when column's entry is its narrowest width; the language may need more.
constexpr int kColumnWidths[] = {20, 20, 150, 12, 20, 260, 100, 20};

// The columns a user may widen or narrow, by the name their width is kept under.
struct ResizableColumn
{
    int column;
    const char* name;
};
// Only these columns get the Interactive resize mode in setupGrid. All the others stay Fixed,
// except the description, which stretches.
constexpr ResizableColumn kResizableColumns[] = {
    {TodoListModel::ColWhen, "mikor"},
    {TodoListModel::ColClerk, "ugyintezo"},
};

} // namespace

// The model and delegate must exist before setupGrid attaches them to the grid. retranslate runs
// last because it reads Pstatus and applies the column widths, and both need the widgets built
// above.
ListView::ListView(Database& database, FilterPanel& filters, QWidget* parent)
    : QWidget(parent), m_db(database), m_filters(filters)
{
    setObjectName(QStringLiteral("TSlista"));
    m_model = new TodoListModel(m_db, this);
    m_delegate = new TodoListDelegate(this);
    setupGrid();

    Pstatus = new DetailStatusBar(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // Stretch factor 1 gives the grid all the spare height, while the details bar keeps its own
    // size.
    layout->addWidget(DBG, 1);
    layout->addWidget(Pstatus);
    retranslate();
}

void ListView::setupGrid()
{
    DBG = new QTableView(this);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->setModel(m_model);
    DBG->setItemDelegate(m_delegate);
    DBG->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBG->setSelectionMode(QAbstractItemView::SingleSelection);
    DBG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBG->setAlternatingRowColors(true);
    DBG->setWordWrap(false);
    DBG->setTextElideMode(Qt::ElideRight);
    DBG->setSortingEnabled(false);
    // The right button makes the row under it current, then asks for the menu.
    DBG->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBG, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right click on empty space leaves the current row as it is but still asks for the
        // menu, at the point mapped from viewport to global coordinates.
        const QModelIndex index = DBG->indexAt(at);
        if (index.isValid())
            DBG->setCurrentIndex(index);
        emit contextMenuRequested(DBG->viewport()->mapToGlobal(at));
    });
    DBG->setShowGrid(true);
    DBG->verticalHeader()->hide();
    DBG->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBG->verticalHeader()->setDefaultSectionSize(24);
    QFont cellFont = DBG->font();
    cellFont.setPointSize(10);
    DBG->setFont(cellFont);
    QFont titleFont = DBG->horizontalHeader()->font();
    titleFont.setPointSize(8);
    DBG->horizontalHeader()->setFont(titleFont);
    DBG->horizontalHeader()->setHighlightSections(false);
    // kColumnWidths is indexed by column, so it must hold at least ColumnCount entries. Every
    // column starts Fixed, and the next two steps loosen some of them.
    for (int c = 0; c < TodoListModel::ColumnCount; ++c) {
        DBG->setColumnWidth(c, kColumnWidths[c]);
        DBG->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    }
    for (const ResizableColumn& c : kResizableColumns)
        DBG->horizontalHeader()->setSectionResizeMode(c.column, QHeaderView::Interactive);
    // The description takes all the width the others leave.
    DBG->horizontalHeader()->setSectionResizeMode(TodoListModel::ColDescription,
                                                  QHeaderView::Stretch);
    // The timer is single-shot and restarted on every resize, so saveUserWidths runs once, 500 ms
    // after the last resize.
    m_widthSaver = new QTimer(this);
    m_widthSaver->setSingleShot(true);
    m_widthSaver->setInterval(500);
    connect(m_widthSaver, &QTimer::timeout, this, &ListView::saveUserWidths);
    // sectionResized also fires for widths set in code. rememberUserWidth tells those apart
    // through m_applyingWidths.
    connect(DBG->horizontalHeader(), &QHeaderView::sectionResized, this,
            &ListView::rememberUserWidth);
    DBG->viewport()->installEventFilter(this);
    DBG->setStyleSheet(QStringLiteral("QTableView { background: rgb(234,235,255); "
                                      "alternate-background-color: rgb(242,242,255); }"));

    // The details bar is refreshed before outside listeners hear of the new row, so they see it up
    // to date.
    connect(DBG->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        DSDataChange();
        emit currentRowChanged();
    });
    connect(DBG, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (m_inDoubleClick)
            return; // the second click of a double-click toggles nothing more
        if (index.column() == TodoListModel::ColDone)
            emit doneCellClicked(m_model->idAt(index.row()));
    });
    // On the done column the first click has already toggled the item, so a double-click there
    // opens nothing.
    connect(DBG, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != TodoListModel::ColDone)
            emit rowDoubleClicked(m_model->idAt(index.row()));
    });
}

bool ListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBG->viewport()) {
        // A double-click arrives as press, release, double-click, release:
        // the first click has done its work, the rest belongs to it.
        if (event->type() == QEvent::MouseButtonPress)
            m_inDoubleClick = false;
        else if (event->type() == QEvent::MouseButtonDblClick)
            m_inDoubleClick = true;
    }
    // The filter only watches events; it never consumes one.
    return QWidget::eventFilter(watched, event);
}

// Measures every text WidestWhenText offers in the grid's font, then adds the delegate's margins
// and 2 px. For example, a widest text of 70 px with 8 px of margins gives 80. The result is never
// below the column's entry in kColumnWidths.
int ListView::whenColumnMinimumWidth() const
{
    const QFontMetrics metrics(DBG->font());
    const int widest = WidestWhenText(
        [&metrics](const QString& text) { return metrics.horizontalAdvance(text); });
    return std::max(kColumnWidths[TodoListModel::ColWhen],
                    widest + TodoListDelegate::textMargins(DBG) + 2);
}

// The store sits in the directory of the database file, under the key "TForm1.DBG". Without a
// database file name there is no place to keep widths, so the result is nullopt.
std::optional<ColumnWidthStore> ListView::widthStore() const
{
    if (m_db.fileName().isEmpty())
        return std::nullopt; // no diary yet: nothing to remember them beside
    return ColumnWidthStore(QFileInfo(m_db.fileName()).absolutePath(), QStringLiteral("TForm1.DBG"));
}

void ListView::applyColumnWidths()
{
    // Loading is tried on each call until a database file exists, and then happens only once.
    // Later changes live in m_userWidths.
    if (!m_widthsLoaded) {
        if (const auto store = widthStore()) {
            m_userWidths = store->load();
            m_widthsLoaded = true;
        }
    }
    // The flag brackets the setColumnWidth calls, so that rememberUserWidth does not record these
    // computed widths as hand-set ones.
    m_applyingWidths = true;
    for (const ResizableColumn& c : kResizableColumns) {
        const QString name = QString::fromLatin1(c.name);
        int width = c.column == TodoListModel::ColWhen ? whenColumnMinimumWidth()
                                                        : kColumnWidths[c.column];
        // A width the user set wins over the computed one. With no "mikor" entry stored, the when
        // column gets whenColumnMinimumWidth.
        width = m_userWidths.value(name, width);
        DBG->setColumnWidth(c.column, width);
    }
    m_applyingWidths = false;
}

// Records only columns listed in kResizableColumns, keyed by their name, and marks them unsaved. A
// resize of any other column is ignored.
void ListView::rememberUserWidth(int column, int, int width)
{
    if (m_applyingWidths)
        return;
    for (const ResizableColumn& c : kResizableColumns) {
        if (c.column != column)
            continue;
        const QString name = QString::fromLatin1(c.name);
        m_userWidths.insert(name, width);
        m_unsavedWidths.insert(name);
        // A drag resizes the column many times a second: the file is written
        // once it has stopped.
        m_widthSaver->start();
    }
}

void ListView::saveUserWidths()
{
    // Stopping the timer keeps a pending timeout from writing the same widths again. Without a
    // store the unsaved names are still cleared, so those widths are never written.
    m_widthSaver->stop();
    if (const auto store = widthStore()) {
        for (const QString& name : std::as_const(m_unsavedWidths))
            store->save(name, m_userWidths.value(name));
    }
    m_unsavedWidths.clear();
}

ListView::~ListView()
{
    // Flushes widths whose timer had not yet fired.
    if (!m_unsavedWidths.isEmpty())
        saveUserWidths();
}

void ListView::BuildListQuery()
{
    // The id is read before setQuery, because reloading the model loses the current index.
    const qint64 keep = currentId();
    const ListFilter filter = m_filters.currentFilter();
    m_query = BuildListQueryText(filter, Today());
    m_model->setWhenFilter(filter.when);
    m_model->setQuery(m_query);
    // With no previous row, or when that row is no longer listed, the first row becomes current,
    // if there is one.
    if (keep < 0 || !selectId(keep)) {
        if (m_model->rowCount() > 0)
            DBG->setCurrentIndex(m_model->index(0, TodoListModel::ColWhen));
    }
    // Called explicitly because the current index may stay the same while the row's data has
    // changed in the reload.
    DSDataChange();

    // With the summary bar hidden, its old text is cleared instead of being refreshed.
    if (m_filters.Pstatus_o->isHidden()) {
        m_filters.clearSummary();
        return;
    }
    // The count and the lengths came with the ids: no second pass over the rows.
    const qint64 minutes = std::clamp<qint64>(
        m_model->listedMinutes(), std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    // The total minutes are clamped to the int range first, so a sum above 2147483647 shows as
    // 2147483647.
    m_filters.showSummary(m_model->rowCount(), int(minutes));
}

const TodoListModel::ListedTodo* ListView::currentListed() const
{
    const QModelIndex current = DBG->currentIndex();
    // The copy is kept in a mutable member, so the returned pointer stays valid until the next
    // call replaces it.
    m_currentListed = current.isValid() ? m_model->listedAt(current.row()) : std::nullopt;
    return m_currentListed ? &*m_currentListed : nullptr;
}

int ListView::rowCount() const
{
    return m_model->rowCount();
}

qint64 ListView::currentId() const
{
    const QModelIndex current = DBG->currentIndex();
    // Returns -1 when there is no current row.
    return current.isValid() ? m_model->idAt(current.row()) : -1;
}

bool ListView::selectId(qint64 id)
{
    // An id that is not listed returns false and leaves the current row alone.
    const int row = m_model->rowOfId(id);
    if (row < 0)
        return false;
    DBG->setCurrentIndex(m_model->index(row, TodoListModel::ColWhen));
    DBG->scrollTo(DBG->currentIndex());
    return true;
}

void ListView::moveCurrentRow(int delta)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const QModelIndex current = DBG->currentIndex();
    // The target row is clamped to the list. With 5 rows, row 3 and delta +10 give row 4. With no
    // current row the move counts from row 0, so a delta of -1 gives row 0.
    const int row = std::clamp((current.isValid() ? current.row() : 0) + delta, 0, rows - 1);
    DBG->setCurrentIndex(
        m_model->index(row, current.isValid() ? current.column() : TodoListModel::ColWhen));
}

void ListView::DSDataChange()
{
    // Skipped while the bar is hidden. setStatusBarsVisible calls it again when the bar is shown.
    if (Pstatus->isHidden())
        return;
    const QModelIndex current = DBG->currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    const std::optional<TodoListModel::ListedTodo> listed =
        row >= 0 ? m_model->listedAt(row) : std::nullopt;
    if (!listed) {
        // With no current row the bar shows empty texts and a zero duration.
        Pstatus->showTexts(DetailTexts(std::nullopt, std::nullopt, QString(), 0));
        return;
    }
    Pstatus->showTexts(DetailTexts(listed->todo.letrehozva, listed->todo.elintezve,
                                   listed->categoryName, listed->todo.duration.value_or(0)));
}

void ListView::setStatusBarsVisible(bool visible)
{
    Pstatus->setVisible(visible);
    m_filters.Pstatus_o->setVisible(visible);
    // Needed because updates were skipped while the bar was hidden.
    DSDataChange();
}

void ListView::retranslate()
{
    Pstatus->retranslate();
    m_model->retranslate();
    // Widths come after the model's retranslation, because the when column's minimum depends on
    // the texts of the current language.
    applyColumnWidths();
    DSDataChange();
}
