#pragma once

#include "common/DateTimeValue.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QFrame;
class QGridLayout;
class QLabel;
class QSoundEffect;
class QToolButton;
class DesktopNotifier;
class TDM;
class TGomb;
class TRecPlay;

// The reminder that pops up when a to-do's alert has come: when it is due, who
// deals with it, its category and description, and two answers: done, or
// when to remind again. There is no other way to close it.
class TFalert : public QDialog
{
    Q_OBJECT

public:
    explicit TFalert(TDM& dm, QWidget* parent = nullptr);
    ~TFalert() override;

    // Shows the window for the to-do and returns once it is answered.
    void showModalFor(qint64 todoId);
    void setTodoId(qint64 id) { m_todoId = id; }
    [[nodiscard]] qint64 todoId() const { return m_todoId; }
    // The desktop notification that shows each alert too; null for none.
    void setNotifier(DesktopNotifier* notifier);
    // Closes the window without an answer: the to-do stays due and is shown
    // again, in the window that lists the alerts due together.
    void withdraw();

    // Called after an answer changed the diary; the id is the row to select
    // in the list (the new occurrence after "Már elintézve"), or -1.
    std::function<void(qint64 selectId)> afterAnswer;
    // The main window's tray stays quiet while the window is shown.
    std::function<void(bool shown)> visibilityChanged;

    QFrame* Padatok = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Lmikor = nullptr;
    QLabel* Lugyintezo = nullptr;
    QLabel* Lkategoria = nullptr;
    QFrame* Pleiras = nullptr;
    QLabel* Lleiras = nullptr;
    TGomb* SBnincsmegelintezve = nullptr;
    TGomb* SBelintezve = nullptr;
    QToolButton* SBsugo = nullptr;
    QFrame* Plegkozelebb = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Llejar = nullptr;
    QFrame* RG = nullptr;
    QButtonGroup* RGButtons = nullptr;
    TRecPlay* RecPlay1 = nullptr;

    static constexpr int kShortHeight = 300;
    static constexpr int kLongHeight = 460;

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildLayout();
    void retranslate();
    void FormShow();
    void SBelintezveClick();
    void SBnincsmegelintezveClick();
    void RGClick(int index);
    void playSound();
    void finish(qint64 selectId);
    void answeredInNotification(qint64 todoId, qint64 newId);
    void bringForward(qint64 todoId);

    TDM& m_dm;
    qint64 m_todoId = -1;
    DateTimeValue m_deadline = 0;
    int m_kind = 0;
    bool m_answered = false;
    QSoundEffect* m_defaultSound = nullptr;
    QGridLayout* m_choiceLayout = nullptr;
    DesktopNotifier* m_notifier = nullptr;
};
