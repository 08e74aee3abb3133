#include "common/ui/WindowUtil.h"

#include "common/TextUtil.h"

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
    const QRect area = screen->geometry();
    window->move(area.topLeft());
    window->resize(area.width(), area.height() - 60);
}

void MakeTopmost(QWidget* window)
{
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
    return printers.isEmpty() ? -1 : 0;
}

void DigitKeyFilter::installOn(QWidget* edit)
{
    edit->installEventFilter(new DigitKeyFilter(edit));
}

bool DigitKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        const QString text = key->text();
        if (!shortcut && text.size() == 1 && text[0].isPrint() && !IsDigitKey(text[0]))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
