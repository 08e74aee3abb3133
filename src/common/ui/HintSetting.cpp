/*
 * Turns pop-up hints on or off for the whole program with one application event filter, and sets
 * their delay through a proxy style; apply installs both once a QApplication exists.
 */
#include "common/ui/HintSetting.h"

#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace {

class HintTimingStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 400;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

HintSetting& HintSetting::instance()
{
    static HintSetting setting;
    return setting;
}

void HintSetting::apply(bool on)
{
    m_on = on;
    // Before a QApplication exists only the flag is kept; a later apply installs the filter and
    // style, once.
    if (!m_installed && qApp) {
        qApp->installEventFilter(this);
        // The proxy wraps a style of the current one's name, so the look stays; the application
        // takes ownership of it.
        QApplication::setStyle(new HintTimingStyle(QApplication::style()->name()));
        m_installed = true;
    }
}

bool HintSetting::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    // Swallowing the event keeps any hint from showing.
    if (!m_on)
        return true;
    // A widget's own hint stays 6 s; hints of list cells are shown by their views.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && !widget->toolTip().isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), widget->toolTip(), widget,
                           {}, 6000);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
