#include "views/TodoListModel.h"

#include "common/FieldValues.h"

#include "common/Clock.h"
#include "common/DateFormat.h"
#include "common/Languages.h"
#include "common/TextConstants.h"
#include "common/ZirpaError.h"
#include "storage/Database.h"
#include "storage/Query.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>
#include <cmath>
#include <limits>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Grey used for the text of done rows in every column except the alert column.
const QColor kDoneText(192, 192, 192);
// Background of the "when" cell for DeadlineMark::Overdue.
const QColor kOverdue(255, 0, 0);
// Background of the "when" cell for DeadlineMark::DueSoon; data() also compares colours against it
// to switch that cell's text to black.
const QColor kDueSoon(255, 255, 0);

// KeptRow stores moments as plain doubles, so "no value" becomes NaN; unpacked reverses this.
double packed(const std::optional<DateTimeValue>& moment)
{
    return moment ? *moment : std::numeric_limits<double>::quiet_NaN();
}

// NaN is the only value that maps back to nullopt, since NaN never compares equal and needs
// std::isnan to detect.
std::optional<DateTimeValue> unpacked(double moment)
{
    return std::isnan(moment) ? std::nullopt : std::optional<DateTimeValue>(moment);
}

} // namespace

TodoListModel::TodoListModel(Database& database, QObject* parent)
    : QAbstractTableModel(parent), m_db(database)
{
}

void TodoListModel::setQuery(const ListQueryText& query)
{
    // The ids are read before beginResetModel. If ReadListIds throws, no reset has begun and
    // m_ids, m_minutes and m_blocks keep their old contents.
    ListIds found = ReadListIds(m_db, query);
    // Counted before the reset, because the reset drops every block.
    const int released = keptRowCount();
    beginResetModel();
    m_ids = std::move(found.ids);
    m_minutes = found.minutes;
    // Swapping with an empty map releases the bucket array as well; clear() would keep it.
    std::unordered_map<int, Block>().swap(m_blocks);
    endResetModel();
    // Only a large drop releases memory. With kMaxKeptRows 4096 the threshold is 1024 rows, which
    // is 32 blocks of 32.
    if (released >= kMaxKeptRows / 4)
        giveBackFreedMemory();
}

void TodoListModel::giveBackFreedMemory()
{
#ifdef __GLIBC__
    // The C library keeps the pages of freed rows for later use; after a list
    // paged through they are given back, so a program waiting in the tray
    // holds no more than it did at the start.
    malloc_trim(0);
#endif
}

int TodoListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int TodoListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

qint64 TodoListModel::idAt(int row) const
{
    // Out of range gives -1, the same value KeptRow uses for a deleted row.
    return row >= 0 && row < m_ids.size() ? m_ids[row] : -1;
}

int TodoListModel::rowOfId(qint64 id) const
{
    // Asked a few times per refresh: a search costs less than a map of
    // 100 000 ids built at every refresh.
    const auto it = std::find(m_ids.cbegin(), m_ids.cend(), id);
    // With duplicate ids, the first listed row is returned.
    return it == m_ids.cend() ? -1 : int(it - m_ids.cbegin());
}

int TodoListModel::keptRowCount() const
{
    // A deleted row still counts, because each block vector is sized to its full range of ids.
    int rows = 0;
    for (const auto& [block, kept] : m_blocks)
        rows += int(kept.size());
    return rows;
}

// Each optional field is copied only when set, and its bit is raised in present. A to-do without
// prioritas keeps row.prioritas at 0 with HasPrioritas clear, so listed() gives nullopt back
// rather than 0.
TodoListModel::KeptRow TodoListModel::keep(const TodoRecord& todo, bool done, int picture,
                                           QString categoryName, ListRowTexts texts)
{
    KeptRow row;
    row.id = todo.id;
    const auto setText = [&row](const std::optional<QString>& value, QString& text,
                                KeptRow::Field field) {
        if (value) {
            text = *value;
            row.present |= field;
        }
    };
    const auto setInt = [&row](const std::optional<int>& value, qint32& number,
                               KeptRow::Field field) {
        if (value) {
            number = *value;
            row.present |= field;
        }
    };
    setText(todo.leiras, row.leiras, KeptRow::HasLeiras);
    setText(todo.ugyintezo, row.ugyintezo, KeptRow::HasUgyintezo);
    if (todo.tip)
        setInt(int(*todo.tip), row.tip, KeptRow::HasTip);
    setInt(todo.prioritas, row.prioritas, KeptRow::HasPrioritas);
    setInt(todo.duration, row.duration, KeptRow::HasDuration);
    setInt(todo.rule.ism_tip, row.ismTip, KeptRow::HasIsmTip);
    setInt(todo.alert_tip, row.alertTip, KeptRow::HasAlertTip);
    if (todo.ablakid) {
        row.ablakid = *todo.ablakid;
        row.present |= KeptRow::HasAblakid;
    }
    row.letrehozva = packed(todo.letrehozva);
    row.elintezve = packed(todo.elintezve);
    row.datumTol = packed(todo.datum_tol);
    row.idoTol = packed(todo.ido_tol);
    row.datumIg = packed(todo.datum_ig);
    row.idoIg = packed(todo.ido_ig);
    row.alertNext = packed(todo.alert_next);
    row.done = done;
    // The bell depends only on whether an alert text was made for the row.
    row.bell = !texts.alertNext.isNull();
    row.picture = picture;
    row.categoryName = std::move(categoryName);
    row.mikor = std::move(texts.mikor);
    row.idotartam = std::move(texts.idotartam);
    return row;
}

TodoListModel::ListedTodo TodoListModel::listed(const KeptRow& row)
{
    ListedTodo listed;
    TodoRecord& todo = listed.todo;
    todo.id = row.id;
    const auto optionalInt = [&row](qint32 number, KeptRow::Field field) {
        return row.has(field) ? std::optional<int>(number) : std::nullopt;
    };
    if (row.has(KeptRow::HasLeiras))
        todo.leiras = row.leiras;
    if (row.has(KeptRow::HasUgyintezo))
        todo.ugyintezo = row.ugyintezo;
    if (row.has(KeptRow::HasTip))
        todo.tip = TodoKind(row.tip);
    todo.prioritas = optionalInt(row.prioritas, KeptRow::HasPrioritas);
    todo.duration = optionalInt(row.duration, KeptRow::HasDuration);
    todo.rule.ism_tip = optionalInt(row.ismTip, KeptRow::HasIsmTip);
    todo.alert_tip = optionalInt(row.alertTip, KeptRow::HasAlertTip);
    if (row.has(KeptRow::HasAblakid))
        todo.ablakid = row.ablakid;
    todo.letrehozva = unpacked(row.letrehozva);
    todo.elintezve = unpacked(row.elintezve);
    todo.datum_tol = unpacked(row.datumTol);
    todo.ido_tol = unpacked(row.idoTol);
    todo.datum_ig = unpacked(row.datumIg);
    todo.ido_ig = unpacked(row.idoIg);
    todo.alert_next = unpacked(row.alertNext);
    listed.done = row.done;
    listed.picture = row.picture;
    listed.categoryName = row.categoryName;
    listed.texts.mikor = row.mikor;
    listed.texts.idotartam = row.idotartam;
    // The alert text is filled only for a row with a bell.
    if (row.bell)
        listed.texts.alertNext = row.alertNext;
    return listed;
}

TodoListModel::Block TodoListModel::readBlock(int block) const
{
    // Example: block 3 with 100 ids gives start 96 and end 100, so only 4 rows are read. A block
    // past the end gives an empty vector.
    const int start = block * kBlockRows;
    const int end = std::min<int>(start + kBlockRows, int(m_ids.size()));
    Block rows(size_t(std::max(0, end - start))); // a row left at id -1 was deleted
    QStringList marks;
    // One named parameter per row, :i0 to :i31 at most, bound below to the ids of this slice.
    for (int i = start; i < end; ++i)
        marks << QStringLiteral(":i%1").arg(i - start);
    Query query(m_db);
    query.setSql(ListSelectText() + QStringLiteral(" WHERE todo.id IN (") + marks.join(u',') +
                 u')');
    for (int i = start; i < end; ++i)
        query.setParam(QStringLiteral("i%1").arg(i - start), m_ids[i]);
    try {
        query.open();
        const TodoRecordReader reader(query);
        const auto column = [&query](const char16_t* name) {
            return query.columnIndex(QString::fromUtf16(name));
        };
        const int doneFlag = column(u"elintezveok");
        const int picture = column(u"kep");
        const int categoryName = column(u"kategorianev");
        const int texts[] = {column(u"tip"),      column(u"datum_tol"), column(u"ido_tol"),
                             column(u"datum_ig"), column(u"duration"),  column(u"alert_next")};
        for (; !query.eof(); query.next()) {
            const TodoRecord todo = reader.read();
            // The statement returns rows in its own order, so each one is placed by finding its id
            // inside this slice. A returned id not in the slice is skipped.
            const auto at = std::find(m_ids.cbegin() + start, m_ids.cbegin() + end, todo.id);
            if (at == m_ids.cbegin() + end)
                continue;
            const QVariant done = query.valueAt(doneFlag);
            // The texts read the stored values themselves: an unreadable one
            // leaves its own text empty.
            ListRowTexts rowTexts = CalculateListRow(
                query.valueAt(texts[0]), query.valueAt(texts[1]), query.valueAt(texts[2]),
                query.valueAt(texts[3]), query.valueAt(texts[4]), done, query.valueAt(texts[5]));
            // An unreadable flag counts as done, so a doubtful row is not coloured as urgent.
            rows[size_t(at - m_ids.cbegin() - start)] =
                keep(todo, done.isNull() || done.toBool(), IntOr(query.valueAt(picture), -1),
                     query.valueAt(categoryName).toString(), std::move(rowTexts));
        }
    } catch (const ZirpaError&) {
        // rows that cannot be read show empty until the next refresh; drawing goes on
    }
    // Rows that were not returned, or not reached before an error, keep id -1, and keptRow reports
    // them as missing.
    return rows;
}

void TodoListModel::keepBlock(int block, Block rows) const
{
    // Reached on a miss from a const getter; m_blocks is mutable for this reason.
    m_blocks[block] = std::move(rows);
    // The blocks farthest from the one just read go first: those near it are
    // the ones scrolling shows next.
    while (int(m_blocks.size()) * kBlockRows > kMaxKeptRows) {
        auto farthest = m_blocks.begin();
        for (auto it = m_blocks.begin(); it != m_blocks.end(); ++it) {
            // Only a strictly greater distance replaces the candidate. On a tie, the block met
            // first in the map's unspecified order is evicted.
            if (std::abs(it->first - block) > std::abs(farthest->first - block))
                farthest = it;
        }
        m_blocks.erase(farthest);
    }
}

// The pointer points into m_blocks. Another keptRow call may evict its block, and setQuery and
// retranslate drop all blocks, so it must not be kept past the current use.
const TodoListModel::KeptRow* TodoListModel::keptRow(int row) const
{
    if (row < 0 || row >= m_ids.size())
        return nullptr;
    const int block = row / kBlockRows;
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        keepBlock(block, readBlock(block));
        it = m_blocks.find(block);
    }
    // row % 32 is the row's position inside its block; row 70 lands in block 2 at index 6.
    const KeptRow& kept = it->second[size_t(row % kBlockRows)];
    return kept.id < 0 ? nullptr : &kept;
}

std::optional<TodoListModel::ListedTodo> TodoListModel::listedAt(int row) const
{
    const KeptRow* kept = keptRow(row);
    // The row is copied into a ListedTodo, so the result does not depend on later evictions.
    return kept ? std::optional<ListedTodo>(listed(*kept)) : std::nullopt;
}

QVariant TodoListModel::displayData(const KeptRow& r, int column) const
{
    switch (column) {
    case ColWhen:
        // The text computed when the row was read, not recomputed here.
        return r.mikor;
    case ColDescription:
        return r.leiras;
    case ColClerk:
        return r.ugyintezo;
    default:
        return QString();
    }
}

QVariant TodoListModel::toolTip(const KeptRow& r, int column) const
{
    switch (column) {
    case ColRecur:
        // Any positive ism_tip counts as recurring; 0 or a missing value gives no hint.
        if (r.has(KeptRow::HasIsmTip) && r.ismTip > 0)
            return ConstText(u"SXZirpaRegularlyRecurring");
        break;
    case ColPriority:
        if (r.has(KeptRow::HasPrioritas) && r.prioritas == 5)
            return ConstText(u"SXZirpaVeryImportant");
        break;
    case ColDone:
        // The hint describes what a click will do: undo for a done row, do for an open one.
        return ConstText(r.done ? u"SXZirpaTodoClickToUndo" : u"SXZirpaTodoClickToDo");
    case ColAlert:
        if (r.bell) {
            // The stored alert moment is formatted with the short date and long time formats from
            // the text constants.
            return ConstText(u"SXZirpaTimeOfAlarm") + u'\n' +
                   FormatLocalDateTime(ConstText(u"SSajatunitDTShortDate") + u' ' +
                                           ConstText(u"SSajatunitDTLongTime"),
                                       r.alertNext);
        }
        break;
    case ColCategory: {
        if (!r.categoryName.isEmpty())
            return ConstText(u"SXZirpaCategory") + u' ' + r.categoryName;
        break;
    }
    default:
        break;
    }
    return {};
}

QVariant TodoListModel::whenCellBackground(const KeptRow& r) const
{
    // The deadline is compared with AlertNow() on every call, so the colour can change over time
    // without a refresh.
    switch (DeadlineMarkOf(unpacked(r.datumIg), unpacked(r.idoIg), AlertNow(), m_when)) {
    case DeadlineMark::Overdue:
        return QBrush(kOverdue);
    case DeadlineMark::DueSoon:
        return QBrush(kDueSoon);
    case DeadlineMark::None:
        break;
    }
    return {};
}

QVariant TodoListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_ids.size())
        return {};
    const KeptRow* r = keptRow(index.row());
    // A deleted or unreadable row still answers IdRole, so selection by id keeps working for it.
    if (!r)
        return role == IdRole ? QVariant(idAt(index.row())) : QVariant();
    const int column = index.column();
    const bool done = r->done;
    switch (role) {
    case Qt::DisplayRole:
        return displayData(*r, column);
    case Qt::ToolTipRole:
        return toolTip(*r, column);
    case Qt::FontRole: {
        // Only the description is bold. Every column of a done row except the alert column is
        // struck out; other cells use the view's font.
        if (column != ColDescription && !(done && column != ColAlert))
            return {};
        QFont font;
        font.setBold(column == ColDescription);
        font.setStrikeOut(done && column != ColAlert);
        return font;
    }
    case Qt::ForegroundRole:
        if (done && column != ColAlert)
            return QBrush(kDoneText);
        // A yellow background would make pale text hard to read, so the due-soon cell switches to
        // black text.
        if (column == ColWhen && whenCellBackground(*r).value<QBrush>().color() == kDueSoon)
            return QBrush(Qt::black);
        return {};
    case Qt::BackgroundRole:
        // A done row never gets a deadline colour.
        if (!done && column == ColWhen)
            return whenCellBackground(*r);
        return {};
    case IdRole:
        return idAt(index.row());
    case DoneRole:
        return done;
    case RecurringRole:
        return r->has(KeptRow::HasIsmTip) && r->ismTip > 0;
    case VeryImportantRole:
        // A done to-do never counts as very important, even with prioritas 5.
        return !done && r->has(KeptRow::HasPrioritas) && r->prioritas == 5;
    case PictureRole:
        return r->picture;
    case AlertPendingRole:
        return r->bell;
    default:
        return {};
    }
}

QVariant TodoListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and all other roles are left to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColDone:
        return QStringLiteral("OK");
    case ColWhen:
        return Languages::instance().windowText(QStringLiteral("TForm1"),
                                                QStringLiteral("DBG.Columns[2].Title"),
                                                QStringLiteral("Mikor"));
    case ColDescription:
        return Languages::instance().windowText(QStringLiteral("TForm1"),
                                                QStringLiteral("DBG.Columns[5].Title"),
                                                QStringLiteral("Leírás"));
    case ColClerk:
        return Languages::instance().windowText(QStringLiteral("TForm1"),
                                                QStringLiteral("DBG.Columns[6].Title"),
                                                QStringLiteral("Ügyintéző"));
    default:
        return QString();
    }
}

void TodoListModel::retranslate()
{
    // The column titles are looked up again on the next headerData call.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // The "when" texts are made once when a row is read, so every block is dropped and read again
    // in the new language.
    std::unordered_map<int, Block>().swap(m_blocks); // when-texts are in words of the language
    // Signalling the whole table makes views ask again, which reads the rows again through
    // keptRow.
    if (!m_ids.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_ids.size()) - 1, ColumnCount - 1));
}
