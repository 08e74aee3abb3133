#pragma once

#include <QApplication>

#include <functional>

// Runs a user action, a timer tick or a start step. An error it raises is
// shown in the program's error box and goes no further: nothing may leave a
// handler into Qt's event loop. False when the action raised.
bool RunShowingErrors(const std::function<void()>& action) noexcept;

// The program's application object. Any error that a handler let through is
// stopped where Qt delivers the event and shown, instead of ending the program.
class ZirpaApplication : public QApplication
{
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
