/*
 * Writes rows from an ImportSource into one of four fixed target tables, following a list of
 * FieldMapping rows. The static helpers (importableFields, check, targetFields, mappingByHeaders,
 * checkOwnFormat) prepare and validate a mapping before a TableImport is built. run pulls rows in
 * batches of kBatchSize, and makeRow turns each row's cells into typed values. write then puts
 * each batch into one transaction, in which writeRow adds or updates each row by its key and
 * refusedReference checks the reader type. Every outcome is gathered in a Result, which summary
 * renders for the operator.
 */
#include "TableImport.h"

#include "ImportReport.h"
#include "ImportSource.h"
#include "ImportValue.h"
#include "SourceFile.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"
#include "core/framework/ColumnLayout.h"
#include "core/framework/InputCodes.h"

#include <QFileInfo>

#include <optional>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

// A field that must name a row of another table, as the editor requires.
struct Reference
{
    // The field in the target table that holds the code, the table and column where the code must
    // exist, and the title used in messages.
    QString field;
    QString table;
    QString column;
    QString title;
};

// One served table: its key matches source rows to stored ones, keyTitle names the key in
// messages, and form names the list window whose layout gives the field titles.
struct Target
{
    QString table;
    QString key;
    QString keyTitle;
    QString form;
    // Counters a new row starts at 0 with, as the editors leave them.
    QStringList zeroOnAdd;
    // Only ReaderInfo sets a reference in the list below.
    std::optional<Reference> reference = std::nullopt;
};

const QList<Target> &targets()
{
    static const QList<Target> list{
        {u"BookInfo"_s, u"Code"_s, u"编号"_s, u"FrmBookData"_s, {u"Times"_s}},
        {u"BookInfoPre"_s, u"Name"_s, u"书名"_s, u"FrmBookPreData"_s, {}},
        {u"MagzInfo"_s, u"Code"_s, u"编号"_s, u"FrmMagzData"_s, {u"Times"_s}},
        // A reader needs a reader type: its limits govern every loan.
        {u"ReaderInfo"_s,
         u"Code"_s,
         u"读者编号"_s,
         u"FrmReaderData"_s,
         {u"Times"_s, u"BookQty"_s, u"Overdue"_s, u"Times1"_s, u"BookQty1"_s, u"Overdue1"_s},
         Reference{u"SortCode"_s, u"ReaderType"_s, u"Code"_s, u"读者类别"_s}},
    };
    return list;
}

// Matches the table name without regard to case; the returned pointer points into the static list,
// so it stays valid, and it is null for any table not served.
const Target *targetOf(const QString &table)
{
    for (const Target &t : targets()) {
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

// The source column of a mapping row, -1 for none; headers compare without regard to case.
int indexOf(const QStringList &columns, const QString &column)
{
    // An empty column name never matches, so a mapping row without a source column gets -1; with
    // duplicate headers the first one wins.
    for (qsizetype i = 0; !column.isEmpty() && i < columns.size(); ++i) {
        if (columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

QString TableImport::keyField(const QString &table)
{
    const Target *target = targetOf(table);
    return target ? target->key : QString();
}

QString TableImport::formOf(const QString &table)
{
    const Target *target = targetOf(table);
    return target ? target->form : QString();
}

QStringList TableImport::importableFields(const QString &table)
{
    QStringList fields;
    if (!targetOf(table))
        return fields;
    // Leaves out AutoNumber and Blob columns; all other columns are kept in schema order and
    // spelling.
    for (const ColumnDef &column : Schema::table(targetOf(table)->table)->columns) {
        if (column.type != ColumnType::AutoNumber && column.type != ColumnType::Blob)
            fields << column.name;
    }
    return fields;
}

// Stops at the first mapping row that fails. The key counts only when it is mapped to a source
// column, so a key given only a default value is reported as not mapped.
QString TableImport::check(const QString &table, const QList<FieldMapping> &mapping, const QStringList &columns)
{
    const Target *target = targetOf(table);
    if (!target)
        return u"不能导入到表%1"_s.arg(table);
    const QStringList fields = importableFields(table);
    QStringList seen;
    bool keyMapped = false;
    for (const FieldMapping &m : mapping) {
        if (!fields.contains(m.field, Qt::CaseInsensitive))
            return u"表%1没有可导入的字段%2"_s.arg(target->table, m.field);
        if (seen.contains(m.field, Qt::CaseInsensitive))
            return u"字段%1对应了两次"_s.arg(m.field);
        seen << m.field;
        if (!m.column.isEmpty() && !columns.contains(m.column, Qt::CaseInsensitive))
            return u"源文件没有“%1”列"_s.arg(m.column);
        keyMapped = keyMapped || (m.field.compare(target->key, Qt::CaseInsensitive) == 0 && !m.column.isEmpty());
    }
    if (!keyMapped)
        return u"%1（%2）没有对应的导入字段"_s.arg(target->keyTitle, target->key);
    return {};
}

// The title of each field comes from the form's layout; when the layout has no table code for the
// form, every title falls back to the field name. If several layout rows name the field, the last
// one wins.
QList<TableImport::TargetField> TableImport::targetFields(Database &db, const QString &table)
{
    ColumnLayout layout(db);
    const std::optional<QString> code = layout.tableCodeOf(formOf(table));
    const QList<LayoutColumn> rows = code ? layout.allColumns(*code) : QList<LayoutColumn>();
    QList<TargetField> fields;
    for (const QString &field : importableFields(table)) {
        QString title;
        for (const LayoutColumn &row : rows) {
            if (row.field.compare(field, Qt::CaseInsensitive) == 0)
                title = row.title;
        }
        fields.append({field, title.isEmpty() ? field : title});
    }
    return fields;
}

// Each field takes the first column whose header equals its name in any case, or its title
// exactly. The search runs over all columns, not just those still left, so one column can serve
// two fields.
QList<FieldMapping> TableImport::mappingByHeaders(Database &db, const QString &table, const QStringList &columns,
                                                  QStringList *unmatched)
{
    QList<FieldMapping> mapping;
    QStringList left = columns;
    for (const TargetField &target : targetFields(db, table)) {
        for (const QString &column : columns) {
            if (column.compare(target.field, Qt::CaseInsensitive) == 0 || column == target.title) {
                mapping.append({target.field, column, {}, {}});
                left.removeOne(column);
                break;
            }
        }
    }
    if (unmatched)
        *unmatched = left;
    return mapping;
}

// The kind is told by the file's content, not its extension. The key only needs to be among the
// mapped fields; the lookup that follows only finds the key's title for the message.
QString TableImport::checkOwnFormat(Database &db, const QString &table, const QString &path,
                                    const QList<FieldMapping> &mapping)
{
    const QString fileName = QFileInfo(path).fileName();
    const SourceKind kind = SourceFile::kindOf(path);
    if (kind != SourceKind::Xlsx && kind != SourceKind::Xls)
        return u"“%1”不是Excel工作簿：本系统格式是本系统从列表导出的Excel工作簿。"_s.arg(fileName);
    const QString key = keyField(table);
    for (const FieldMapping &m : mapping) {
        if (m.field.compare(key, Qt::CaseInsensitive) == 0)
            return {};
    }
    QString title = key;
    for (const TargetField &target : targetFields(db, table)) {
        if (target.field == key)
            title = target.title;
    }
    return u"“%1”不是本系统导出的格式：第一行没有“%2”列。"_s.arg(fileName, title);
}

// Dereferences targetOf and the schema column of every field, so the table and fields must be
// known, which check() ensures.
TableImport::TableImport(Database &db, const QString &table, const QList<FieldMapping> &mapping, bool overwrite)
    : m_db(db)
    , m_def(Schema::table(targetOf(table)->table))
    , m_key(targetOf(table)->key)
    , m_overwrite(overwrite)
    , m_mapping(mapping)
{
    // Fields as the schema spells them, so the key and Name are found however they were typed.
    for (FieldMapping &m : m_mapping)
        m.field = m_def->column(m.field)->name;
}

TableImport::Result TableImport::run(ImportSource &source, const ProgressFunction &progress)
{
    Result result;
    // The source cells are matched to the current source's headers on each run; a column the
    // source lacks gets -1, and its field then reads as blank.
    m_cells.clear();
    for (const FieldMapping &m : std::as_const(m_mapping))
        m_cells << indexOf(source.columns(), m.column);

    qint64 read = 0;
    bool more = true;
    while (more) {
        QList<Row> batch;
        QStringList cells;
        // Assigning `more` here records the end of the source or a source fault; a row whose key
        // was blank is counted in `read` but not batched.
        while (batch.size() < kBatchSize && (more = source.next(cells))) {
            ++read;
            Row row{source.rowNumber(), {}};
            if (!makeRow(cells, row.number, row, result)) {
                more = false;
                break;
            }
            if (!row.values.isEmpty())
                batch << row;
        }
        // At the normal end source.error() is empty, so only a source fault becomes the result's
        // error; an error from makeRow is kept.
        if (!more && result.error.isEmpty())
            result.error = source.error();
        // The rows gathered before a stop are still written, so every row before the bad one is
        // stored.
        if (!batch.isEmpty())
            write(batch, result);
        if (!result.error.isEmpty())
            break;
        // Progress is asked only between batches while rows remain, never after the last batch; a
        // false answer keeps what is already written.
        if (more && progress && !progress(read)) {
            result.cancelled = true;
            break;
        }
    }
    return result;
}

bool TableImport::makeRow(const QStringList &cells, qint64 number, Row &row, Result &result)
{
    for (qsizetype i = 0; i < m_mapping.size(); ++i) {
        const FieldMapping &m = m_mapping.at(i);
        const ColumnDef *column = m_def->column(m.field);
        // cells.value gives an empty text for a row shorter than the mapped index.
        QString text = m_cells.at(i) >= 0 ? cells.value(m_cells.at(i)).trimmed() : QString();
        // A prefix goes in front of a value only: a blank cell takes the default.
        text = text.isEmpty() ? m.defaultValue.trimmed() : m.prefix + text;
        // A field that is still blank is left out of the row, so an update keeps the stored value.
        if (text.isEmpty())
            continue;
        const QString source = m.column.isEmpty() ? m.field : m.column;
        // Only Text columns are cut and reported; the message names the source column, or the
        // field when it has none.
        if (column->type == ColumnType::Text && cutToSize(text, column->size))
            result.cut << u"第%1行“%2”超过%3个字，已截断"_s.arg(number).arg(source).arg(column->size);
        QString expected;
        const QVariant value = ImportValue::convert(text, column->type, &expected);
        if (!value.isValid()) {
            result.error =
                u"第%1行“%2”列的“%3”不是%4，导入停在这一行，之前的行已导入"_s.arg(number).arg(source, text, expected);
            return false;
        }
        row.values.insert(m.field, value);
    }
    // A blank key skips the row; clearing the values keeps run from batching it, and returning
    // true lets the import go on.
    const QString key = row.values.value(m_key).toString();
    if (key.isEmpty()) {
        result.skipped.append({number, u"%1为空"_s.arg(targetOf(m_def->name)->keyTitle)});
        row.values.clear();
        return true;
    }
    // The input codes are rebuilt only when Name has a value, so an overwrite refreshes them along
    // with the name.
    if (const QString name = row.values.value(u"Name"_s).toString(); !name.isEmpty()) {
        const InputCodes codes = MakeInputCodes(name);
        row.values.insert(u"Py"_s, codes.Py);
        row.values.insert(u"Wb"_s, codes.Wb);
        row.values.insert(u"Wbh"_s, codes.Wbh);
    }
    return true;
}

void TableImport::write(const QList<Row> &rows, Result &result)
{
    try {
        struct Counts
        {
            qint64 added = 0;
            qint64 changed = 0;
            QList<Skipped> skipped;
        };
        // The lambda starts fresh counts each time it runs, and `result` takes only the counts it
        // returns after the commit.
        const Counts counts = retryOnConflict([&] {
            Counts c;
            Transaction transaction(m_db);
            for (const Row &row : rows)
                writeRow(row, c.added, c.changed, c.skipped);
            transaction.commit();
            return c;
        });
        result.added += counts.added;
        result.changed += counts.changed;
        result.skipped += counts.skipped;
    } catch (const DbError &e) {
        // The whole batch was rolled back: no row of it is half written.
        result.error =
            u"第%1行至第%2行未能写入：%3"_s.arg(rows.first().number).arg(rows.last().number).arg(e.message());
    }
}

void TableImport::writeRow(const Row &row, qint64 &added, qint64 &changed, QList<Skipped> &skipped)
{
    const QString key = row.values.value(m_key).toString();
    // When the table has an Id column, the lowest Id with this key is the row found and the only
    // row updated.
    const QString locator = m_def->column(u"Id") ? u"Id"_s : m_key;
    const QVariant found =
        m_db.scalar(u"select %1 from %2 where %3 = ? order by %1"_s.arg(locator, m_def->name, m_key), {key});
    QStringList fields;
    QVariantList values;
    if (found.isNull()) {
        if (const QString refused = refusedReference(row, true); !refused.isEmpty()) {
            skipped.append({row.number, refused});
            return;
        }
        for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
            fields << it.key();
            values << it.value();
        }
        // A counter the mapping does not supply is written as 0; a new ReaderInfo row without
        // mapped counters gets all six at 0.
        for (const QString &counter : targetOf(m_def->name)->zeroOnAdd) {
            if (!row.values.contains(counter)) {
                fields << counter;
                values << 0;
            }
        }
        QStringList marks(fields.size(), u"?"_s);
        m_db.exec(u"insert into %1 (%2) values (%3)"_s.arg(m_def->name, fields.join(u", "_s), marks.join(u", "_s)),
                  values);
        ++added;
        return;
    }
    // The key stays as stored: loans and other rows refer to it.
    for (auto it = row.values.cbegin(); it != row.values.cend(); ++it) {
        if (it.key() != m_key) {
            fields << it.key() + u" = ?"_s;
            values << it.value();
        }
    }
    // An existing row is also skipped when only its key was mapped, since nothing else would
    // change.
    if (!m_overwrite || fields.isEmpty()) {
        skipped.append({row.number, u"“%1”已存在，未覆盖"_s.arg(key)});
        return;
    }
    // With adding false, a blank type passes and the stored type stays; a type that names no
    // reader type still refuses the row.
    if (const QString refused = refusedReference(row, false); !refused.isEmpty()) {
        skipped.append({row.number, refused});
        return;
    }
    // The found locator binds the last placeholder, the one in the where clause.
    values << found;
    m_db.exec(u"update %1 set %2 where %3 = ?"_s.arg(m_def->name, fields.join(u", "_s), locator), values);
    ++changed;
}

QString TableImport::refusedReference(const Row &row, bool adding)
{
    const std::optional<Reference> &reference = targetOf(m_def->name)->reference;
    if (!reference)
        return {};
    const QString code = row.values.value(reference->field).toString();
    // A blank code refuses a new row but lets an existing row keep its own code.
    if (code.isEmpty())
        return adding ? u"%1为空"_s.arg(reference->title) : QString();
    const QString sql = u"select count(*) from %1 where %2 = ?"_s.arg(reference->table, reference->column);
    if (m_db.scalar(sql, {code}).toInt() > 0)
        return {};
    return u"%1“%2”不存在"_s.arg(reference->title, code);
}

// The counts line comes first, then the skipped rows and the cut values, then the notice of
// cancellation and the error, each on its own line.
QString TableImport::summary(const Result &result)
{
    QString text =
        u"新增 %1 条，更新 %2 条，跳过 %3 条"_s.arg(result.added).arg(result.changed).arg(result.skipped.size());
    QStringList skipped;
    for (const Skipped &s : result.skipped)
        skipped << u"第%1行：%2"_s.arg(s.row).arg(s.reason);
    appendListed(text, u"跳过 %1 条："_s.arg(result.skipped.size()), skipped);
    appendListed(text, u"截断 %1 处："_s.arg(result.cut.size()), result.cut);
    if (result.cancelled)
        text += u"\n导入已按要求停止，停止前写入的行已保留"_s;
    if (!result.error.isEmpty())
        text += u'\n' + result.error;
    return text;
}

} // namespace tarvo
