/*
 * Window helpers: fitting a window to the screen, setting the locale with Monday-first calendars,
 * keeping a window on top, finding the default printer and filtering keys to digits. FitToScreen
 * measures the frame margins and hands them to FittedClientArea, which does the arithmetic without
 * a widget.
 */
#include "common/ui/WindowUtil.h"

#include "common/Languages.h"
#include "common/TextUtil.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPrinterInfo>
#include <QScreen>
#include <QWidget>

void FitToScreen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before the window manager has framed the window both rectangles agree.
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    // A client area at (8, 31) inside a frame at (0, 0) gives left and top margins of 8 and 31;
    // all are zero before framing.
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    window->setGeometry(
        FittedClientArea(screen->geometry(), screen->availableGeometry(), margins));
}

QRect FittedClientArea(const QRect& screen, const QRect& available, const QMargins& frame)
{
    // A screen 1080 high with 1040 free gives a height of min(1040, 1020) = 1020, before the frame
    // margins are removed.
    const int height = std::min(available.height(), screen.height() - 60);
    const QRect outer(available.topLeft(), QSize(available.width(), height));
    return outer.marginsRemoved(frame);
}

void ApplyLanguageLocale(QWidget* window)
{
    window->setLocale(Languages::instance().locale());
    // A calendar takes its first weekday from the locale (Sunday in US English).
    QList<QCalendarWidget*> calendars = window->findChildren<QCalendarWidget*>();
    // findChildren searches only descendants, so a window that is itself a calendar is added by
    // hand.
    if (auto* calendar = qobject_cast<QCalendarWidget*>(window))
        calendars.append(calendar);
    for (QCalendarWidget* calendar : calendars)
        calendar->setFirstDayOfWeek(Qt::Monday);
}

void MakeTopmost(QWidget* window)
{
    // The geometry is saved because changing the flags can re-create the native window.
    const QRect geometry = window->geometry();
    const bool wasVisible = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    window->setGeometry(geometry);
    if (wasVisible)
        window->show(); // changing the flags hides a visible window
}

int DefaultPrinterIndex()
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (int i = 0; i < printers.size(); ++i) {
        if (printers[i].printerName() == defaultName)
            return i;
    }
    // When the default name matches no printer, the first printer is used.
    return printers.isEmpty() ? -1 : 0;
}

void DigitKeyFilter::installOn(QWidget* edit)
{
    // The filter is parented to the edit, so it is deleted with it.
    edit->installEventFilter(new DigitKeyFilter(edit));
}

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        const QString text = key->text();
        // Keys without exactly one printable character, such as arrows and Backspace, pass;
        // returning true swallows the rest.
        if (!shortcut && text.size() == 1 && text[0].isPrint() && !IsDigitKey(text[0]))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
