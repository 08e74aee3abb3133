#pragma once

#include <QDialog>

class QPlainTextEdit;
class QToolButton;
class TGomb;

// "Új verzió!": the list of changes of a newer version and the button that
// leaves the program to download it (result 123); Esc goes on without it.
class TFujdonsag : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kDownload = 123;

    TFujdonsag(const QString& changes, int helpTopic, QWidget* parent = nullptr);

    QPlainTextEdit* M = nullptr;
    TGomb* SBletolt = nullptr;
    QToolButton* SBsugo = nullptr;
};
