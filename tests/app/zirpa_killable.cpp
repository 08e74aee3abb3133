// The real program, built only for the tests, with two additions read from
// the environment: ZIRPA_KILL_AT_WRITE=N kills it (SIGKILL) right after its
// N-th write to a database, and ZIRPA_END_AFTER_MS=T ends it as a session end
// would (SIGTERM) after T milliseconds. Every write is also reported on
// standard error, so a test knows how many writes a whole run makes, and so is
// every message box, which nobody is there to close (questions answer no).
#include "app/ProgramStart.h"
#include "common/ui/ErrorBoundary.h"
#include "common/ui/Prompter.h"
#include "storage/Database.h"

#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

int g_writesLeft = -1;

void killAtWrite(const char* what)
{
    std::fprintf(stderr, "zirpa-write %s\n", what);
    std::fflush(stderr);
    if (g_writesLeft > 0 && --g_writesLeft == 0)
        std::raise(SIGKILL);
}

class StandardErrorPrompter : public Prompter
{
public:
    void showMessage(MessageKind, const QString&, const QString& text) override
    {
        std::fprintf(stderr, "zirpa-message %s\n", qPrintable(text));
    }
    bool askYesNo(const QString& question) override
    {
        std::fprintf(stderr, "zirpa-question %s\n", qPrintable(question));
        return false;
    }
    QString openFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return {};
    }
    QString saveFileName(QWidget*, const QString&, const QString&, const QString&) override
    {
        return {};
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (const char* kill = std::getenv("ZIRPA_KILL_AT_WRITE"))
        g_writesLeft = std::atoi(kill);
    Database::setWriteHook(&killAtWrite);
    ZirpaApplication app(argc, argv);
    StandardErrorPrompter prompter;
    const ScopedPrompter answering(prompter);
    if (const char* end = std::getenv("ZIRPA_END_AFTER_MS"))
        QTimer::singleShot(std::atoi(end), [] { std::raise(SIGTERM); });
    return RunZirpa(app);
}
