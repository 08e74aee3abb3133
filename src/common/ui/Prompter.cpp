/*
 * Holds the program-wide prompter pointer, which starts out at a WidgetPrompter, and implements
 * that prompter with real message boxes, the TFkerdes question dialog and Qt file dialogs.
 * ScopedPrompter swaps the pointer and restores the saved one, so nested scopes must end in
 * reverse order.
 */
#include "common/ui/Prompter.h"

#include "common/ui/TFkerdes.h"

#include <QApplication>
#include <QDebug>
#include <QFileDialog>
#include <QMessageBox>

namespace {

// Returns the pointer itself by reference, so ScopedPrompter can overwrite and restore it.
Prompter*& installedPrompter()
{
    static WidgetPrompter widgets;
    static Prompter* current = &widgets;
    return current;
}

QMessageBox::Icon iconOf(Prompter::MessageKind kind)
{
    switch (kind) {
    case Prompter::MessageKind::Error:
        return QMessageBox::Critical;
    case Prompter::MessageKind::Warning:
        return QMessageBox::Warning;
    case Prompter::MessageKind::Info:
        // Info, like any unlisted value, falls through to Information.
        break;
    }
    return QMessageBox::Information;
}

} // namespace

void WidgetPrompter::showMessage(MessageKind kind, const QString& title, const QString& text)
{
    // Also on standard error, so a start without a visible desktop still says why it stopped.
    if (kind == MessageKind::Error)
        qWarning().noquote() << title << text;
    QMessageBox box(iconOf(kind), title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool WidgetPrompter::askYesNo(const QString& question)
{
    TFkerdes dialog(question, QApplication::activeWindow());
    // The dialog can only end through its Yes or No button.
    return dialog.exec() == TFkerdes::Yes;
}

QString WidgetPrompter::openFileName(QWidget* parent, const QString& title, const QString& folder,
                                     const QString& filter)
{
    // An empty string when the user cancels.
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QString WidgetPrompter::saveFileName(QWidget* parent, const QString& title, const QString& folder,
                                     const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, title, folder, filter);
}

Prompter& CurrentPrompter()
{
    return *installedPrompter();
}

ScopedPrompter::ScopedPrompter(Prompter& prompter) : m_previous(installedPrompter())
{
    installedPrompter() = &prompter;
}

ScopedPrompter::~ScopedPrompter()
{
    installedPrompter() = m_previous;
}
