#pragma once

#include <QFrame>

#include <array>

class QLabel;

// The bar under the list and under the day and week grid that tells the
// created, done, category and length of the current to-do.
class DetailStatusBar : public QFrame
{
    Q_OBJECT

public:
    explicit DetailStatusBar(QWidget* parent = nullptr);

    QLabel* panels[4] = {};

    void showTexts(const std::array<QString, 4>& texts);
    void clearTexts();
    void retranslate();
};
