#pragma once

#include "DbError.h"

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

// A short wait, longer and less even with every attempt, so two desks that broke
// each other's transactions do not meet again at once.
void pauseAfterConflict(int attempt);

// Runs work, which opens and commits its own Transaction, again from its start when
// the engine broke it off for a deadlock or a serialization conflict with another
// desk; after the last attempt that failure is thrown like any other.
template <typename Work>
auto retryOnConflict(Work work) -> decltype(work())
{
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const DbError &error) {
            if (error.kind() != DbError::Kind::Conflict || attempt == kAttempts)
                throw;
        }
        pauseAfterConflict(attempt);
    }
}

} // namespace tarvo
