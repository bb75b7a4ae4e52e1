#pragma once

#include "QueryDefinition.h"

#include "core/framework/ListQuery.h"

#include <QString>

namespace tarvo {

class Database;

// A ranking's rows kept in a temporary table of the connection while they are
// shown: computing a ranking counts a period's loans for every reader or copy, which
// paging, sorting and printing the rows must not do again. RowNo is the rank and
// the table's key. The table goes with the object.
class RankingTable
{
public:
    RankingTable(Database &db, const RankingStatement &ranking);
    ~RankingTable();
    RankingTable(const RankingTable &) = delete;
    RankingTable &operator=(const RankingTable &) = delete;

    // Its rows in rank order, keyed by RowNo.
    ListQuery rows() const;

private:
    Database &m_db;
    QString m_name;
};

} // namespace tarvo
