#include "dialogs/PanelBesideOption.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace {

constexpr int kGapAfterOptions = 12;
constexpr int kGapBetweenPanels = 4;

} // namespace

PanelBesideOption::PanelBesideOption(QWidget* panel, QButtonGroup* options, QLayout* optionColumn,
                                     int pixelsAbove)
    : QObject(panel), m_panel(panel), m_options(options), m_optionColumn(optionColumn),
      m_pixelsAbove(pixelsAbove)
{
    m_panel->parentWidget()->installEventFilter(this);
    m_panel->installEventFilter(this);
    connect(m_options, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            placeSoon();
    });
}

void PanelBesideOption::stackUnder(QWidget* follower)
{
    m_followers.append(follower);
    follower->installEventFilter(this);
}

int PanelBesideOption::scaled(int pixels) const
{
    return pixels * m_panel->logicalDpiY() / 96;
}

void PanelBesideOption::place()
{
    m_placeQueued = false;
    const QAbstractButton* option = m_options->checkedButton();
    if (!option)
        return;
    QWidget* page = m_panel->parentWidget();
    const int left = m_optionColumn->geometry().right() + scaled(kGapAfterOptions);
    const int room = std::max(0, page->width() - left);
    int top = std::max(0, option->geometry().top() - scaled(m_pixelsAbove));
    auto put = [&](QWidget* widget) {
        const QSize size = widget->sizeHint();
        widget->setGeometry(left, top, std::min(size.width(), room), size.height());
        widget->raise();
    };
    put(m_panel);
    top += m_panel->height() + scaled(kGapBetweenPanels);
    for (QWidget* follower : m_followers) {
        put(follower);
        if (!follower->isHidden())
            top += follower->height() + scaled(kGapBetweenPanels);
    }
}

void PanelBesideOption::placeSoon()
{
    // The page's layout settles the option column after the event that asked.
    if (m_placeQueued)
        return;
    m_placeQueued = true;
    QMetaObject::invokeMethod(this, &PanelBesideOption::place, Qt::QueuedConnection);
}

bool PanelBesideOption::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        placeSoon();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
