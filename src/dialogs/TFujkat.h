#pragma once

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class TDM;
class TGomb;

// The category dialog: the name and picture of one category, new or
// existing. Opened from the settings dialog only, inside its transaction;
// "Rendben" writes the row and closes with 123.
class TFujkat : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kSaved = 123;

    explicit TFujkat(TDM& dm, QWidget* parent = nullptr);

    // -1 for a new category; after a save, the saved category's id.
    qint64 EditedCategoryId = -1;

    // Shows the category's name and picture (a new one: empty, no picture)
    // without opening the window.
    void prepareFor(qint64 id, const QString& name, std::optional<int> kep);
    // prepareFor, then the modal window; its result.
    int openFor(qint64 id, const QString& name, std::optional<int> kep);

    QLabel* Lnev = nullptr;
    QLineEdit* Enev = nullptr;
    QLabel* Lkep = nullptr;
    QComboBox* CBkep = nullptr;
    TGomb* SBok = nullptr;

private:
    void SBokClick();
    void retranslate();

    TDM& m_dm;
};
