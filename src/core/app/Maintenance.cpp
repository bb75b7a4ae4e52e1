/*
 * Backs up, restores, repairs and compacts the library database, and does so only for a local
 * SQLite file; a PostgreSQL server or a file on a network share gets a message instead. Each file
 * operation closes the connection, takes the file through ExclusiveSqliteFile, builds a
 * replacement in the same folder and swaps it in. An InUse error becomes its own Outcome, so the
 * message can ask the other desks to exit first. Backups run an integrity check first and still
 * copy a damaged database, under a name that marks it. m_progress, when set, is handed to the
 * snapshot writers and called around compaction at exit.
 */
#include "Maintenance.h"

#include "Prompt.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/ExclusiveSqliteFile.h"
#include "core/db/FailureReason.h"
#include "core/db/ResultSet.h"
#include "core/db/SqliteRescue.h"
#include "core/db/SqliteSnapshot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tarvo {

namespace {

const QString kCaption = u"提示！"_s;

// True only when Ok is chosen; Cancel is passed as the default button.
bool askOkCancel(Prompt &prompt, const QString &text)
{
    return prompt.question(text, kCaption, Prompt::Button::Ok | Prompt::Button::Cancel, Prompt::Button::Cancel) ==
           Prompt::Button::Ok;
}

// What integrity_check finds wrong in the database the connection has open
// (unique indexes included); empty when it is sound. The quick check sees damage
// to the file's structure but does not hold every index against its rows.
enum class Check { Full, Quick };
QStringList integrityProblems(Database &db, Check depth = Check::Full)
{
    try {
        const ResultSet check = db.query(depth == Check::Full ? u"PRAGMA integrity_check"_s : u"PRAGMA quick_check"_s);
        QStringList problems;
        for (qsizetype row = 0; row < check.count(); ++row)
            problems << check.at(row, 0).toString();
        // A sound database answers with the single row "ok"; any other rows are returned as the
        // list of problems.
        return problems == QStringList{u"ok"_s} ? QStringList() : problems;
    } catch (const DbError &e) {
        // A check that cannot run counts as one problem, its error message, so the database is
        // treated as damaged.
        return {e.message()};
    }
}

// The check before a backup. The full check holds every index entry against its row:
// seconds for a small library, minutes for a million copies, where a backup would
// keep the librarian waiting at every exit. Beyond that size the backup takes the
// quick check; a restore and a repair always take the full one.
Check backupCheck(Database &db)
{
    constexpr qint64 kFullCheckBytes = 256LL * 1024 * 1024;
    // Size is page count times page size: 100000 pages of 4096 bytes is about 390 MiB, above the
    // 256 MiB limit, so the backup takes the quick check.
    const qint64 bytes = db.scalar(u"PRAGMA page_count"_s).toLongLong() * db.scalar(u"PRAGMA page_size"_s).toLongLong();
    return bytes <= kFullCheckBytes ? Check::Full : Check::Quick;
}

} // namespace

Maintenance::Maintenance(Database &db, Prompt &prompt, QString programFolder)
    : m_db(db)
    , m_prompt(prompt)
    , m_programFolder(std::move(programFolder))
{}

QString Maintenance::backupFolder() const
{
    // Backups go in a Backup folder under the program folder, not beside the database.
    return QDir(m_programFolder).filePath(u"Backup"_s);
}

QString Maintenance::proposedBackupName(const QDate &today)
{
    return u"Bck"_s + today.toString(u"yyyyMMdd") + u".TWB"_s;
}

QString Maintenance::damagedBackupName(const QDate &today)
{
    return u"Bck"_s + today.toString(u"yyyyMMdd") + u"-已损坏.TWB"_s;
}

QString Maintenance::databaseFile() const
{
    return QFileInfo(m_db.target().location).absoluteFilePath();
}

QString Maintenance::compactionFile() const
{
    return QFileInfo(databaseFile()).dir().filePath(u"DBtmp.mdb"_s);
}

Maintenance::Kind Maintenance::kind() const
{
    if (m_db.engine() == Engine::PostgreSQL)
        return Kind::Server;
    return m_db.target().onNetwork ? Kind::SharedFile : Kind::LocalFile;
}

void Maintenance::reopen()
{
    m_db.open(m_db.target());
}

Maintenance::Backup Maintenance::writeBackup(const ChooseFile &choose, const QDate &today)
{
    // A damaged database is still copied (it may be all there is), under a name
    // that says what it is.
    Backup backup;
    backup.damaged = !integrityProblems(m_db, backupCheck(m_db)).isEmpty();
    QDir().mkpath(backupFolder());
    // An empty name from choose means the choice was cancelled: the backup stays unwritten with no
    // failure text, and both callers then show nothing.
    backup.file = choose(backupFolder(), backup.damaged ? damagedBackupName(today) : proposedBackupName(today));
    if (backup.file.isEmpty())
        return backup;
    try {
        // A write error is not passed on; withReason turns it into the text stored in failure.
        SqliteSnapshot::writeReplacing(m_db, backup.file, m_progress);
        backup.written = true;
    } catch (const DbError &e) {
        backup.failure = withReason(u"备份不成功！"_s, m_db, e);
    }
    return backup;
}

QString Maintenance::backupText(const Backup &backup)
{
    if (!backup.written)
        return backup.failure;
    if (!backup.damaged)
        return u"备份成功！"_s;
    return u"数据库已损坏！备份文件只是损坏的数据库的副本：\n"_s + QDir::toNativeSeparators(backup.file) +
           u"\n请先用数据修复整理数据库，再重新备份。"_s;
}

bool Maintenance::backup(const ChooseFile &choose, const QDate &today)
{
    if (kind() == Kind::Server) {
        m_prompt.info(u"数据库在PostgreSQL服务器上，请在服务器上用 pg_dump 备份。"_s);
        return false;
    }
    if (!askOkCancel(m_prompt, u"是否确定备份数据？"_s))
        return false;
    const Backup written = writeBackup(choose, today);
    if (!written.file.isEmpty())
        m_prompt.info(backupText(written));
    // A damaged copy counts as a failed backup even though the file was written.
    return written.written && !written.damaged;
}

void Maintenance::backupOnExit(const ChooseFile &choose, const QDate &today)
{
    if (kind() == Kind::Server)
        return;
    const Backup written = writeBackup(choose, today);
    // No confirmation is asked at exit, and a sound backup passes silently; only failures and
    // damaged copies are reported.
    if (!written.file.isEmpty() && (!written.written || written.damaged))
        m_prompt.info(backupText(written));
}

Maintenance::Outcome Maintenance::compact()
{
    const QString temporary = compactionFile();
    bool made = false;
    // compact leaves the connection closed; compactAtExit calls it as the last step.
    m_db.close();
    try {
        ExclusiveSqliteFile file(databaseFile());
        file.snapshot(temporary);
        // made turns true only once the snapshot exists, so a failed snapshot leaves no temporary
        // to remove.
        made = true;
        file.replaceWith(temporary);
    } catch (const DbError &e) {
        if (made)
            QFile::remove(temporary);
        return e.kind() == DbError::Kind::InUse ? Outcome::InUse : Outcome::Failed;
    }
    return Outcome::Done;
}

QString Maintenance::failureText(const QString &text, Outcome outcome)
{
    if (outcome != Outcome::InUse)
        return text;
    return text + u"\n其他借还台正在使用数据库,请其他借还台退出本系统后再试。"_s;
}

QString Maintenance::damagedCopyName() const
{
    const QFileInfo file(databaseFile());
    // completeBaseName keeps every dot but the last, and the time stamp goes to the second, so
    // each repair of the same file gets its own copy name.
    return file.dir().filePath(file.completeBaseName() + u"-已损坏-"_s +
                               QDateTime::currentDateTime().toString(u"yyyyMMdd-hhmmss") + u'.' + file.suffix());
}

Maintenance::Repair Maintenance::rebuild()
{
    const QString temporary = compactionFile();
    Repair repair;
    m_db.close();
    try {
        ExclusiveSqliteFile file(databaseFile());
        // A damaged file is rescued into the temporary, and rescueInto returns what could not be
        // saved; a sound file is only snapshotted.
        const bool damaged = !file.integrityProblems().isEmpty();
        if (damaged)
            repair.lost = file.rescueInto(temporary);
        else
            file.snapshot(temporary);
        // The new file is checked before anything is replaced; a problem here leaves the original
        // untouched and is reported as a failure.
        if (const QStringList problems = SqliteRescue::fileProblems(temporary); !problems.isEmpty())
            throw DbError(problems.join(u'\n'));
        if (damaged) {
            repair.damagedCopy = damagedCopyName();
            // The damaged original is copied aside only after the rebuilt file has passed its
            // check, and before replaceWith overwrites it.
            file.copyTo(repair.damagedCopy);
        }
        file.replaceWith(temporary);
        repair.outcome = Outcome::Done;
    } catch (const DbError &e) {
        // The temporary is removed on every failure, whichever step threw.
        QFile::remove(temporary);
        repair.outcome = e.kind() == DbError::Kind::InUse ? Outcome::InUse : Outcome::Failed;
    }
    return repair;
}

QString Maintenance::repairText(const Repair &repair)
{
    if (repair.outcome != Outcome::Done)
        return failureText(u"数据整理出错！"_s, repair.outcome);
    // An empty damagedCopy means the file was sound and was only compacted.
    if (repair.damagedCopy.isEmpty())
        return u"数据整理成功！"_s;
    const QString saved =
        repair.lost.isEmpty() ? u"所有记录都已救出。"_s : u"以下部分未能救出：\n"_s + repair.lost.join(u'\n');
    return u"数据库已损坏，已重建。"_s + saved + u"\n损坏的原文件另存为：\n"_s +
           QDir::toNativeSeparators(repair.damagedCopy);
}

void Maintenance::repair(const Progress &progress, const std::function<void()> &finished)
{
    switch (kind()) {
    case Kind::Server:
        m_prompt.info(u"数据库在PostgreSQL服务器上，由服务器自行整理，无需修复。"_s);
        return;
    case Kind::SharedFile:
        m_prompt.info(u"数据库在网络共享上，其他工作站可能正在使用，不能在此整理。"_s);
        return;
    case Kind::LocalFile:
        break;
    }
    // Progress goes to 20 before the rebuild and to 100 only on success; finished runs in every
    // case, before the message.
    progress(20);
    const Repair done = rebuild();
    // The connection is reopened whatever the outcome, since rebuild closed it.
    reopen();
    if (done.outcome == Outcome::Done)
        progress(100);
    finished();
    m_prompt.info(repairText(done));
}

void Maintenance::compactAtExit()
{
    // Every path leaves the connection closed, whether or not compaction runs.
    if (kind() != Kind::LocalFile || !worthCompacting()) {
        m_db.close();
        return;
    }
    if (m_progress)
        m_progress(0);
    compact();
    if (m_progress)
        m_progress(100);
}

bool Maintenance::worthCompacting()
{
    if (!m_db.isOpen() || m_db.engine() != Engine::SQLite)
        return false;
    const qint64 pages = m_db.scalar(u"PRAGMA page_count"_s).toLongLong();
    const qint64 free = m_db.scalar(u"PRAGMA freelist_count"_s).toLongLong();
    // Compaction happens only when at least a fifth of the pages are free: with 1000 pages, 200
    // free pages qualify (1000 >= 1000), but 199 do not (995).
    return free > 0 && free * 5 >= pages;
}

void Maintenance::restore(const ChooseFile &choose)
{
    switch (kind()) {
    case Kind::Server:
        m_prompt.info(u"数据库在PostgreSQL服务器上，请在服务器上用 pg_restore 恢复。"_s);
        return;
    case Kind::SharedFile:
        m_prompt.info(u"数据库在网络共享上，其他工作站可能正在使用，不能在此恢复。"_s);
        return;
    case Kind::LocalFile:
        break;
    }
    if (!askOkCancel(m_prompt, u"恢复前,用户不能进行任何操作,\n\n是否现在恢复数据？"_s))
        return;
    const QString chosen = choose(backupFolder(), QString());
    if (chosen.isEmpty())
        return;

    // Only a sound library database may take the place of the one in use.
    Database backup;
    try {
        // The file is opened read-only; one SQLite cannot open is reported as not a backup of this
        // system.
        backup.open({Engine::SQLite, chosen, false}, Database::OpenMode::ReadOnly);
    } catch (const DbError &) {
        m_prompt.info(u"恢复不成功！\n所选的文件不是本系统的数据备份。"_s);
        return;
    }
    // A restore always takes the full check, whatever the file size.
    if (!integrityProblems(backup).isEmpty()) {
        backup.close();
        m_prompt.info(u"恢复不成功！\n所选的备份文件已损坏，不能用来恢复。"_s);
        return;
    }

    const QString restored = databaseFile() + u".restoring"_s;
    Outcome outcome = Outcome::Failed;
    m_db.close();
    try {
        ExclusiveSqliteFile file(databaseFile());
        // A copy of the current data is taken into compactionFile before anything changes.
        file.snapshot(compactionFile());
        // A leftover .restoring file from an earlier attempt is removed first, because writeNew
        // writes a new file.
        QFile::remove(restored);
        SqliteSnapshot::writeNew(backup, restored, m_progress);
        file.replaceWith(restored);
        outcome = Outcome::Done;
    } catch (const DbError &e) {
        QFile::remove(restored);
        // Any other error leaves outcome as Failed.
        if (e.kind() == DbError::Kind::InUse)
            outcome = Outcome::InUse;
    }
    backup.close();
    // The copy of the data in use is needed only while the file is being replaced.
    if (outcome != Outcome::InUse)
        QFile::remove(compactionFile());
    reopen();
    // An InUse failure adds the request for the other desks to exit.
    m_prompt.info(outcome == Outcome::Done ? u"恢复成功！"_s : failureText(u"恢复不成功！"_s, outcome));
}

} // namespace tarvo
