/*
 * Builds a query's rows for output without a window. A ranking is first kept in a RankingTable and
 * read back from it in rank order, and any other query runs its own statement. A PagedResult then
 * serves the rows. A ranking also gets a leading OrderId column through NumberedRows. MappedRows
 * picks, in layout order, the fields that the form's visible layout columns name.
 */
#include "QueryRows.h"

#include "RankingTable.h"

#include "core/framework/ColumnLayout.h"
#include "core/framework/FieldKinds.h"
#include "core/framework/PagedResult.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo {

QueryRows::QueryRows(Database &db, const QueryDefinition &definition, const QueryInput &input)
{
    ListQuery statement;
    if (definition.isRanking()) {
        m_ranking = std::make_unique<RankingTable>(db, definition.ranking(input));
        statement = m_ranking->rows();
    } else {
        statement = definition.statement(input);
    }
    m_result = std::make_unique<PagedResult>(db, statement.select, statement.params, statement.order, statement.rowKey);
    QStringList fields = m_result->fieldNames();
    const GridRows *rows = m_result.get();
    if (definition.isRanking()) {
        m_numbered = std::make_unique<NumberedRows>(*m_result);
        fields.prepend(u"OrderId"_s);
        rows = m_numbered.get();
    }
    QList<int> sources;
    ColumnLayout layout(db);
    // The form name is looked up without its first letter. A form with no table code falls back to
    // an empty code.
    const QString tableCode = layout.tableCodeOf(definition.formName.mid(1)).value_or(QString());
    for (const LayoutColumn &c : layout.visibleColumns(tableCode)) {
        // PostgreSQL names the columns in lower case.
        const auto found = std::find_if(fields.cbegin(), fields.cend(),
                                        [&](const QString &f) { return f.compare(c.field, Qt::CaseInsensitive) == 0; });
        // A layout column with no matching field is left out, so sources and m_columns always stay
        // the same length.
        if (found == fields.cend())
            continue;
        // The index counts in fields, which for a ranking starts with OrderId, so it points into
        // the NumberedRows columns rather than the result's.
        const int source = int(found - fields.cbegin());
        sources << source;
        m_columns.append({c.field, c.title, c.width, kindOfField(c.field)});
    }
    m_shown = MappedRows(rows, sources);
}

QueryRows::~QueryRows() = default;

} // namespace tarvo
