/*
 * Keeps one row of a schema table as two hashes keyed by lower-case column name: m_values, the
 * edited values, and m_loaded, the values as last read or written. load() fills both from the row,
 * setValue() changes only m_values, and post() turns the difference into an insert or an update
 * and then sets m_loaded to m_values. Field names pass through columnName(), which throws for
 * unknown ones, so SQL is built from the names the TableDef holds, not from the caller's spelling.
 */
#include "EditRecord.h"

#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// The value as its column stores it.
QVariant written(const ColumnDef &column, const QVariant &value)
{
    // Money is kept to four decimals on both engines, as PostgreSQL's numeric(19,4)
    // does by itself.
    if (column.type != ColumnType::Money || value.isNull())
        return value;
    // Example: 12.34567 is written as 12.3457; a value that does not convert to a number is passed
    // on unchanged.
    bool number = false;
    const double amount = value.toDouble(&number);
    return number ? QVariant(std::round(amount * 10000.0) / 10000.0) : value;
}

} // namespace

const QString EditRecord::kRecordGone = u"此记录已不存在,可能已在别处删除!"_s;

EditRecord::EditRecord(Database &db, const QString &table)
    : m_db(db)
    , m_table(Schema::table(table))
{
    // Schema::table gives null for an unknown table, so every other method may dereference
    // m_table.
    if (!m_table)
        throw DbError(u"没有这个表: "_s + table);
    append();
}

void EditRecord::append(const QString &keyField)
{
    m_mode = Mode::Add;
    // An empty key field means the row can later be found only by its Id.
    m_keyField = keyField.isEmpty() ? QString() : columnName(keyField);
    m_keyValue.clear();
    m_values.clear();
    m_loaded.clear();
}

bool EditRecord::load(const QString &keyField, const QVariant &keyValue)
{
    const QString key = columnName(keyField);
    // The value is bound as a parameter; only schema names are spliced into the statement.
    const ResultSet rs =
        m_db.query(u"select * from "_s + m_table->name + u" where "_s + key + u" = ?"_s + m_db.dialect().limitClause(1),
                   {keyValue});
    if (rs.isEmpty())
        return false;
    m_values.clear();
    for (const ColumnDef &column : m_table->columns) {
        const QVariant v = rs.value(column.name);
        // Null columns are left out of m_values, so absent and null mean the same, as in
        // setValue().
        if (!v.isNull())
            m_values.insert(column.name.toLower(), v);
    }
    m_loaded = m_values;
    m_mode = Mode::Edit;
    m_keyField = key;
    // The key value is taken as the row stores it, not as the caller passed it.
    m_keyValue = rs.value(key);
    return true;
}

QString EditRecord::columnName(const QString &field) const
{
    const ColumnDef *column = m_table->column(field);
    if (!column)
        throw DbError(u"字段不存在: "_s + m_table->name + u'.' + field);
    return column->name;
}

QVariant EditRecord::value(const QString &field) const
{
    return m_values.value(columnName(field).toLower());
}

QString EditRecord::text(const QString &field) const
{
    return value(field).toString();
}

void EditRecord::setValue(const QString &field, const QVariant &value)
{
    const QString key = columnName(field).toLower();
    // Example: setValue("Name", "") removes the field, so a cleared dialog field is written as
    // null.
    const bool empty = value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
    if (empty)
        m_values.remove(key);
    else
        m_values.insert(key, value);
}

void EditRecord::zeroIfEmpty(const QStringList &fields)
{
    for (const QString &field : fields) {
        // Only absent values become 0; a field holding any value is left alone.
        if (value(field).isNull())
            setValue(field, 0);
    }
}

QString EditRecord::rowCondition(QVariantList &params) const
{
    // The Id finds the row again exactly; tables without one go by their key field.
    if (m_table->column(u"Id"_s) && m_loaded.contains(u"id"_s)) {
        params << m_loaded.value(u"id"_s);
        return u"Id = ?"_s;
    }
    if (m_keyField.isEmpty())
        throw DbError(u"记录没有关键字段: "_s + m_table->name);
    params << m_keyValue;
    return m_keyField + u" = ?"_s;
}

void EditRecord::post()
{
    QStringList columns;
    QVariantList values;
    for (const ColumnDef &column : m_table->columns) {
        if (column.type == ColumnType::AutoNumber)
            continue;
        const QString key = column.name.toLower();
        // Add mode lists only fields that were set, so the table's defaults fill the rest.
        if (m_mode == Mode::Add && !m_values.contains(key))
            continue;
        // Edit mode writes only changed columns; a field removed since loading is written as null.
        if (m_mode == Mode::Edit && m_values.value(key) == m_loaded.value(key) &&
            m_values.contains(key) == m_loaded.contains(key))
            continue;
        columns << column.name;
        values << written(column, m_values.value(key));
    }
    if (m_mode == Mode::Add) {
        // With no columns set, the insert uses default values, since an empty column list is not
        // valid SQL.
        QStringList marks(columns.size(), u"?"_s);
        const QString sql =
            u"insert into "_s + m_table->name +
            (columns.isEmpty() ? u" default values"_s
                               : u" ("_s + columns.join(u", "_s) + u") values ("_s + marks.join(u", "_s) + u')');
        if (m_table->column(u"Id"_s)) {
            // The new Id goes into m_values, so a later post() in Edit mode finds the row by Id.
            m_values.insert(u"id"_s, m_db.insertReturningId(sql, values));
        } else {
            m_db.exec(sql, values);
        }
        m_mode = Mode::Edit;
        // m_loaded now equals m_values, so isModified() is false and the next post() writes only
        // later changes.
        m_loaded = m_values;
        if (!m_keyField.isEmpty())
            m_keyValue = m_values.value(m_keyField.toLower());
        return;
    }
    // An Edit with nothing changed sends no update and so never throws kRecordGone.
    if (columns.isEmpty())
        return;
    QStringList assignments;
    for (const QString &column : columns)
        assignments << column + u" = ?"_s;
    // The SET values come first and rowCondition appends the row's key, matching the order of the
    // ? marks.
    QVariantList params = values;
    const QString where = rowCondition(params);
    // An update matching no row means the row was deleted elsewhere.
    if (m_db.exec(u"update "_s + m_table->name + u" set "_s + assignments.join(u", "_s) + u" where "_s + where,
                  params) == 0)
        throw DbError(kRecordGone, DbError::Kind::RecordGone);
    // m_loaded and the key value change only after a successful update; a throw leaves them as
    // they were.
    m_loaded = m_values;
    if (!m_keyField.isEmpty())
        m_keyValue = m_values.value(m_keyField.toLower());
}

void EditRecord::restore(const Snapshot &s)
{
    // m_keyField is not part of a snapshot and stays as it is.
    m_mode = s.mode;
    m_keyValue = s.keyValue;
    m_values = s.values;
    m_loaded = s.loaded;
}

} // namespace tarvo
