#include "RankingTable.h"

#include "core/db/Database.h"
#include "core/db/DbError.h"

#include <atomic>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

QString sqliteType(ColumnType type)
{
    switch (type) {
    case ColumnType::Int16:
    case ColumnType::Int32:
    case ColumnType::AutoNumber:
    case ColumnType::Bool:
        return u"INTEGER"_s;
    case ColumnType::Double:
    case ColumnType::Money:
        return u"REAL"_s;
    case ColumnType::Blob:
        return u"BLOB"_s;
    default:
        return u"TEXT"_s;
    }
}

} // namespace

RankingTable::RankingTable(Database &db, const RankingStatement &ranking)
    : m_db(db)
{
    static std::atomic<int> made = 0;
    m_name = u"ranking_"_s + QString::number(++made);
    const bool sqlite = db.engine() == Engine::SQLite;
    QStringList columns{sqlite ? u"RowNo integer primary key"_s : u"RowNo bigint primary key"_s};
    // The rows come from checked tables: SQLite's copy takes the plain types (checking
    // a million rows again costs half a second), PostgreSQL's the columns' own.
    for (const ColumnDef &c : ranking.columns)
        columns << c.name + u' ' +
                       (sqlite ? sqliteType(c.type) : db.dialect().columnDefinition(c.name, c.type, c.size));
    db.execDirect(u"create temp table "_s + m_name + u" ("_s + columns.join(u", "_s) + u')');
    try {
        QStringList names;
        for (const ColumnDef &c : ranking.columns)
            names << c.name;
        // SQLite numbers the rows as they come, in the order asked for (RowNo is the
        // rowid); PostgreSQL inserts in no promised order, so each row carries its rank.
        if (sqlite)
            db.exec(u"insert into "_s + m_name + u" ("_s + names.join(u", "_s) + u") "_s + ranking.select() +
                        u" order by "_s + ranking.orderOn(db.dialect()),
                    ranking.params);
        else
            db.exec(u"insert into "_s + m_name + u" select row_number() over (order by "_s +
                        ranking.orderOn(db.dialect()) + u"), "_s + ranking.expressions.join(u", "_s) + ranking.from,
                    ranking.params);
        // The planner knows nothing of a new table's rows until it is analysed.
        if (!sqlite)
            db.execDirect(u"analyze "_s + m_name);
    } catch (const DbError &) {
        db.execDirect(u"drop table "_s + m_name);
        throw;
    }
}

RankingTable::~RankingTable()
{
    try {
        m_db.execDirect(u"drop table if exists "_s + m_name);
    } catch (const DbError &) {
        // A lost connection took its temporary tables with it.
    }
}

ListQuery RankingTable::rows() const
{
    return {u"select * from "_s + m_name, {}, u"RowNo"_s, u"RowNo"_s};
}

} // namespace tarvo
