/*
 * Runs a LookupDefinition's statement, whole at open or narrowed by the chosen mode's condition,
 * each run under a time limit through bounded().
 */
#include "Lookup.h"

#include "core/db/Database.h"
#include "core/db/DbError.h"

using namespace Qt::StringLiterals;

namespace tarvo {

const QString Lookup::kTooSlow = u"查找超过5秒,已放弃!请输入更多的字符再试。"_s;

ResultSet Lookup::open()
{
    // With openAll false, open is an empty search: narrow(-1) adds no condition and lists the
    // first top rows.
    if (!m_definition.openAll)
        return narrow(-1, {});
    return bounded(m_definition.select + u" order by "_s + m_definition.order, {});
}

ResultSet Lookup::narrow(int mode, const QString &text)
{
    SqlCondition condition;
    // A mode index out of range, such as -1, leaves the condition empty.
    if (mode >= 0 && mode < m_definition.modes.size())
        condition = m_definition.modes.at(mode).condition(text);
    const QString order = u" order by "_s + m_definition.order;
    const QString rows =
        m_definition.select + condition.whereClause() + order + m_db.dialect().limitClause(m_definition.top);
    // With joined set, the cut rows replace %1 and are ordered again, since the outer statement
    // does not keep the inner order.
    return bounded(m_definition.joined.isEmpty() ? rows : m_definition.joined.arg(rows) + order, condition.params());
}

ResultSet Lookup::bounded(const QString &sql, const QVariantList &params)
{
    // A keystroke never waits long for a busy or slow database.
    Database::TimeLimit limit(m_db, kTimeLimitMs);
    try {
        return m_db.search(sql, params);
    } catch (const DbError &) {
        // Only a failure after the limit ran out becomes kTooSlow; any other DbError passes
        // through unchanged.
        if (limit.expired())
            throw DbError(kTooSlow);
        throw;
    }
}

} // namespace tarvo
