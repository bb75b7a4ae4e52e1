/*
 * Builds a WHERE fragment together with its bound parameters. Each builder appends a clause with
 * "and", keeping the parameters in placeholder order. The text builders skip empty text, so an
 * unset filter adds nothing. LIKE patterns escape backslash, % and _ with a backslash, which each
 * clause declares as its escape character.
 */
#include "SqlCondition.h"

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// Example: "50%_off" becomes "50\%\_off", so those characters match literally.
QString escapeLike(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

const QString kLikeEscape = u" escape '\\'"_s;

} // namespace

// Example: "ab" becomes "%ab%"; beginsWithPattern gives "ab%".
QString SqlCondition::containsPattern(const QString &text)
{
    return u'%' + escapeLike(text) + u'%';
}

QString SqlCondition::beginsWithPattern(const QString &text)
{
    return escapeLike(text) + u'%';
}

void SqlCondition::add(const QString &sql, const QVariantList &params)
{
    // Parameters are appended in the same order as their placeholders.
    m_sql = m_sql.isEmpty() ? sql : m_sql + u" and "_s + sql;
    m_params += params;
}

SqlCondition &SqlCondition::dateRange(const QString &field, const QDate &from, const QDate &to)
{
    // Both ends are inclusive, and the clause is added even when a date is null.
    add(field + u" >= ? and "_s + field + u" <= ?"_s, {from, to});
    return *this;
}

SqlCondition &SqlCondition::contains(const QString &field, const QString &text)
{
    if (!text.isEmpty())
        add(field + u" like ?"_s + kLikeEscape, {containsPattern(text)});
    return *this;
}

SqlCondition &SqlCondition::beginsWith(const QString &field, const QString &text)
{
    if (!text.isEmpty())
        add(field + u" like ?"_s + kLikeEscape, {beginsWithPattern(text)});
    return *this;
}

SqlCondition &SqlCondition::equals(const QString &field, const QString &value)
{
    if (!value.isEmpty())
        add(field + u" = ?"_s, {value});
    return *this;
}

SqlCondition &SqlCondition::oneOf(const QString &field, const QStringList &values)
{
    if (values.isEmpty()) {
        // An empty list adds "1 = 0", which matches nothing, whereas empty text in the other
        // builders adds no filter at all.
        add(u"1 = 0"_s, {});
        return *this;
    }
    QVariantList params;
    for (const QString &value : values)
        params << value;
    add(field + u" in ("_s + QStringList(values.size(), u"?"_s).join(u", "_s) + u')', params);
    return *this;
}

SqlCondition &SqlCondition::fixed(const QString &comparison)
{
    add(comparison, {});
    return *this;
}

SqlCondition &SqlCondition::anyOf(const QList<SqlCondition> &alternatives)
{
    QStringList parts;
    QVariantList params;
    for (const SqlCondition &c : alternatives) {
        // Empty alternatives are skipped. Example: contains("Name", "wang") with beginsWith("Py",
        // "") gives only "(Name like ? escape '\')". If every alternative is empty, nothing is
        // added.
        if (c.isEmpty())
            continue;
        parts << u'(' + c.sql() + u')';
        params += c.params();
    }
    if (!parts.isEmpty())
        add(parts.size() == 1 ? parts.first() : u'(' + parts.join(u" or "_s) + u')', params);
    return *this;
}

SqlCondition &SqlCondition::also(const SqlCondition &other)
{
    if (!other.isEmpty())
        add(u'(' + other.sql() + u')', other.params());
    return *this;
}

QString SqlCondition::whereClause() const
{
    // The result has a leading space so it can be appended directly after a statement.
    return isEmpty() ? QString() : u" where "_s + m_sql;
}

} // namespace tarvo
