#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Gives a new widget its control name, which texts, language files and tests reach it by.
template <class T> T* Named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Places the window at the screen's top left, full width, height less 60 px.
void FitToScreen(QWidget* window);
// Keeps the window above all others without moving or resizing it.
void MakeTopmost(QWidget* window);
// Index of the default printer among the installed ones, -1 when there is none.
[[nodiscard]] int DefaultPrinterIndex();

// Event filter for numeric edit boxes: every typed character other than a digit
// or backspace is swallowed; navigation and shortcuts pass.
class DigitKeyFilter : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    static void installOn(QWidget* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
