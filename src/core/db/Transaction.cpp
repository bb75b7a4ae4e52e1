/*
 * Counts open Transaction objects per thread and spaces out retries after a conflict.
 */
#include "Transaction.h"

#include "Database.h"

#include <QRandomGenerator>
#include <QThread>

namespace tarvo {

namespace {
thread_local int openTransactions = 0;
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_db.begin();
    // Counted only after begin() succeeds.
    ++openTransactions;
}

Transaction::~Transaction()
{
    rollback();
}

void Transaction::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    --openTransactions;
    m_db.rollback();
}

void Transaction::commit()
{
    // If commit() throws, m_open stays true and the destructor rolls back and lowers the count.
    m_db.commit();
    m_open = false;
    --openTransactions;
}

int Transaction::openInThisThread()
{
    return openTransactions;
}

void pauseAfterConflict(int attempt)
{
    // Example: attempt 2 waits 50 to 149 ms.
    const int ceiling = 50 * attempt;
    QThread::msleep(ulong(ceiling / 2 + int(QRandomGenerator::global()->bounded(ceiling))));
}

} // namespace tarvo
