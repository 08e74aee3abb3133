/*
 * Builds the dialog that offers a new version. A read-only yellow text box holds the server's list
 * of changes. A help button is shown only for a nonnegative topic. A download button closes the
 * dialog with kDownload, and F1 runs the same help as the help button.
 */
#include "integration/TFujdonsag.h"

#include "common/TextConstants.h"
#include "common/ui/Help.h"
#include "common/ui/Pictures.h"
#include "common/ui/TGomb.h"
#include "common/ui/WindowUtil.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

TFujdonsag::TFujdonsag(const QString& changes, int helpTopic, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFujdonsag"));
    setWindowTitle(ConstText(u"STFrissitWTitle"));
    auto* column = new QVBoxLayout(this);
    // Plain text: whatever the server sends is shown, never rendered.
    M = Named(new QPlainTextEdit(this), QStringLiteral("M"));
    M->setReadOnly(true);
    M->setPlainText(changes);
    M->setToolTip(ConstText(u"STFrissitWChangesHint"));
    QPalette yellow = M->palette();
    yellow.setColor(QPalette::Base, QColor(255, 255, 215));
    M->setPalette(yellow);
    column->addWidget(M, 1);
    auto* row = new QHBoxLayout;
    SBsugo = Named(new QToolButton(this), QStringLiteral("SBsugo"));
    SBsugo->setIcon(Pictures::button(QStringLiteral("sugo")));
    SBsugo->setAutoRaise(true);
    // A negative topic, such as TFrissit's default Sugo_cid of -1, hides the button, and the help
    // lambda below does nothing for it, so F1 stays silent too.
    SBsugo->setVisible(helpTopic >= 0);
    row->addWidget(SBsugo);
    row->addStretch(1);
    SBletolt = new TGomb(QStringLiteral("SBletolt"), Pictures::button(QStringLiteral("betoltes")), this);
    SBletolt->setText(ConstText(u"STFrissitWDownload"));
    SBletolt->setToolTip(ConstText(u"STFrissitWDownloadHint"));
    SBletolt->keepAtLeast({TGomb::kDefaultWidth + 60, TGomb::kDefaultHeight});
    row->addWidget(SBletolt);
    column->addLayout(row);
    // Any other close, such as Esc, gives reject's result, which differs from kDownload.
    connect(SBletolt, &QPushButton::clicked, this, [this] { done(kDownload); });
    const auto help = [helpTopic] {
        if (helpTopic >= 0)
            ShowHelpTopic(helpTopic);
    };
    connect(SBsugo, &QToolButton::clicked, this, help);
    new QShortcut(QKeySequence(Qt::Key_F1), this, help);
    resize(480, 360);
}
