#include "SqliteRescue.h"

#include "DbError.h"
#include "PinyinOrder.h"
#include "SqliteSnapshot.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarvo::SqliteRescue {

namespace {

// Rows read in one statement while a table reads cleanly.
constexpr int kRowsPerStep = 256;
// Beyond this a jump over damage would pass every rowid there can be.
constexpr qint64 kLongestJump = qint64(1) << 62;

QSqlQuery run(const QSqlDatabase &db, const QString &sql, const QVariantList &params = {})
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    for (const QVariant &param : params)
        query.addBindValue(param);
    if (!ok || !query.exec())
        throw DbError(query.lastError().text() + u"\n"_s + sql);
    return query;
}

QVariant value(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query = run(db, sql);
    return query.next() ? query.value(0) : QVariant();
}

QString quoted(const QString &name)
{
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

struct SchemaEntry
{
    QString type;
    QString name;
    QString sql;
};

// The schema to rebuild: full-text tables, their shadow tables and the triggers
// that keep them are left out.
QList<SchemaEntry> readSchema(const QSqlDatabase &db)
{
    QList<SchemaEntry> entries;
    QSqlQuery query = run(db, u"select type, name, sql from sqlite_master where sql is not null order by rowid"_s);
    while (query.next())
        entries.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    QStringList fullText;
    for (const SchemaEntry &entry : std::as_const(entries)) {
        if (entry.sql.startsWith(u"CREATE VIRTUAL TABLE", Qt::CaseInsensitive))
            fullText << entry.name;
    }
    entries.removeIf([&](const SchemaEntry &entry) {
        if (entry.name.startsWith(u"sqlite_"))
            return true;
        return std::any_of(fullText.cbegin(), fullText.cend(), [&](const QString &table) {
            return entry.name == table || entry.name.startsWith(table + u'_') ||
                   (entry.type == u"trigger" && entry.sql.contains(table, Qt::CaseInsensitive));
        });
    });
    return entries;
}

// A connection of its own to a file, closed when it goes.
class OwnConnection
{
public:
    explicit OwnConnection(const QString &file)
    {
        static QAtomicInt counter;
        m_name = u"tarvo-rescue-"_s + QString::number(counter.fetchAndAddRelaxed(1) + 1);
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_name);
        db.setDatabaseName(file);
        if (!db.open()) {
            const QString text = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw DbError(text);
        }
        // The indexes in pinyin order are rebuilt with the collation they were made with.
        PinyinOrder::registerOn(db);
    }
    ~OwnConnection()
    {
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    OwnConnection(const OwnConnection &) = delete;
    OwnConnection &operator=(const OwnConnection &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

// Copies one table's rows into the attached file; false when some could not be read.
bool copyTable(const QSqlDatabase &db, const QString &table)
{
    const QString insert = u"INSERT INTO rescued."_s + quoted(table) + u" SELECT * FROM main."_s + quoted(table);
    try {
        run(db, insert);
        return true;
    } catch (const DbError &) {
        // Damaged somewhere: read on in rowid order, stepping over what cannot be read.
    }
    const QString lastCopied = u"select max(rowid) from rescued."_s + quoted(table);
    const QString readOn = insert + u" WHERE rowid > ? ORDER BY rowid LIMIT ?"_s;
    qint64 after = std::numeric_limits<qint64>::min();
    qint64 jump = 0;
    int rows = kRowsPerStep;
    bool lostSome = false;
    for (;;) {
        if (jump > 0 && after > std::numeric_limits<qint64>::max() - jump)
            break;
        try {
            if (run(db, readOn, {after + jump, rows}).numRowsAffected() == 0)
                break;
            after = value(db, lastCopied).toLongLong();
            jump = 0;
            rows = kRowsPerStep;
        } catch (const DbError &) {
            if (rows > 1) {
                rows = 1; // one by one up to the damage
                continue;
            }
            lostSome = true;
            jump = jump == 0 ? 1 : jump * 2;
            if (jump > kLongestJump)
                break;
        }
    }
    return !lostSome;
}

// Every table's rows into the attached file; what could not be read, one line per table.
QStringList copyRows(const QSqlDatabase &damaged, const QList<SchemaEntry> &schema)
{
    QStringList lost;
    for (const SchemaEntry &entry : schema) {
        if (entry.type != u"table" || copyTable(damaged, entry.name))
            continue;
        const qint64 saved = value(damaged, u"select count(*) from rescued."_s + quoted(entry.name)).toLongLong();
        lost << u"表%1有损坏的记录未能读出，已救出%2条。"_s.arg(entry.name).arg(saved);
    }
    try {
        // The numbering of new rows goes on where it was.
        run(damaged, u"DELETE FROM rescued.sqlite_sequence"_s);
        run(damaged, u"INSERT INTO rescued.sqlite_sequence SELECT * FROM main.sqlite_sequence"_s);
    } catch (const DbError &) {
        // No numbered table, or its counters unreadable: they restart from the rows kept.
    }
    return lost;
}

} // namespace

QStringList integrityProblems(const QSqlDatabase &db)
{
    QStringList problems;
    try {
        QSqlQuery query = run(db, u"PRAGMA integrity_check"_s);
        while (query.next())
            problems << query.value(0).toString();
    } catch (const DbError &e) {
        return {e.message()};
    }
    if (problems == QStringList{u"ok"_s})
        problems.clear();
    return problems;
}

QStringList fileProblems(const QString &file)
{
    try {
        OwnConnection connection(file);
        return integrityProblems(connection.db());
    } catch (const DbError &e) {
        return {e.message()};
    }
}

QStringList copyReadableRows(const QSqlDatabase &damaged, const QString &newFile)
{
    const QList<SchemaEntry> schema = readSchema(damaged);
    const QString target = QFileInfo(newFile).absoluteFilePath();
    if (QFileInfo::exists(target) && !QFile::remove(target))
        throw DbError(u"无法删除上次遗留的临时文件: "_s + target);
    {
        OwnConnection rescued(target);
        for (const SchemaEntry &entry : schema) {
            if (entry.type == u"table")
                run(rescued.db(), entry.sql);
        }
    }

    QStringList lost;
    run(damaged, u"ATTACH DATABASE ? AS rescued"_s, {target});
    try {
        lost = copyRows(damaged, schema);
    } catch (const DbError &) {
        run(damaged, u"DETACH DATABASE rescued"_s);
        throw;
    }
    run(damaged, u"DETACH DATABASE rescued"_s);

    OwnConnection rescued(target);
    for (const SchemaEntry &entry : schema) {
        if (entry.type == u"table")
            continue;
        try {
            run(rescued.db(), entry.sql);
        } catch (const DbError &e) {
            lost << u"%1未能重建：%2"_s.arg(entry.name, e.message().section(u'\n', 0, 0));
        }
    }
    SqliteSnapshot::syncToDisk(target);
    return lost;
}

} // namespace tarvo::SqliteRescue
