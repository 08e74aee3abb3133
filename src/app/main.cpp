#include "app/ProgramStart.h"
#include "common/ui/ErrorBoundary.h"

int main(int argc, char** argv)
{
    ZirpaApplication app(argc, argv);
    return RunZirpa(app);
}
