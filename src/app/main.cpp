#include "app/ProgramStart.h"
#include "common/ui/ErrorBoundary.h"
#include "common/ui/QtTranslations.h"

int main(int argc, char** argv)
{
    ZirpaApplication app(argc, argv);
    // Installed before any window exists, so Qt's own dialogs and buttons
    // follow the program's language from the first box on.
    QtTranslations qtTranslations;
    return RunZirpa(app);
}
