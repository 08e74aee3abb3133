#pragma once

#include <QMargins>
#include <QRect>

#include <QObject>
#include <QString>

class QWidget;

// Gives a new widget its control name, which texts, language files and tests reach it by.
template <class T> T* Named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Places the window, frame included, at the top left of the screen's free
// area (without panels), full width, height less 60 px.
void FitToScreen(QWidget* window);
// The client area FitToScreen gives a window whose frame has `frame` margins.
[[nodiscard]] QRect FittedClientArea(const QRect& screen, const QRect& available,
                                     const QMargins& frame);
// Gives the window the current language's locale (names, formats) while its
// calendars keep weeks that run Monday to Sunday, as the diary's weeks do.
void ApplyLanguageLocale(QWidget* window);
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
