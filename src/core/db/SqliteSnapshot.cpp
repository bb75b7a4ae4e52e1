#include "SqliteSnapshot.h"

#include "Database.h"
#include "DbError.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarvo::SqliteSnapshot {

namespace {

// Pages copied per step: a step between two progress reports.
constexpr int kPagesPerStep = 4096;

struct Connection
{
    sqlite3 *handle = nullptr;
    ~Connection() { sqlite3_close(handle); }
};

// One read transaction for the whole copy: every page comes from the same moment,
// whatever other desks write meanwhile, and the copy never starts over.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(Database &db)
        : m_db(db)
    {
        m_db.execDirect(u"BEGIN"_s);
        m_db.scalar(u"select count(*) from sqlite_master"_s);
    }
    ~ReadSnapshot()
    {
        try {
            m_db.execDirect(u"ROLLBACK"_s);
        } catch (const DbError &) {
            // The connection is gone: its read transaction went with it.
        }
    }
    ReadSnapshot(const ReadSnapshot &) = delete;
    ReadSnapshot &operator=(const ReadSnapshot &) = delete;

private:
    Database &m_db;
};

[[noreturn]] void fail(sqlite3 *handle, const QString &file)
{
    throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)) + u": "_s + file);
}

} // namespace

void writeNew(Database &db, const QString &file, const Progress &progress)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    if (QFileInfo::exists(path))
        throw DbError(u"文件已存在: "_s + path);
    auto *source = static_cast<sqlite3 *>(db.sqliteHandle());
    if (!source)
        throw DbError(u"不是 SQLite 数据库，不能这样备份"_s);
    Connection copy;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &copy.handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        QFile::remove(path);
        fail(copy.handle, path);
    }
    int rc = SQLITE_OK;
    try {
        const ReadSnapshot snapshot(db);
        sqlite3_backup *backup = sqlite3_backup_init(copy.handle, "main", source, "main");
        if (!backup)
            fail(copy.handle, path);
        do {
            rc = sqlite3_backup_step(backup, kPagesPerStep);
            const int total = sqlite3_backup_pagecount(backup);
            if (progress && total > 0)
                progress(int(100LL * (total - sqlite3_backup_remaining(backup)) / total));
        } while (rc == SQLITE_OK);
        sqlite3_backup_finish(backup);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    // The copy is a file of its own: no write-ahead log beside it.
    if (rc != SQLITE_DONE || sqlite3_errcode(copy.handle) != SQLITE_OK ||
        sqlite3_exec(copy.handle, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString message =
            QString::fromUtf8(sqlite3_errstr(rc == SQLITE_DONE ? sqlite3_errcode(copy.handle) : rc));
        sqlite3_close(copy.handle);
        copy.handle = nullptr;
        QFile::remove(path);
        throw DbError(message + u": "_s + path);
    }
    sqlite3_close(copy.handle);
    copy.handle = nullptr;
    syncToDisk(path);
}

void writeReplacing(Database &db, const QString &file, const Progress &progress)
{
    const QFileInfo target(file);
    const QString part = target.absoluteFilePath() + u".part"_s;
    QFile::remove(part);
    try {
        writeNew(db, part, progress);
        if (std::rename(QFile::encodeName(part).constData(),
                        QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
            throw DbError(QString::fromLocal8Bit(std::strerror(errno)) + u": "_s + file);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    syncToDisk(target.absolutePath());
}

void syncToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace tarvo::SqliteSnapshot
