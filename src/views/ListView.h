#pragma once

#include "views/ColumnWidthStore.h"
#include "views/TodoListModel.h"
#include "model/ListQuery.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <optional>

class Database;
class DetailStatusBar;
class FilterPanel;
class QFrame;
class QLabel;
class QTableView;
class QTimer;
class TodoListDelegate;
class TodoListModel;

// The list page of the main window: the grid DBG of filtered to-dos and the
// details bar Pstatus under it.
class ListView : public QWidget
{
    Q_OBJECT

public:
    ListView(Database& database, FilterPanel& filters, QWidget* parent = nullptr);
    ~ListView() override;

    QTableView* DBG = nullptr;
    DetailStatusBar* Pstatus = nullptr;

    // Runs the list query for the filter panel's state, keeps the current row
    // when it is still listed and fills the summary bar.
    void BuildListQuery();
    [[nodiscard]] const ListQueryText& listQuery() const { return m_query; }
    // The filter condition of the last list query: empty or " WHERE ...".
    [[nodiscard]] const QString& ListFilterText() const { return m_query.filterText; }

    [[nodiscard]] int rowCount() const;
    [[nodiscard]] qint64 currentId() const;
    bool selectId(qint64 id);
    void moveCurrentRow(int delta);
    [[nodiscard]] TodoListModel& model() { return *m_model; }
    // What the list read of its current row; null without one. Valid until
    // the next call.
    [[nodiscard]] const TodoListModel::ListedTodo* currentListed() const;

    void setStatusBarsVisible(bool visible);
    void retranslate();

    // The "Mikor" column's width for the current language: its widest text fits.
    [[nodiscard]] int whenColumnMinimumWidth() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void doneCellClicked(qint64 id);
    void rowDoubleClicked(qint64 id);
    void currentRowChanged();
    void contextMenuRequested(const QPoint& globalPosition);

private:
    void DSDataChange();
    void setupGrid();
    // The computed widths, or the ones a user set by hand.
    void applyColumnWidths();
    [[nodiscard]] std::optional<ColumnWidthStore> widthStore() const;
    void rememberUserWidth(int column, int oldWidth, int width);
    void saveUserWidths();

    Database& m_db;
    FilterPanel& m_filters;
    TodoListModel* m_model = nullptr;
    TodoListDelegate* m_delegate = nullptr;
    ListQueryText m_query;
    mutable std::optional<TodoListModel::ListedTodo> m_currentListed;
    QHash<QString, int> m_userWidths;
    QSet<QString> m_unsavedWidths;
    QTimer* m_widthSaver = nullptr;
    bool m_widthsLoaded = false;
    bool m_applyingWidths = false;
    bool m_inDoubleClick = false;
};
