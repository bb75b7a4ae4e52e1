#pragma once

#include "NumberedRows.h"
#include "QueryDefinition.h"

#include "core/framework/RowViews.h"

#include <memory>

namespace tarvo {

class Database;
class PagedResult;
class RankingTable;

// A query's rows as its window first shows them, for output without a window: the
// visible columns of its layout under their titles, a ranking numbered in OrderId.
class QueryRows
{
public:
    QueryRows(Database &db, const QueryDefinition &definition, const QueryInput &input);
    ~QueryRows();
    QueryRows(const QueryRows &) = delete;
    QueryRows &operator=(const QueryRows &) = delete;

    GridData grid() const { return {m_columns, &m_shown}; }
    qsizetype count() const { return m_shown.count(); }

private:
    std::unique_ptr<RankingTable> m_ranking;
    std::unique_ptr<PagedResult> m_result;
    std::unique_ptr<NumberedRows> m_numbered;
    QList<GridColumn> m_columns;
    MappedRows m_shown{nullptr, {}};
};

} // namespace tarvo
