/*
 * Builds a new library database on either engine. create picks the path by engine. Each path opens
 * a Database in Create mode, runs the dialect's preamble, then creates the tables and starting
 * rows in one transaction, then hands the database to fill when one is given. SQLite is built
 * under a ".building" name and renamed only at the end. PostgreSQL creates the database through
 * the maintenance database when it is absent, and refuses one that already holds tables.
 */
#include "DeliveredDatabase.h"

#include "Database.h"
#include "DbError.h"
#include "PgUri.h"
#include "Schema.h"
#include "SeedData.h"
#include "Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace tarvo::DeliveredDatabase {

namespace {

// The commit is reached only after every schema statement and the seed load succeeded, so the
// tables and starting rows are committed together.
void createSchemaAndRows(Database &db)
{
    Transaction transaction(db);
    for (const QString &statement : Schema::createStatements(db.dialect()))
        db.execDirect(statement);
    SeedData::load(db);
    transaction.commit();
}

// A new SQLite database is built under a temporary name and renamed at the end, so a
// failure leaves no half-made file behind.
void createSqlite(const ConnectionTarget &target, const std::function<void(Database &)> &fill)
{
    const QFileInfo file(target.location);
    if (file.exists())
        throw DbError(u"database file already exists: "_s + target.location);
    if (!QDir().mkpath(file.absolutePath()))
        throw DbError(u"cannot create folder "_s + file.absolutePath());
    // For "lib/library.db" the work goes into "lib/library.db.building", and its sidecars get the
    // -wal, -shm and -journal suffixes.
    const QString building = file.absoluteFilePath() + u".building"_s;
    // What a killed run left: its log must never be read into the new file.
    const auto removeBuilding = [&building] {
        for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s})
            QFile::remove(building + suffix);
    };
    // Cleared before the open, so a leftover file or log from a killed run is never opened as part
    // of the new database.
    removeBuilding();
    try {
        Database db;
        ConnectionTarget buildTarget = target;
        buildTarget.location = building;
        db.open(buildTarget, Database::OpenMode::Create);
        for (const QString &statement : db.dialect().databasePreamble())
            db.execDirect(statement);
        createSchemaAndRows(db);
        // Closed and reopened in the default Library mode, so fill works on the database as a
        // finished library is opened.
        db.close();
        if (fill) {
            db.open(buildTarget);
            fill(db);
            db.close();
        }
    } catch (...) {
        removeBuilding();
        throw;
    }
    if (!QFile::rename(building, file.absoluteFilePath()))
        throw DbError(u"cannot rename "_s + building);
}

void createPostgres(const ConnectionTarget &target, const std::function<void(Database &)> &fill)
{
    const PgUri uri = PgUri::parse(target.location);
    // The name is spliced into CREATE DATABASE, which takes no bound parameter, so only plain
    // identifiers pass.
    static const QRegularExpression plainName(u"^[A-Za-z_][A-Za-z0-9_]*$"_s);
    if (!plainName.match(uri.database).hasMatch())
        throw DbError(u"database name must be letters, digits and _: "_s + uri.database);

    // The database itself is made through the server's maintenance database.
    PgUri maintenance = uri;
    maintenance.database = u"postgres"_s;
    {
        Database server;
        // The inner block ends the maintenance connection before the new database is opened.
        server.open({Engine::PostgreSQL, maintenance.toUri(), true}, Database::OpenMode::Create);
        const bool exists =
            server.scalar(u"select count(*) from pg_database where datname = ?"_s, {uri.database.toLower()}).toInt() >
            0;
        if (!exists)
            server.execDirect(u"CREATE DATABASE "_s + uri.database);
    }
    Database db;
    db.open(target, Database::OpenMode::Create);
    // Also covers a database that already existed: any table in its current schema refuses it, and
    // only an empty one is filled.
    const int tables =
        db.scalar(u"select count(*) from information_schema.tables where table_schema = current_schema()"_s).toInt();
    if (tables > 0)
        throw DbError(u"database already holds tables: "_s + uri.database);
    for (const QString &statement : db.dialect().databasePreamble())
        db.execDirect(statement);
    createSchemaAndRows(db);
    if (fill) {
        db.open(target);
        fill(db);
    }
}

} // namespace

void create(const ConnectionTarget &target, const std::function<void(Database &)> &fill)
{
    if (target.engine == Engine::SQLite)
        createSqlite(target, fill);
    else
        createPostgres(target, fill);
}

} // namespace tarvo::DeliveredDatabase
