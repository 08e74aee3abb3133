#include "storage/Transaction.h"

#include "common/ZirpaError.h"
#include "storage/Database.h"

Transaction::Transaction(Database& database) : m_db(database)
{
    m_db.beginTransaction();
}

Transaction::~Transaction()
{
    if (!m_open)
        return;
    try {
        m_db.rollback();
    } catch (const ZirpaError&) {
        // A rollback fails only when the connection is gone; the engine then
        // drops the unfinished change by itself.
    }
}

void Transaction::commit()
{
    m_db.commit();
    // Only now: a failed commit leaves the guard to roll the change back.
    m_open = false;
}
