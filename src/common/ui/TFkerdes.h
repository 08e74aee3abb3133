#pragma once

#include <QDialog>

class QPlainTextEdit;
class TGomb;

// The yes/no question dialog: the question in large bold type and two buttons;
// there is no other way out. A key equal to a button's accelerator letter
// presses that button, Alt or not.
class TFkerdes : public QDialog
{
    Q_OBJECT

public:
    enum Answer { No = 0, Yes = 1 };

    explicit TFkerdes(const QString& question, QWidget* parent = nullptr);

    TGomb* SBigen = nullptr;
    TGomb* SBnem = nullptr;
    QPlainTextEdit* Mkerdes = nullptr;

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SBigenClick();
    void SBnemClick();
    [[nodiscard]] static QChar acceleratorOf(const QString& caption);
    bool m_answered = false;
};
