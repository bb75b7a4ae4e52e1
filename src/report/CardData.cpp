/*
 * Answers a card's values by field name, ignoring case: a column of the shared rows first, else a
 * value the caller named. The constructor builds both lowercase lookups once, so each value() call
 * is at most two hash finds.
 */
#include "CardData.h"

#include "core/app/Helpers.h"

namespace tarvo::report {

CardData::CardData(const GridRows *rows, const QStringList &fields, const QHash<QString, QString> &values)
    : m_rows(rows)
    , m_fields(fields)
{
    for (int i = 0; i < fields.size(); ++i)
        m_columns.insert(fields.at(i).toLower(), i);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        m_values.insert(it.key().toLower(), it.value());
        m_valueNames << it.key();
    }
    m_valueNames.sort();
}

QVariant CardData::value(qsizetype row, const QString &field) const
{
    const QString key = field.toLower();
    // A column wins over a named value of the same name. A row outside the rows, or no rows at
    // all, gives an empty QVariant and does not fall back to the named value.
    if (const auto column = m_columns.constFind(key); column != m_columns.cend())
        return m_rows && row >= 0 && row < m_rows->count() ? m_rows->value(row, *column) : QVariant();
    if (const auto named = m_values.constFind(key); named != m_values.cend())
        return *named;
    return {};
}

QStringList CardData::fieldNames() const
{
    return m_fields + m_valueNames;
}

QString CardData::text(const QVariant &value)
{
    // A picture has no text.
    return value.typeId() == QMetaType::QByteArray ? QString() : valueText(value);
}

} // namespace tarvo::report
