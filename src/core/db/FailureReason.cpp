/*
 * Turns a DbError into a sentence for the desk user, or an empty string when no rule fits.
 * failureReason handles the RecordGone and InUse kinds first, then looks for known phrases in the
 * lower-cased engine text; the first group that matches wins. A failed check or length is traced
 * to a column through checkedColumn and columnNamed, and named with the title fieldTitle reads
 * from TableStructure. withReason puts that sentence under a caller's own text.
 */
#include "FailureReason.h"

#include "Database.h"
#include "DbError.h"
#include "Schema.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// The title the windows give a field (a layout of the table first), else its name.
QString fieldTitle(Database &db, const QString &table, const QString &field)
{
    // Any failure of this lookup falls back to the plain field name, so explaining an error never
    // throws a second error.
    try {
        const QString title =
            db.scalar(u"select ColumnsName from TableStructure where ColumnsCode = ? and"
                      " ColumnsName is not null order by case when TableCode = ? then 0 else 1 end"_s +
                          db.dialect().limitClause(1),
                      {field, table})
                .toString()
                .trimmed();
        // A blank title counts as none.
        return title.isEmpty() ? field : title;
    } catch (const DbError &) {
        return field;
    }
}

// The table (when said) and column a failed check was about: SQLite names the
// expression ("length(Name) <= 100", "CeQty BETWEEN ..."), PostgreSQL the constraint
// ("readertype_code_check").
std::pair<QString, QString> checkedColumn(const QString &message)
{
    // Skips an optional "length(" so "length(Name) <= 100" yields Name; SQLite names no table, so
    // the first item stays empty.
    static const QRegularExpression lite(u"CHECK constraint failed: (?:length\\()?([A-Za-z_0-9]+)"_s);
    // The first group holds no underscore, so "readertype_code_check" splits at its first
    // underscore into readertype and code.
    static const QRegularExpression server(u"check constraint \"([a-z0-9]+)_([a-z0-9_]+)_check\""_s);
    if (const QRegularExpressionMatch m = lite.match(message); m.hasMatch())
        return {QString(), m.captured(1)};
    if (const QRegularExpressionMatch m = server.match(message); m.hasMatch())
        return {m.captured(1), m.captured(2)};
    return {};
}

// The named table is tried first; failing that, the first table in Schema::tables with a column of
// that name is used.
const ColumnDef *columnNamed(const QString &table, const QString &field)
{
    if (const TableDef *def = Schema::table(table)) {
        if (const ColumnDef *column = def->column(field))
            return column;
    }
    for (const TableDef &def : Schema::tables()) {
        if (const ColumnDef *column = def.column(field))
            return column;
    }
    return nullptr;
}

} // namespace

QString failureReason(Database &db, const DbError &error, const QString &writtenTable)
{
    if (error.kind() == DbError::Kind::RecordGone)
        return error.message();
    if (error.kind() == DbError::Kind::InUse)
        return u"其他借还台正在使用数据库,请稍后再试。"_s;
    // Matching is on lower-cased text, so "Database is locked" still matches.
    const QString text = error.message().toLower();
    const auto says = [&text](std::initializer_list<const char16_t *> words) {
        return std::any_of(words.begin(), words.end(), [&text](const char16_t *w) { return text.contains(w); });
    };
    if (says({u"disk is full", u"no space left", u"could not extend file"}))
        return u"磁盘已满,请腾出磁盘空间后再试。"_s;
    if (says({u"readonly database", u"read-only", u"permission denied"}))
        return u"数据库文件是只读的,不能写入,请检查文件和文件夹的权限。"_s;
    // Deadlocks and serialization failures get the same sentence as another desk holding the
    // database.
    if (says({u"database is locked", u"database table is locked", u"busy", u"lock timeout", u"deadlock",
              u"could not serialize"}))
        return u"其他借还台正在使用数据库,请稍后再试。"_s;
    if (says({u"malformed", u"not a database", u"corrupt", u"invalid page"}))
        return u"数据库已损坏,请用数据修复,或从备份恢复。"_s;
    // A PostgreSQL "value too long for type character varying(100)" matches neither pattern, so it
    // gets the generic sentence below.
    if (says({u"check constraint", u"value too long"})) {
        const auto [checkedTable, field] = checkedColumn(error.message());
        // SQLite names no table, so the table being written stands in.
        const QString table = checkedTable.isEmpty() ? writtenTable : checkedTable;
        const ColumnDef *column = field.isEmpty() ? nullptr : columnNamed(table, field);
        if (!column)
            return u"有数据超出了字段允许的长度或范围。"_s;
        const QString title = fieldTitle(db, table, column->name);
        switch (column->type) {
        case ColumnType::Text:
            // A Text column of size 100 reads as its title followed by a limit of 100 characters.
            return title + u"最多"_s + QString::number(column->size) + u"个字。"_s;
        case ColumnType::Int16:
            return title + u"应在-32768至32767之间。"_s;
        case ColumnType::Int32:
            return title + u"应在-2147483648至2147483647之间。"_s;
        case ColumnType::Date:
            return title + u"不是有效的日期。"_s;
        default:
            return title + u"的值不正确。"_s;
        }
    }
    if (says({u"smallint out of range"}))
        return u"有数字超出了-32768至32767的范围。"_s;
    if (says({u"integer out of range"}))
        return u"有数字超出了允许的范围。"_s;
    // Empty means no known cause; withReason then returns the caller's text unchanged.
    return {};
}

QString withReason(const QString &text, Database &db, const DbError &error, const QString &table)
{
    const QString reason = failureReason(db, error, table);
    // The reason goes on a line of its own under the caller's text.
    return reason.isEmpty() ? text : text + u"\n"_s + reason;
}

} // namespace tarvo
