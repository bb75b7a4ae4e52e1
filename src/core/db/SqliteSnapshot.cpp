/*
 * Copies a SQLite database to a new file through SQLite's online backup, while one read
 * transaction holds the source still. writeNew opens the target through CopyFile, which deletes
 * the file on any throw unless finish() ran, then copies every page under a ReadSnapshot and
 * reports percent after each step. writeReplacing runs writeNew on a .part file beside the target
 * and renames it over the target. syncToDisk flushes the written file, and the folder after a
 * rename.
 */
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

// One read transaction for the whole copy: every page comes from the same moment,
// whatever other desks write meanwhile, and the copy never starts over.
class ReadSnapshot
{
public:
    explicit ReadSnapshot(Database &db)
        : m_db(db)
    {
        // BEGIN alone takes no snapshot in SQLite; the read of sqlite_master starts the read
        // transaction now, so every copied page comes from this moment.
        m_db.execDirect(u"BEGIN"_s);
        m_db.scalar(u"select count(*) from sqlite_master"_s);
    }
    ~ReadSnapshot()
    {
        try {
            // Only reads were made, so the rollback just ends the transaction; the error is
            // swallowed because a destructor must not throw.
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

// The new file while it is written: closed when it goes, and removed unless it was
// finished.
class CopyFile
{
public:
    explicit CopyFile(const QString &path)
        : m_path(path)
    {
        // sqlite3_open_v2 can return a connection even when it fails, so the message is read from
        // it before close() frees it and removes any file it made.
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &m_handle,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(m_handle));
            close();
            throw DbError(message + u": "_s + m_path);
        }
    }
    ~CopyFile() { close(); }
    CopyFile(const CopyFile &) = delete;
    CopyFile &operator=(const CopyFile &) = delete;

    sqlite3 *handle() const { return m_handle; }
    [[noreturn]] void fail(int rc) const { throw DbError(QString::fromUtf8(sqlite3_errstr(rc)) + u": "_s + m_path); }
    // Kept as a database file of its own: no write-ahead log beside it.
    void finish()
    {
        if (const int rc = sqlite3_exec(m_handle, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            rc != SQLITE_OK)
            fail(rc);
        m_finished = true;
        close();
    }

private:
    void close()
    {
        // sqlite3_close accepts a null handle, so close() may run twice, from finish() and then
        // from the destructor; the second run removes nothing because m_finished is set.
        sqlite3_close(m_handle);
        m_handle = nullptr;
        if (!m_finished)
            QFile::remove(m_path);
    }

    QString m_path;
    sqlite3 *m_handle = nullptr;
    bool m_finished = false;
};

} // namespace

void writeNew(Database &db, const QString &file, const Progress &progress)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    // writeNew never overwrites; writeReplacing removes its .part file first for this reason.
    if (QFileInfo::exists(path))
        throw DbError(u"文件已存在: "_s + path);
    auto *source = static_cast<sqlite3 *>(db.sqliteHandle());
    if (!source)
        throw DbError(u"不是 SQLite 数据库，不能这样备份"_s);
    // The copy outlives the snapshot: the inner block ends the read transaction before finish()
    // changes and closes the file.
    CopyFile copy(path);
    {
        const ReadSnapshot snapshot(db);
        sqlite3_backup *backup = sqlite3_backup_init(copy.handle(), "main", source, "main");
        if (!backup)
            copy.fail(sqlite3_errcode(copy.handle()));
        int rc = SQLITE_OK;
        do {
            // SQLITE_OK means pages remain and any other code ends the loop. Example: 10000 pages
            // take three steps, reported as 40, 81 and 100 percent.
            rc = sqlite3_backup_step(backup, kPagesPerStep);
            const int total = sqlite3_backup_pagecount(backup);
            if (progress && total > 0)
                progress(int(100LL * (total - sqlite3_backup_remaining(backup)) / total));
        } while (rc == SQLITE_OK);
        // finish frees the backup object before any failure is thrown; the step's code is checked
        // first.
        const int finished = sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE)
            copy.fail(rc);
        if (finished != SQLITE_OK)
            copy.fail(finished);
    }
    copy.finish();
    syncToDisk(path);
}

void writeReplacing(Database &db, const QString &file, const Progress &progress)
{
    const QFileInfo target(file);
    const QString part = target.absoluteFilePath() + u".part"_s;
    // A .part file left by an earlier failed run is removed, since writeNew refuses an existing
    // file.
    QFile::remove(part);
    try {
        writeNew(db, part, progress);
        // On POSIX, rename replaces the target in one step, so a reader sees either the old file
        // or the whole copy.
        if (std::rename(QFile::encodeName(part).constData(),
                        QFile::encodeName(target.absoluteFilePath()).constData()) != 0)
            throw DbError(QString::fromLocal8Bit(std::strerror(errno)) + u": "_s + file);
    } catch (...) {
        // Catches the error of writeNew and of the rename alike, then passes it on unchanged.
        QFile::remove(part);
        throw;
    }
    // Syncing the folder makes the rename itself reach the disk.
    syncToDisk(target.absolutePath());
}

void syncToDisk(const QString &path)
{
    // A read-only open works for files and folders alike; a path that cannot be opened is skipped.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace tarvo::SqliteSnapshot
