#include "storage/WriterQueue.h"

#include "common/ZirpaError.h"

#include <exception>

WriterQueue::WriterQueue(QObject* parent) : QObject(parent) {}

void WriterQueue::run(Change change)
{
    if (m_held) {
        m_waiting.push(std::move(change));
        return;
    }
    change();
}

void WriterQueue::hold()
{
    m_held = true;
    emit heldChanged(true);
}

void WriterQueue::release()
{
    m_held = false;
    // A waiting change may open a long transaction itself: what it queues
    // then waits for that one, in order.
    while (!m_held && !m_waiting.empty()) {
        Change change = std::move(m_waiting.front());
        m_waiting.pop();
        try {
            change();
        } catch (const ZirpaError& error) {
            if (m_report)
                m_report(error);
        } catch (const std::exception& error) {
            // Released from a destructor too: nothing may leave.
            if (m_report)
                m_report(ZirpaError(QString::fromLocal8Bit(error.what())));
        }
    }
    if (!m_held)
        emit heldChanged(false);
}

LongTransaction::LongTransaction(Database& database, WriterQueue& writers) : m_writers(writers)
{
    m_transaction.emplace(database);
    m_writers.hold();
}

LongTransaction::~LongTransaction()
{
    if (!m_transaction)
        return;
    m_transaction.reset(); // rolls back first: the waiting changes must outlive it
    m_writers.release();
}

void LongTransaction::commit()
{
    m_transaction->commit();
    m_transaction.reset();
    m_writers.release();
}
