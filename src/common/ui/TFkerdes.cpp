/*
 * A modal yes/no dialog that can be left only by its two buttons: Escape, reject() and the
 * window's close are all refused until a button has set m_answered. A typed letter matching a
 * button caption's accelerator presses that button, and exec() returns Yes or No.
 */
#include "common/ui/TFkerdes.h"

#include "common/TextConstants.h"
#include "common/ui/TGomb.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TFkerdes::TFkerdes(const QString& question, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Fkerdes"));
    setWindowTitle(ConstText(u"SSajatunitQTitle"));
    setModal(true);

    Mkerdes = new QPlainTextEdit(question, this);
    Mkerdes->setObjectName(QStringLiteral("Mkerdes"));
    Mkerdes->setReadOnly(true);
    Mkerdes->setFocusPolicy(Qt::NoFocus);
    QFont big = Mkerdes->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.4);
    Mkerdes->setFont(big);

    SBigen = new TGomb(this);
    SBigen->setObjectName(QStringLiteral("SBigen"));
    SBigen->setText(ConstText(u"SSajatunitQYes"));
    SBnem = new TGomb(this);
    SBnem->setObjectName(QStringLiteral("SBnem"));
    SBnem->setText(ConstText(u"SSajatunitQNo"));
    connect(SBigen, &QPushButton::clicked, this, &TFkerdes::SBigenClick);
    connect(SBnem, &QPushButton::clicked, this, &TFkerdes::SBnemClick);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SBigen);
    buttons->addStretch();
    buttons->addWidget(SBnem);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Mkerdes);
    layout->addLayout(buttons);
    resize(420, 200);
    // Focus starts on No, so a stray Space press answers No.
    SBnem->setFocus();
}

QChar TFkerdes::acceleratorOf(const QString& caption)
{
    // The letter after the accelerator mark, as the button shows it underlined.
    const qsizetype amp = caption.indexOf(u'&');
    // A caption with no '&', or with '&' as its last character, gives a null QChar.
    if (amp < 0 || amp + 1 >= caption.size())
        return {};
    // "&Yes" gives 'Y', upper-cased like the typed key it is compared with.
    return caption[amp + 1].toUpper();
}

void TFkerdes::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text().toUpper();
    if (typed.size() == 1) {
        if (typed[0] == acceleratorOf(SBigen->text())) {
            SBigen->click();
            return;
        }
        if (typed[0] == acceleratorOf(SBnem->text())) {
            SBnem->click();
            return;
        }
    }
    // Escape is swallowed here; otherwise QDialog would call reject().
    if (event->key() == Qt::Key_Escape)
        return; // an answer is required
    QDialog::keyPressEvent(event);
}

void TFkerdes::reject()
{
    // Only the two buttons end the question.
    if (m_answered)
        QDialog::reject();
}

void TFkerdes::closeEvent(QCloseEvent* event)
{
    if (!m_answered)
        event->ignore();
}

void TFkerdes::SBigenClick()
{
    // Marks the question answered before done(); until then reject() and closeEvent() refuse to
    // end the dialog.
    m_answered = true;
    done(Yes);
}

void TFkerdes::SBnemClick()
{
    m_answered = true;
    done(No);
}
