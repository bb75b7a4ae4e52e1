#pragma once

#include <QDate>
#include <QStringList>
#include <functional>

namespace tarvo {

class Database;
class Prompt;

// Backup, restore and compaction of the library database, with the system's
// questions and messages. A backup is a consistent snapshot taken through the
// connection, so other desks may go on working; a restore or a compaction
// replaces the file only while no connection at all has it open.
//
// They work on the SQLite file in use. A file on a network share is backed up
// but neither restored nor compacted here, since other desks may have it open;
// a PostgreSQL server keeps its own backups and needs no compaction: both say so.
class Maintenance
{
public:
    // Asks for a file: the folder it starts in and the proposed name; empty when cancelled.
    using ChooseFile = std::function<QString(const QString &folder, const QString &proposedName)>;

    // How far a long step has come, in percent.
    using Progress = std::function<void(int percent)>;

    Maintenance(Database &db, Prompt &prompt, QString programFolder);
    // Backups, restores and the compaction at exit report through it from now on.
    void reportProgressTo(Progress progress) { m_progress = std::move(progress); }

    // Backup/ in the program folder, where backups go by default.
    QString backupFolder() const;
    // "Bck" + the date as yyyymmdd + ".TWB".
    static QString proposedBackupName(const QDate &today);
    // The name proposed when the database fails its integrity check: "Bck" + the
    // date + "-已损坏.TWB".
    static QString damagedBackupName(const QDate &today);
    // Data/DBtmp.mdb beside the database: the compacted copy while a compaction runs.
    QString compactionFile() const;

    // 数据备份: "是否确定备份数据？", then the copy to the chosen file. The database is
    // checked first: a damaged one is still copied, and said to be damaged. True
    // when a sound copy was written.
    bool backup(const ChooseFile &choose, const QDate &today);
    // 备份退出: the copy without the question; a message only when it fails or the
    // database is damaged.
    void backupOnExit(const ChooseFile &choose, const QDate &today);
    // 数据恢复: the question, the chosen backup put in place of the database once it
    // has passed the full integrity check. The current data is kept in DBtmp.mdb
    // until the restore has succeeded.
    void restore(const ChooseFile &choose);
    // 数据修复: compaction into DBtmp.mdb, which then replaces the database. A
    // database that fails its integrity check is rebuilt from the rows still
    // readable instead, the damaged file is kept beside it, and the message says
    // what could not be saved. The new file is checked before it takes the place
    // of the old. The steps are reported through progress (20, then 100 on
    // success); finished is called before the closing message.
    void repair(const Progress &progress, const std::function<void()> &finished);
    // The end of the run: the file is compacted when that pays (worthCompacting),
    // with its progress and no message; the connection stays closed either way.
    void compactAtExit();
    // Whether compacting gains enough to be worth rewriting the file: a fifth of its
    // pages or more are free. Rewriting a large library at every exit would keep the
    // librarian waiting for nothing.
    bool worthCompacting();

private:
    enum class Kind { LocalFile, SharedFile, Server };
    Kind kind() const;
    QString databaseFile() const;
    struct Backup
    {
        QString file; // empty when no file was chosen
        bool damaged = false;
        bool written = false;
        QString failure;
    };
    Backup writeBackup(const ChooseFile &choose, const QDate &today);
    static QString backupText(const Backup &backup);
    enum class Outcome { Done, InUse, Failed };
    Outcome compact();
    struct Repair
    {
        Outcome outcome = Outcome::Failed;
        QStringList lost;
        QString damagedCopy; // where the damaged file was kept; empty when it was sound
    };
    Repair rebuild();
    QString damagedCopyName() const;
    static QString repairText(const Repair &repair);
    // The system's text, and why when another desk has the database open.
    static QString failureText(const QString &text, Outcome outcome);
    void reopen();

    Database &m_db;
    Prompt &m_prompt;
    QString m_programFolder;
    Progress m_progress;
};

} // namespace tarvo
