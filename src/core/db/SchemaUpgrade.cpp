#include "Database.h"
#include "Dialect.h"
#include "PinyinOrder.h"
#include "Schema.h"
#include "Transaction.h"

using namespace Qt::StringLiterals;

namespace tarvo::Schema {

namespace {

// A loan carries the class number of its copy.
QString loanClassFill(const QString &loans, const QString &items)
{
    return u"update %1 set SortCode = (select i.SortCode from %2 i where i.Code = %1.Code) where SortCode is null"
           " and State <> '预约'"_s.arg(loans, items);
}

QStringList columnsOf(Database &db, const QString &table)
{
    return db.query(u"select * from "_s + table + db.dialect().limitClause(0)).fieldNames();
}

bool lacksColumns(Database &db, const TableDef &table)
{
    const QStringList columns = columnsOf(db, table.name);
    for (const ColumnDef &column : table.columns) {
        if (!columns.contains(column.name, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The columns a table lacks, added and filled; looked at again inside the
// transaction, since another desk may be adding them at the same moment.
void addColumns(Database &db, const TableDef &table)
{
    Transaction transaction(db);
    const QStringList columns = columnsOf(db, table.name);
    for (const ColumnDef &column : table.columns) {
        if (columns.contains(column.name, Qt::CaseInsensitive))
            continue;
        db.execDirect(u"ALTER TABLE "_s + table.name + u" ADD COLUMN "_s +
                      (db.engine() == Engine::SQLite ? QString() : u"IF NOT EXISTS "_s) + column.name + u' ' +
                      db.dialect().columnDefinition(column.name, column.type, column.size));
        for (const AddedColumn &added : addedColumns()) {
            if (added.table == table.name && added.column == column.name && !added.fill.isEmpty())
                db.exec(added.fill);
        }
    }
    transaction.commit();
}

} // namespace

bool indexExists(Database &db, const QString &name)
{
    const QString select = db.engine() == Engine::SQLite
                               ? u"select 1 from sqlite_master where type = 'index' and name = ?"_s
                               : u"select 1 from pg_indexes where indexname = lower(?)"_s;
    return db.exists(select, {name});
}

const QList<AddedColumn> &addedColumns()
{
    static const QList<AddedColumn> added{
        {u"BorrowInfo"_s, u"SortCode"_s, loanClassFill(u"BorrowInfo"_s, u"BookInfo"_s)},
        {u"BorrowInfo1"_s, u"SortCode"_s, loanClassFill(u"BorrowInfo1"_s, u"MagzInfo"_s)},
    };
    return added;
}

void addMissing(Database &db)
{
    const QStringList present = db.tables();
    // A database made before text was ordered by pinyin lacks the collation its
    // indexes now use.
    if (db.engine() == Engine::PostgreSQL && !db.exists(u"select 1 from pg_collation where collname = 'pinyin'"_s))
        db.execDirect(PinyinOrder::createPostgresCollation());
    for (const TableDef &table : tables()) {
        if (present.contains(table.name, Qt::CaseInsensitive) && lacksColumns(db, table))
            addColumns(db, table);
    }
    // Made outside a transaction, and only when missing: another desk making the same
    // index at the same moment is no failure.
    for (const IndexDef &index : indexes()) {
        if (present.contains(index.table, Qt::CaseInsensitive) && !indexExists(db, indexName(index)))
            db.execDirect(createIndexStatement(index, true));
    }
}

void fillAddedColumns(Database &db)
{
    for (const AddedColumn &added : addedColumns()) {
        if (!added.fill.isEmpty())
            db.exec(added.fill);
    }
}

} // namespace tarvo::Schema
