#pragma once

namespace tarvo {

class Database;

// One transaction on the shared connection: begun on construction, rolled back on
// destruction unless commit() was called. Transactions never nest.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    // Ends the transaction now, before a refusal is shown; the destructor then does nothing.
    void rollback();

    // Transactions open on this thread, on any connection: the operator must not be
    // asked anything while one is.
    static int openInThisThread();

private:
    Database &m_db;
    bool m_open = true;
};

} // namespace tarvo
