/*
 * A push button that starts at 100 x 40 with a 24 px icon; keepAtLeast pins the height and lets
 * the width grow past the minimum to fit the caption.
 */
#include "common/ui/TGomb.h"

TGomb::TGomb(QWidget* parent) : QPushButton(parent)
{
    resize(kDefaultWidth, kDefaultHeight);
    setMinimumHeight(kDefaultHeight);
    setIconSize(QSize(24, 24));
}

TGomb::TGomb(const QString& objectName, const QIcon& picture, QWidget* parent) : TGomb(parent)
{
    setObjectName(objectName);
    setIcon(picture);
}

void TGomb::keepAtLeast(QSize minimum)
{
    setMinimumSize(minimum);
    setFixedHeight(minimum.height());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}
