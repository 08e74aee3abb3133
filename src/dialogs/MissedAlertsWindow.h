#pragma once

#include "common/DateTimeValue.h"

#include <QDialog>
#include <QVector>

#include <functional>

class DesktopNotifier;
class QFrame;
class QLabel;
class QMenu;
class QScrollArea;
class QSoundEffect;
class QToolButton;
class QVBoxLayout;
class TDM;
class TGomb;

// The reminder for several to-dos that are due at once (after a start, a wake
// from sleep or a change of the clock): one window lists them, each row with
// when it is due, its description and the alert window's two answers, done
// or when to remind again. An answered row leaves the list; the window closes
// with the last one. Closed earlier, the rows left stay due and come again.
class MissedAlertsWindow : public QDialog
{
    Q_OBJECT

public:
    explicit MissedAlertsWindow(TDM& dm, QWidget* parent = nullptr);
    ~MissedAlertsWindow() override;

    // Lists the to-dos and returns once the window is closed; nothing when
    // none of them exists any more.
    void showModalFor(const QVector<qint64>& ids);
    // The to-dos the next showing lists, earliest first.
    void setTodoIds(const QVector<qint64>& ids) { m_ids = ids; }
    // The desktop notification that shows each alert too; null for none.
    void setNotifier(DesktopNotifier* notifier);

    // Called after an answer changed the diary; the id is the row to select in
    // the list (the new occurrence after "Már elintézve"), or -1.
    std::function<void(qint64 selectId)> afterAnswer;
    // The main window's tray stays quiet while the window is shown.
    std::function<void(bool shown)> visibilityChanged;

    // The listed to-dos still waiting for an answer, in the order shown.
    [[nodiscard]] QVector<qint64> waitingIds() const;

    // The row's "Már elintézve" button and the button of its choices; null
    // when the to-do is not listed (or already answered).
    [[nodiscard]] TGomb* doneButton(qint64 id) const;
    [[nodiscard]] QToolButton* laterButton(qint64 id) const;

    QLabel* Lfejlec = nullptr;
    QScrollArea* Psorok = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Row
    {
        qint64 id = -1;
        int kind = 0;
        DateTimeValue deadline = dtv::kFarFuture;
        QFrame* frame = nullptr;
        TGomb* done = nullptr;
        QToolButton* later = nullptr;
    };

    void buildLayout();
    void retranslate();
    void retranslateRow(Row& row);
    void FormShow();
    void clearRows();
    void addRow(qint64 id);
    void markLateChoices(QMenu* menu, const Row& row);
    void doneClicked(qint64 id);
    void laterChosen(qint64 id, int choiceIndex);
    // The row is answered (here or in its notification): it leaves the list.
    void rowAnswered(qint64 id, qint64 selectId);
    void answeredInNotification(qint64 todoId, qint64 newId);
    void bringForward(qint64 todoId);
    [[nodiscard]] const Row* rowOf(qint64 id) const;
    void playSound();

    TDM& m_dm;
    QVector<qint64> m_ids;
    QVector<Row> m_rows;
    QVBoxLayout* m_rowLayout = nullptr;
    DesktopNotifier* m_notifier = nullptr;
    QSoundEffect* m_defaultSound = nullptr;
};
