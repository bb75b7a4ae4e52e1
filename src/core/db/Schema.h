#pragma once

#include "Dialect.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tarvo {

class Database;

struct ColumnDef
{
    QString name;
    ColumnType type;
    int size = 0; // characters, for Text columns
};

struct TableDef
{
    QString name;
    QList<ColumnDef> columns;

    const ColumnDef *column(QStringView name) const;
};

struct IndexDef
{
    QString table;
    QStringList columns;
    bool unique = false;
    QString where; // a partial index
};

struct ViewDef
{
    QString name;
    QString select;
};

// The library database defined once, as data; each engine's DDL is generated from it.
namespace Schema {
const QList<TableDef> &tables();
const QList<IndexDef> &indexes();
const QList<ViewDef> &views();
const TableDef *table(QStringView name);
// A column that holds a date wherever it appears (SQLite stores dates as ISO text).
bool isDateColumn(QStringView name);

// CREATE statements for every table, index and view, in order, for one engine.
QStringList createStatements(const Dialect &dialect);

// SQLite keeps a trigram index of the copies' numbers and titles (BookInfoText and
// MagzInfoText, kept by triggers), so that "contains" searches of the catalogues use
// an index instead of reading every row. The statements are idempotent. PostgreSQL
// has pg_trgm indexes over the same columns instead, made by ensureTitleSearch.
QStringList titleSearchStatements(const Dialect &dialect);
// The trigram indexes a library made before them lacks: made and filled once.
void ensureTitleSearch(Database &db);
// Every index of the schema and the title search indexes dropped, before rows are
// loaded in bulk into an empty library: building an index once after the load is
// far cheaper than keeping it through millions of inserts. addMissing and
// ensureTitleSearch make them again. Not for a library in use.
void dropIndexesForBulkLoad(Database &db);
// Inside the caller's transaction, every row of a table deleted; a table with a
// trigram index has it emptied at once, not row by row through its trigger.
void deleteAllRows(Database &db, const QString &table);
QString indexName(const IndexDef &index);
// An index of that name exists (names compare without regard to case).
bool indexExists(Database &db, const QString &name);
// ifMissing: nothing happens when an index of that name exists.
QString createIndexStatement(const IndexDef &index, bool ifMissing = false);

// A column added after libraries were made, and the statement that fills it in the
// rows such a library already holds (empty: it stays empty).
struct AddedColumn
{
    QString table;
    QString column;
    QString fill;
};
const QList<AddedColumn> &addedColumns();
// Brings a library made by an earlier version up to this one: every column it lacks
// is added (and filled), every index it lacks is made. Nothing is done to a library
// that has them all.
void addMissing(Database &db);
// Fills the added columns where rows lack them: after rows came from an older file,
// or were written in bulk.
void fillAddedColumns(Database &db);
} // namespace Schema

} // namespace tarvo
