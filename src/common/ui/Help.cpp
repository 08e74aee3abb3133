#include "common/ui/Help.h"

#include "common/Languages.h"
#include "common/ProgramPaths.h"
#include "common/TextConstants.h"
#include "common/ui/Launcher.h"
#include "common/ui/MessageBoxes.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QUrl>

namespace {

// The pages are named after the program, whatever the executable is called.
QString helpBaseName()
{
    return QStringLiteral("zirpa");
}

void openHelpAt(const QString& fragment)
{
    const QString file = HelpFileName();
    if (file.isEmpty())
        return;
    QUrl url = QUrl::fromLocalFile(file);
    if (!fragment.isEmpty())
        url.setFragment(fragment);
    // Without a browser the desktop refuses the page; say so rather than let
    // F1 and the help buttons do nothing.
    if (!CurrentLauncher().openUrl(url))
        ShowErrorBox(ConstText(u"SXZirpaNoBrowser", {file}));
}

} // namespace

QString HelpFileName()
{
    const QString folder = ProgramFolder();
    const QString base = helpBaseName();
    const QString own = folder + base + u'_' +
                        LanguageCodeOfLcid(Languages::instance().currentLcid()) +
                        QStringLiteral(".html");
    if (QFileInfo::exists(own))
        return own;
    const QString fallback = folder + base + QStringLiteral(".html");
    if (QFileInfo::exists(fallback))
        return fallback;
    ShowErrorBox(ConstText(u"SSajatunitNoHelp", {fallback}));
    return {};
}

void ShowHelp()
{
    openHelpAt({});
}

void ShowHelpTopic(int contextNumber)
{
    openHelpAt(QStringLiteral("topic-%1").arg(contextNumber));
}

void CloseAllHelp() {}

void HandleHelpKey(int key, bool& handled, QAbstractButton* helpButton)
{
    if (key != Qt::Key_F1)
        return;
    handled = true;
    if (helpButton && helpButton->isVisible())
        helpButton->click();
}
