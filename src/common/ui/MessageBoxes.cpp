/*
 * Thin wrappers that send every message box and yes/no question through CurrentPrompter, so an
 * installed test prompter receives them; each box kind has its own fixed title text.
 */
#include "common/ui/MessageBoxes.h"

#include "common/TextConstants.h"
#include "common/ui/Prompter.h"

void ShowErrorBox(const QString& text)
{
    CurrentPrompter().showMessage(Prompter::MessageKind::Error, ConstText(u"SSajatunitError"),
                                  text);
}

void ShowWarningBox(const QString& text)
{
    CurrentPrompter().showMessage(Prompter::MessageKind::Warning, ConstText(u"SSajatunitWarn"),
                                  text);
}

void ShowInfoBox(const QString& text)
{
    CurrentPrompter().showMessage(Prompter::MessageKind::Info, ConstText(u"SSajatUnitInfo"), text);
}

// No title is passed here; the prompter chooses how to present the question.
bool AskYesNo(const QString& question)
{
    return CurrentPrompter().askYesNo(question);
}
