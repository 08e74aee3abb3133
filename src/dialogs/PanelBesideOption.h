#pragma once

#include <QObject>
#include <QVector>

class QButtonGroup;
class QLayout;
class QWidget;

// Keeps a detail panel beside the chosen option of a column of radio buttons,
// its top a set number of pixels (at 96 dpi) above the option's top, so the
// fields a choice needs sit on the choice's own row. The panel lives outside
// the page's layout and is placed again whenever the page is laid out or the
// choice changes; panels stacked under it follow it.
class PanelBesideOption : public QObject
{
    Q_OBJECT

public:
    PanelBesideOption(QWidget* panel, QButtonGroup* options, QLayout* optionColumn,
                      int pixelsAbove);

    // `follower` is shown right under the panel whenever it is visible.
    void stackUnder(QWidget* follower);
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] int scaled(int pixels) const;
    void placeSoon();

    QWidget* m_panel;
    QButtonGroup* m_options;
    QLayout* m_optionColumn;
    int m_pixelsAbove;
    QVector<QWidget*> m_followers;
    bool m_placeQueued = false;
};
