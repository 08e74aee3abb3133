/*
 * Stops every exception at the edge of a user action or a Qt event, shows its message in the error
 * box and reports whether the action finished.
 */
#include "common/ui/ErrorBoundary.h"

#include "common/ZirpaError.h"
#include "common/ui/MessageBoxes.h"

#include <new>

namespace {

void showError(const QString& text) noexcept
{
    try {
        ShowErrorBox(text);
    } catch (...) {
        // nothing is left to tell the user with
    }
}

} // namespace

bool RunShowingErrors(const std::function<void()>& action) noexcept
{
    try {
        action();
        return true;
    } catch (const ZirpaError& error) {
        showError(error.message());
    } catch (const std::bad_alloc&) {
        // A fixed text in both languages, needing no lookup of translated constants.
        showError(QStringLiteral("Out of memory.\nElfogyott a memória."));
    } catch (const std::exception& error) {
        showError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        showError(QStringLiteral("Unknown error.\nIsmeretlen hiba."));
    }
    return false;
}

bool ZirpaApplication::notify(QObject* receiver, QEvent* event)
{
    bool result = false;
    // When the handler raises, result stays false and the event counts as not handled.
    RunShowingErrors([&] { result = QApplication::notify(receiver, event); });
    return result;
}
