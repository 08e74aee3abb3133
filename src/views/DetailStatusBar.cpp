/*
 * Builds a framed bar of four labels side by side, and fills or empties them together. retranslate
 * sets only the bar's tooltip, from the language table, falling back to the built-in text.
 */
#include "views/DetailStatusBar.h"

#include "common/Languages.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Each number is a label's stretch factor, and half of it is that label's minimum width. The first
// two labels share 230:230 against 150 each for the others, and never shrink below 115 pixels.
constexpr int kPanelWidths[] = {230, 230, 150, 150};

} // namespace

DetailStatusBar::DetailStatusBar(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Pstatus"));
    setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(this);
    bar->setContentsMargins(4, 1, 4, 1);
    for (int i = 0; i < 4; ++i) {
        panels[i] = new QLabel(this);
        panels[i]->setObjectName(QStringLiteral("Pstatus%1").arg(i));
        panels[i]->setMinimumWidth(kPanelWidths[i] / 2);
        bar->addWidget(panels[i], kPanelWidths[i]);
    }
    // Called here so the tooltip is in place before the bar is first shown.
    retranslate();
}

void DetailStatusBar::showTexts(const std::array<QString, 4>& texts)
{
    for (int i = 0; i < 4; ++i)
        panels[i]->setText(texts[size_t(i)]);
}

void DetailStatusBar::clearTexts()
{
    for (QLabel* panel : panels)
        panel->clear();
}

void DetailStatusBar::retranslate()
{
    setToolTip(Languages::instance().windowText(QStringLiteral("TForm1"),
                                                QStringLiteral("Pstatus.Hint"),
                                                QStringLiteral("további adatok a kijelölt teendőről")));
}
