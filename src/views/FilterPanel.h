#pragma once

#include "model/ListQuery.h"

#include <QDate>
#include <QWidget>

class Database;
class QButtonGroup;
class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSlider;

// The filter panel at the right edge of the main window: order, text,
// "when", status and category filters, the calendar of the day and week
// views, and the summary bar Pstatus_o under them.
class FilterPanel : public QWidget
{
    Q_OBJECT

public:
    explicit FilterPanel(Database& database, QWidget* parent = nullptr);

    QGroupBox* GBrendez = nullptr;
    QComboBox* CBorder = nullptr;
    QGroupBox* GBszoveg = nullptr;
    QLabel* Lszur_leiras = nullptr;
    QLineEdit* Eszur_leiras = nullptr;
    QLabel* Lszur_ugyintezo = nullptr;
    QLineEdit* Eszur_ugyintezo = nullptr;
    QGroupBox* GBszur_mikor = nullptr;
    QButtonGroup* mikorButtons = nullptr;
    QGroupBox* GBallapot = nullptr;
    QCheckBox* CHBszur_elintezve0 = nullptr;
    QCheckBox* CHBszur_elintezve1 = nullptr;
    QGroupBox* GBkategoria = nullptr;
    QListWidget* LBszur_kategoria = nullptr;
    QGroupBox* GBdatum = nullptr;
    QCalendarWidget* DTP = nullptr;
    QGroupBox* GBbeosztas = nullptr;
    QSlider* TBbeosztas = nullptr; // positions 0 .. 4: rows of 5, 10, 15, 30, 60 minutes
    QFrame* Pstatus_o = nullptr;
    QLabel* Pstatus_o0 = nullptr;
    QLabel* Pstatus_o1 = nullptr;
    QLabel* Pstatus_o2 = nullptr;

    // The list page (0) shows the order and "when" filters, the day (1) and
    // week (2) pages the date and the row length instead.
    void setViewPage(int page);
    [[nodiscard]] int granularityMinutes() const;
    void setGranularityPosition(int position);

    [[nodiscard]] ListFilter currentFilter() const;
    [[nodiscard]] int whenItem() const;
    void setWhenItem(int item);

    // Refills the category list and selects the category, item 0 when it is not there.
    void FillCategoryFilter(qint64 categoryId);
    // The id of the selected category looked up by its name; -1 for "all" or none.
    [[nodiscard]] qint64 FilterCategoryId() const;

    // Pstatus_o: the number of listed to-dos and the sum of their lengths.
    void showSummary(int count, int minutes);
    void clearSummary();

    void retranslate();

    // The open width: 202 pixels, or what the filters need in the current font.
    [[nodiscard]] int openWidth() const;

    // How long typing in a text filter must pause before the list follows it.
    static constexpr int kTypingPauseMs = 150;
    // A text filter was typed in and the list has not followed it yet.
    [[nodiscard]] bool typingRefreshPending() const;

signals:
    // The filters changed: at once for a click, a choice or a text the
    // program sets; once typing pauses for a text the user types.
    void filtersChanged();
    void dateClicked(const QDate& date);
    void granularityChanged(int minutes);

private:
    void buildControls();
    void connectControls();
    void updateDateHint();
    void updateGranularityHint();
    void refreshNow();

    Database& m_db;
    class QScrollArea* m_scroll = nullptr;
    int m_viewPage = 0;
    class QTimer* m_typingPause = nullptr;
    bool m_typed = false; // the text change under way is the user's
};
