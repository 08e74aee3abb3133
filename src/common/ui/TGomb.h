#pragma once

#include <QPushButton>

// The push button of every Zirpa window: a picture and a caption, 100 x 40
// pixels when created.
class TGomb : public QPushButton
{
    Q_OBJECT

public:
    explicit TGomb(QWidget* parent = nullptr);
    TGomb(const QString& objectName, const QIcon& picture, QWidget* parent = nullptr);

    // At least `minimum`, wider where the caption of a language needs it,
    // never taller: the button's row keeps its height in every language.
    void keepAtLeast(QSize minimum);

    static constexpr int kDefaultWidth = 100;
    static constexpr int kDefaultHeight = 40;
};
