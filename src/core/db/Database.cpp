/*
 * Wraps one Qt SQL connection to SQLite or PostgreSQL under a connection name unique to each
 * Database. open picks the engine, checks that the operators table exists and, in library mode,
 * adds missing schema. Statements run through run, which prepares each SQL text once, keeps it in
 * a cache, binds the parameters positionally and turns a failure into a DbError. The query helpers
 * copy results into a ResultSet. begin, commit and rollback keep a flag that forbids nesting.
 * TimeLimit bounds a statement's running time for as long as it lives.
 */
#include "Database.h"

#include "Schema.h"
#include "SeedData.h"

#include "DbError.h"
#include "PgUri.h"
#include "PinyinOrder.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {
// When the cache reaches this many statements it is emptied all at once.
constexpr int kStatementCacheSize = 128;
// How long SQLite waits for another desk's lock before giving up. TimeLimit restores this value
// when it ends.
constexpr int kBusyTimeoutMs = 10000;

// PostgreSQL's codes for a transaction it broke off so that another could go on.
bool isConflict(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // 40P01 is deadlock_detected and 40001 is serialization_failure.
    return code == u"40P01" || code == u"40001";
}

// PostgreSQL's unique_violation; SQLite's extended codes for a unique index and a
// primary key.
bool isDuplicate(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    // 2067 and 1555 are SQLite's unique and primary key codes. A bare 19 is a constraint of any
    // kind, so only its message tells a unique failure apart.
    return code == u"23505" || code == u"2067" || code == u"1555" ||
           (code == u"19" && error.databaseText().contains(u"UNIQUE constraint failed"));
}

DbError statementError(const QSqlError &error, const QString &sql)
{
    // A conflict is tested before a duplicate.
    const DbError::Kind kind = isConflict(error)    ? DbError::Kind::Conflict
                               : isDuplicate(error) ? DbError::Kind::Duplicate
                                                    : DbError::Kind::Engine;
    // The failing SQL is appended to the engine's message.
    return DbError(error.text() + u"\n"_s + sql, kind);
}

QString nextConnectionName()
{
    static QAtomicInt counter;
    // Names run "tarvo-1", "tarvo-2" and so on. The atomic counter keeps them apart even when
    // Database objects are made on several threads.
    return u"tarvo-"_s + QString::number(counter.fetchAndAddRelaxed(1) + 1);
}
} // namespace

Database::Database()
    : m_connectionName(nextConnectionName())
{}

Database::~Database()
{
    close();
}

void Database::open(const ConnectionTarget &target, OpenMode mode)
{
    // Reopening first drops any earlier connection and its cached statements.
    close();
    m_target = target;
    try {
        if (target.engine == Engine::SQLite)
            openSqlite(mode);
        else
            openPostgres();
        // A database being created has no tables yet to check.
        if (mode != OpenMode::Create)
            checkLibraryTables();
        if (mode == OpenMode::Library) {
            Schema::addMissing(*this);
            Schema::ensureTitleSearch(*this);
            SeedData::addMissingLayouts(*this);
        }
    } catch (...) {
        // Any failure, including one in the schema steps, closes the connection again before the
        // error goes on, so no half-opened connection stays.
        close();
        throw;
    }
}

void Database::openSqlite(OpenMode mode)
{
    const QFileInfo file(m_target.location);
    // Only Create mode may point at a file that does not exist yet.
    if (mode != OpenMode::Create && !file.isFile())
        throw DbError(u"数据库文件不存在: "_s + m_target.location);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
    db.setDatabaseName(file.absoluteFilePath());
    const QString busy = u"QSQLITE_BUSY_TIMEOUT="_s + QString::number(kBusyTimeoutMs);
    db.setConnectOptions(mode == OpenMode::ReadOnly ? busy + u";QSQLITE_OPEN_READONLY"_s : busy);
    if (!db.open())
        throw DbError(db.lastError().text());
    // Indexes in pinyin order need the collation before any statement touches them.
    PinyinOrder::registerOn(db);
    // A file only read is left exactly as it is, journal mode included.
    if (mode == OpenMode::ReadOnly)
        return;
    // WAL lets readers go on while a desk writes; it needs shared memory, which a
    // network share does not give, so a shared file keeps the rollback journal.
    execDirect(m_target.onNetwork ? u"PRAGMA journal_mode=DELETE"_s : u"PRAGMA journal_mode=WAL"_s);
    // FULL makes each commit wait until its data is on disk.
    execDirect(u"PRAGMA synchronous=FULL"_s);
}

void Database::openPostgres()
{
    const PgUri uri = PgUri::parse(m_target.location);
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, m_connectionName);
    db.setHostName(uri.host);
    // A negative port means the URI gave none, so the driver's default port is used.
    if (uri.port >= 0)
        db.setPort(uri.port);
    db.setUserName(uri.user);
    db.setPassword(uri.password);
    db.setDatabaseName(uri.database);
    db.setConnectOptions(uri.options);
    if (!db.open())
        throw DbError(db.lastError().text());
    execDirect(u"SET client_min_messages TO warning"_s);
}

void Database::checkLibraryTables()
{
    // Any file or database that lacks the operators table is not a library database.
    query(u"select UseCode from SystemUser"_s + dialect().limitClause(1));
}

void Database::close()
{
    // Cached statements are dropped first because they hold the connection.
    m_statements.clear();
    m_inTransaction = false;
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_connectionName) && QSqlDatabase::database(m_connectionName, false).isOpen();
}

void Database::fail(const QSqlQuery &query, const QString &sql) const
{
    throw statementError(query.lastError(), sql);
}

QSqlQuery &Database::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it;
    // The cache is keyed by the exact SQL text, so texts differing only in spacing take separate
    // entries.
    if (m_statements.size() >= kStatementCacheSize)
        m_statements.clear();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // Results are read once, front to back, which saves Qt from buffering rows for going back.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(query, sql);
    return *m_statements.insert(sql, std::move(query));
}

QSqlQuery &Database::run(const QString &sql, const QVariantList &params)
{
    if (!isOpen())
        throw DbError(u"数据库未连接"_s);
    // The returned statement is the cached one, so its result has to be read or finished before
    // the same SQL runs again.
    QSqlQuery &query = prepared(sql);
    bindAndExec(query, sql, params);
    return query;
}

void Database::bindAndExec(QSqlQuery &query, const QString &sql, const QVariantList &params)
{
    const Dialect &d = dialect();
    // Parameters bind by position in list order, each first converted by the engine's dialect.
    for (qsizetype i = 0; i < params.size(); ++i)
        query.bindValue(int(i), d.bindValue(params.at(i)));
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        // A SQLite statement the engine refused is dropped, so a later retry prepares
        // afresh. A PostgreSQL one stays valid; dropping it inside the failed
        // transaction would fail too and leave it on the server.
        if (engine() == Engine::SQLite)
            m_statements.remove(sql);
        throw statementError(error, sql);
    }
}

int Database::exec(const QString &sql, const QVariantList &params)
{
    QSqlQuery &query = run(sql, params);
    const int affected = query.numRowsAffected();
    // Finishing releases the statement's result while it stays prepared in the cache.
    query.finish();
    return affected;
}

void Database::execDirect(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (!query.exec(sql))
        fail(query, sql);
}

ResultSet Database::query(const QString &sql, const QVariantList &params)
{
    return readAll(run(sql, params), sql, params);
}

ResultSet Database::search(const QString &sql, const QVariantList &params)
{
    // SQLite searches as fast through the kept statement.
    if (engine() == Engine::SQLite)
        return query(sql, params);
    if (!isOpen())
        throw DbError(u"数据库未连接"_s);
    // On PostgreSQL a search uses a one-off statement that is never cached.
    QSqlQuery once(QSqlDatabase::database(m_connectionName, false));
    once.setForwardOnly(true);
    if (!once.prepare(sql))
        fail(once, sql);
    bindAndExec(once, sql, params);
    return readAll(once, sql, params);
}

ResultSet Database::readAll(QSqlQuery &query, const QString &sql, const QVariantList &params)
{
    const QSqlRecord record = query.record();
    QStringList fields;
    fields.reserve(record.count());
    for (int i = 0; i < record.count(); ++i)
        fields << record.fieldName(i);
    QList<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row << query.value(i);
        rows << std::move(row);
    }
    query.finish();
    // The ResultSet keeps the SQL and parameters together with every row read.
    return ResultSet(this, sql, params, std::move(fields), std::move(rows));
}

QVariant Database::scalar(const QString &sql, const QVariantList &params)
{
    QSqlQuery &query = run(sql, params);
    QVariant value;
    // An empty result gives a null QVariant.
    if (query.next())
        value = query.value(0);
    query.finish();
    return value;
}

qint64 Database::insertReturningId(const QString &sql, const QVariantList &params)
{
    if (engine() == Engine::PostgreSQL)
        return scalar(sql + u" RETURNING Id"_s, params).toLongLong();
    QSqlQuery &query = run(sql, params);
    const qint64 id = query.lastInsertId().toLongLong();
    query.finish();
    return id;
}

bool Database::exists(const QString &select, const QVariantList &params)
{
    // A row counts only when its first column is not null.
    return !scalar(select + dialect().limitClause(1), params).isNull();
}

qint64 Database::countRows(const QString &select, const QVariantList &params)
{
    // The select is wrapped as a subquery, so it may carry its own grouping or ordering.
    return scalar(u"select count(*) from ("_s + select + u") counted"_s, params).toLongLong();
}

QSqlRecord Database::columns(const QString &select, const QVariantList &params)
{
    // A limit of 0 yields the field names without reading any row.
    QSqlQuery &query = run(u"select * from ("_s + select + u") q"_s + dialect().limitClause(0), params);
    const QSqlRecord record = query.record();
    query.finish();
    return record;
}

ResultSet Database::page(const QString &select, const QVariantList &params, qint64 offset, qint64 count)
{
    return query(select + dialect().limitClause(count, offset), params);
}

QStringList Database::tables() const
{
    return QSqlDatabase::database(m_connectionName, false).tables(QSql::Tables);
}

void Database::begin()
{
    // The flag is set only after BEGIN succeeds, so a failed begin leaves no transaction marked.
    if (m_inTransaction)
        throw DbError(u"事务不能嵌套"_s);
    execDirect(dialect().beginTransaction());
    m_inTransaction = true;
}

void Database::commit()
{
    // If COMMIT throws, the flag stays set, and a later rollback is still needed to clear it.
    execDirect(u"COMMIT"_s);
    m_inTransaction = false;
}

void Database::rollback()
{
    // The flag is cleared first and the result of ROLLBACK is ignored, so rollback never throws.
    m_inTransaction = false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.exec(u"ROLLBACK"_s);
}

void *Database::sqliteHandleOf(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    // Any driver other than SQLite gives no handle.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

Database::TimeLimit::TimeLimit(Database &db, int milliseconds)
    : m_db(db)
    , m_milliseconds(milliseconds)
{
    m_clock.start();
    if (m_db.engine() == Engine::SQLite) {
        if (auto *handle = static_cast<sqlite3 *>(m_db.sqliteHandle())) {
            // Asked every few thousand steps of the engine; a nonzero answer interrupts.
            sqlite3_progress_handler(handle, 4000, &TimeLimit::progress, this);
            // Waiting for a lock is bounded by the same limit.
            sqlite3_busy_timeout(handle, milliseconds);
        }
    } else {
        // PostgreSQL takes the limit in milliseconds for each statement of the session.
        m_db.execDirect(u"SET statement_timeout = "_s + QString::number(milliseconds));
    }
}

Database::TimeLimit::~TimeLimit()
{
    try {
        if (m_db.engine() == Engine::SQLite) {
            if (auto *handle = static_cast<sqlite3 *>(m_db.sqliteHandle())) {
                sqlite3_progress_handler(handle, 0, nullptr, nullptr);
                // The handler is removed and the busy wait is set back to its normal value.
                sqlite3_busy_timeout(handle, kBusyTimeoutMs);
            }
        } else {
            // Zero turns PostgreSQL's statement timeout off.
            m_db.execDirect(u"SET statement_timeout = 0"_s);
        }
    } catch (const DbError &) {
        // The connection is gone; its settings went with it.
    }
}

bool Database::TimeLimit::expired() const
{
    return m_clock.elapsed() >= m_milliseconds;
}

int Database::TimeLimit::progress(void *limit)
{
    // A nonzero answer makes SQLite abort the running statement, which then fails as interrupted.
    return static_cast<const TimeLimit *>(limit)->expired() ? 1 : 0;
}

} // namespace tarvo
