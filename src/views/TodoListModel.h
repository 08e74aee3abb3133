#pragma once

#include "model/ListRow.h"
#include "model/ListQuery.h"
#include "model/TodoRecord.h"

#include <QAbstractTableModel>
#include <QVector>

#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

class Database;

// The rows of the list view. Setting a query reads only the ids in list
// order and the summary; a row's fields and texts are read in blocks when the
// view first asks for them, and only the blocks around the rows last asked
// for are kept, so paging through 100 000 to-dos holds a few thousand rows.
class TodoListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column {
        ColDone = 0,     // elintezveok, "OK"
        ColRecur,        // ism_tip
        ColWhen,         // mikor, "Mikor"
        ColPriority,     // prioritas
        ColCategory,     // kategorianev2
        ColDescription,  // leiras, "Leírás"
        ColClerk,        // ugyintezo, "Ügyintéző"
        ColAlert,        // alert_next
        ColumnCount
    };
    enum Role {
        IdRole = Qt::UserRole + 1,
        DoneRole,          // bool
        RecurringRole,     // bool: the to-do recurs
        VeryImportantRole, // bool: prioritas 5 and not done
        PictureRole,       // int: the category picture index, -1 for none
        AlertPendingRole,  // bool: a bell is shown
    };

    // Rows are read a screen at a time; at most kMaxKeptRows are kept.
    static constexpr int kBlockRows = 32;
    static constexpr int kMaxKeptRows = 4096;

    explicit TodoListModel(Database& database, QObject* parent = nullptr);

    // Runs the query's id statement and resets the model. Errors are raised
    // and leave the model as it was.
    void setQuery(const ListQueryText& query);
    // The sum of the listed to-dos' lengths in minutes, read with the ids.
    [[nodiscard]] qint64 listedMinutes() const { return m_minutes; }
    // The "when" filter item decides how far ahead a deadline is marked yellow.
    void setWhenFilter(int when) { m_when = when; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    [[nodiscard]] qint64 idAt(int row) const;
    // -1 when the id is not listed.
    [[nodiscard]] int rowOfId(qint64 id) const;
    // What the list read of a row: the to-do as far as the list statement
    // selects it (the fields it leaves out are null), its category and texts.
    struct ListedTodo
    {
        TodoRecord todo;
        bool done = true; // a completion is stored, readable or not
        int picture = -1; // the category's picture, -1 for none
        QString categoryName;
        ListRowTexts texts;
    };
    // Nothing for a row out of range or one deleted since the ids were read.
    [[nodiscard]] std::optional<ListedTodo> listedAt(int row) const;
    // How many rows are read and kept at the moment.
    [[nodiscard]] int keptRowCount() const;

    // Re-reads the titles in the current language.
    void retranslate();

private:
    // What the list keeps of a read row: the values its cells, hints and the
    // details bar show, the optional ones flagged in `present`, moments as
    // numbers (NaN for none), and the texts made once when the row was read.
    struct KeptRow
    {
        enum Field : quint16 {
            HasLeiras = 1 << 0,
            HasUgyintezo = 1 << 1,
            HasTip = 1 << 2,
            HasPrioritas = 1 << 3,
            HasDuration = 1 << 4,
            HasIsmTip = 1 << 5,
            HasAlertTip = 1 << 6,
            HasAblakid = 1 << 7,
        };
        qint64 id = -1; // -1: deleted since the ids were read
        qint64 ablakid = 0;
        QString leiras;
        QString ugyintezo;
        QString categoryName;
        QString mikor;
        QString idotartam;
        static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
        double letrehozva = kNone, elintezve = kNone, datumTol = kNone, idoTol = kNone,
               datumIg = kNone, idoIg = kNone, alertNext = kNone;
        qint32 tip = 0, prioritas = 0, duration = 0, ismTip = 0, alertTip = 0, picture = -1;
        quint16 present = 0;
        bool done = true;
        bool bell = false; // an alert is pending and the to-do is not done

        [[nodiscard]] bool has(Field field) const { return (present & field) != 0; }
    };
    using Block = std::vector<KeptRow>;

    [[nodiscard]] const KeptRow* keptRow(int row) const;
    static void giveBackFreedMemory();
    [[nodiscard]] Block readBlock(int block) const;
    void keepBlock(int block, Block rows) const;
    [[nodiscard]] static KeptRow keep(const TodoRecord& todo, bool done, int picture,
                                      QString categoryName, ListRowTexts texts);
    [[nodiscard]] static ListedTodo listed(const KeptRow& row);
    [[nodiscard]] QVariant displayData(const KeptRow& r, int column) const;
    [[nodiscard]] QVariant toolTip(const KeptRow& r, int column) const;
    [[nodiscard]] QVariant whenCellBackground(const KeptRow& r) const;

    Database& m_db;
    QVector<qint64> m_ids;
    qint64 m_minutes = 0;
    mutable std::unordered_map<int, Block> m_blocks;
    int m_when = 0;
};
