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
#include <QSqlError>
#include <QSqlQuery>

namespace {

constexpr int kBlockSize = 64;

const QColor kDoneText(192, 192, 192);
const QColor kOverdue(255, 0, 0);
const QColor kDueSoon(255, 255, 0);

} // namespace

TodoListModel::TodoListModel(Database& database, QObject* parent)
    : QAbstractTableModel(parent), m_db(database)
{
}

void TodoListModel::setQuery(const ListQueryText& query)
{
    // Only the ids, read by position: this loop runs once per listed to-do.
    QSqlQuery ids(m_db.connection());
    ids.setForwardOnly(true);
    if (!ids.prepare(query.idStatement()))
        throw ZirpaError(ids.lastError().text());
    for (auto it = query.params.constBegin(); it != query.params.constEnd(); ++it)
        ids.bindValue(it.key(), it.value());
    if (!ids.exec())
        throw ZirpaError(ids.lastError().text());
    QVector<qint64> found;
    while (ids.next())
        found.push_back(ids.value(0).toLongLong());
    ids.finish();

    beginResetModel();
    m_ids = std::move(found);
    m_rowOfId.clear();
    m_rowOfId.reserve(m_ids.size());
    for (int i = 0; i < m_ids.size(); ++i)
        m_rowOfId.insert(m_ids[i], i);
    m_rows.clear();
    endResetModel();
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
    return row >= 0 && row < m_ids.size() ? m_ids[row] : -1;
}

int TodoListModel::rowOfId(qint64 id) const
{
    return m_rowOfId.value(id, -1);
}

void TodoListModel::loadBlock(int firstRow) const
{
    const int start = firstRow - firstRow % kBlockSize;
    const int end = std::min<int>(start + kBlockSize, int(m_ids.size()));
    QStringList marks;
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
            Row row;
            row.todo = reader.read();
            const QVariant done = query.valueAt(doneFlag);
            // An unreadable flag counts as done, so a doubtful row is not coloured as urgent.
            row.done = done.isNull() || done.toBool();
            row.picture = IntOr(query.valueAt(picture), -1);
            row.categoryName = query.valueAt(categoryName).toString();
            // The texts read the stored values themselves: an unreadable one
            // leaves its own text empty.
            row.texts = CalculateListRow(query.valueAt(texts[0]), query.valueAt(texts[1]),
                                         query.valueAt(texts[2]), query.valueAt(texts[3]),
                                         query.valueAt(texts[4]), done, query.valueAt(texts[5]));
            m_rows.insert(row.todo.id, std::move(row));
        }
    } catch (const ZirpaError&) {
        // a row that cannot be read shows empty, drawing goes on
    }
}

const TodoListModel::ListedTodo* TodoListModel::listedAt(int row) const
{
    const qint64 id = idAt(row);
    if (id < 0)
        return nullptr;
    auto it = m_rows.constFind(id);
    if (it == m_rows.constEnd()) {
        loadBlock(row);
        it = m_rows.constFind(id);
        if (it == m_rows.constEnd())
            return nullptr; // deleted since the ids were read
    }
    return &*it;
}

QVariant TodoListModel::displayData(const Row& r, int column) const
{
    switch (column) {
    case ColWhen:
        return r.texts.mikor;
    case ColDescription:
        return r.todo.leiras.value_or(QString());
    case ColClerk:
        return r.todo.ugyintezo.value_or(QString());
    default:
        return QString();
    }
}

QVariant TodoListModel::toolTip(const Row& r, int column) const
{
    switch (column) {
    case ColRecur:
        if (r.todo.rule.ism_tip.value_or(0) > 0)
            return ConstText(u"SXZirpaRegularlyRecurring");
        break;
    case ColPriority:
        if (r.todo.prioritas == 5)
            return ConstText(u"SXZirpaVeryImportant");
        break;
    case ColDone:
        return ConstText(r.done ? u"SXZirpaTodoClickToUndo" : u"SXZirpaTodoClickToDo");
    case ColAlert:
        if (const auto moment = OptionalMoment(r.texts.alertNext)) {
            return ConstText(u"SXZirpaTimeOfAlarm") + u'\n' +
                   FormatLocalDateTime(ConstText(u"SSajatunitDTShortDate") + u' ' +
                                           ConstText(u"SSajatunitDTLongTime"),
                                       *moment);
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

QVariant TodoListModel::whenCellBackground(const Row& r) const
{
    switch (DeadlineMarkOf(r.todo.datum_ig, r.todo.ido_ig, AlertNow(), m_when)) {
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
    const Row* r = listedAt(index.row());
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
        if (column == ColWhen && whenCellBackground(*r).value<QBrush>().color() == kDueSoon)
            return QBrush(Qt::black);
        return {};
    case Qt::BackgroundRole:
        if (!done && column == ColWhen)
            return whenCellBackground(*r);
        return {};
    case IdRole:
        return idAt(index.row());
    case DoneRole:
        return done;
    case RecurringRole:
        return r->todo.rule.ism_tip.value_or(0) > 0;
    case VeryImportantRole:
        return !done && r->todo.prioritas == 5;
    case PictureRole:
        return r->picture;
    case AlertPendingRole:
        return !done && !r->texts.alertNext.isNull();
    default:
        return {};
    }
}

QVariant TodoListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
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
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    m_rows.clear(); // when-texts are in words of the language
    if (!m_ids.isEmpty())
        emit dataChanged(index(0, 0), index(int(m_ids.size()) - 1, ColumnCount - 1));
}
