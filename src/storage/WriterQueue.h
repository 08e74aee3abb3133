#pragma once

#include "storage/Transaction.h"

#include <QObject>

#include <functional>
#include <optional>
#include <queue>

class Database;
class ZirpaError;

// Changes of the program's other writers (an alert answer, a program run, a
// line handed over by a later start, a log event) while a long transaction
// is open: they wait here and run, in order, once it has committed or rolled
// back. Run inside it, a roll-back of the settings dialog would swallow them.
class WriterQueue : public QObject
{
    Q_OBJECT

public:
    using Change = std::function<void()>;
    using ErrorReport = std::function<void(const ZirpaError&)>;

    explicit WriterQueue(QObject* parent = nullptr);

    // Runs the change now, or after the long transaction that is open ends.
    void run(Change change);
    [[nodiscard]] bool isHeld() const { return m_held; }
    [[nodiscard]] int waiting() const { return int(m_waiting.size()); }
    // Where a waiting change's error goes when it finally runs; one failing
    // change never keeps the others from running.
    void setErrorReport(ErrorReport report) { m_report = std::move(report); }

signals:
    // True while a long transaction is open: the alert timer pauses meanwhile.
    void heldChanged(bool held);

private:
    friend class LongTransaction;
    void hold();
    void release();

    bool m_held = false;
    std::queue<Change> m_waiting;
    ErrorReport m_report;
};

// A transaction that may stay open while the user works (the settings
// dialog's visit): rolled back unless committed, like Transaction, and
// while it is open the queue holds every other writer's change.
class LongTransaction
{
public:
    LongTransaction(Database& database, WriterQueue& writers);
    ~LongTransaction();
    LongTransaction(const LongTransaction&) = delete;
    LongTransaction& operator=(const LongTransaction&) = delete;

    void commit();

private:
    std::optional<Transaction> m_transaction;
    WriterQueue& m_writers;
};
