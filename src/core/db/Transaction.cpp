#include "Transaction.h"

#include "Database.h"

namespace tarvo {

namespace {
thread_local int openTransactions = 0;
}

Transaction::Transaction(Database &db)
    : m_db(db)
{
    m_db.begin();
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
    m_db.commit();
    m_open = false;
    --openTransactions;
}

int Transaction::openInThisThread()
{
    return openTransactions;
}

} // namespace tarvo
