/*
 * Exercises Maintenance, which backs up, restores, repairs and compacts the database and asks or
 * reports through a Prompt. The fixture seeds one reader R1 and builds each Maintenance over db(),
 * a ScriptedPrompt and a program folder one level above the database's folder. File dialogs are
 * replaced by choose(), which records the folder and proposed name it was offered and returns a
 * fixed path, an empty one standing for a cancelled dialog. readers() checks results through a
 * second connection from fresh->openAnother(), independent of the connection under test. File
 * maintenance tests run only on SQLite; on PostgreSQL each operation shows a message sending the
 * user to the server's tools.
 */
#include "core/app/Maintenance.h"
#include "core/db/Database.h"
#include "core/db/Transaction.h"
#include "support/Printers.h"
#include "support/ScriptedPrompt.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tarvo;
using Button = Prompt::Button;

namespace {

// Proposed backup names embed this day, e.g. Bck20240506.TWB.
const QDate kToday(2024, 5, 6);

class MaintenanceTest : public test::DatabaseTest
{
protected:
    void SetUp() override
    {
        test::DatabaseTest::SetUp();
        // When the base setup failed or skipped there is no database to seed.
        if (HasFatalFailure() || IsSkipped())
            return;
        db().exec(u"insert into ReaderInfo (Code, Name) values ('R1', '张三')"_s);
    }

    test::ScriptedPrompt prompt;
    QStringList asked; // the folder and proposed name of every file dialog

    QString dataFolder() const { return QFileInfo(fresh->target().location).absolutePath(); }
    QString programFolder() const { return QDir(dataFolder()).absoluteFilePath(u".."_s); }
    QString databaseFile() const { return fresh->target().location; }
    // The temporary file name the tests plant to stand for a leftover of an interrupted run, and
    // later check is gone.
    QString compactionFile() const { return QDir(dataFolder()).filePath(u"DBtmp.mdb"_s); }
    Maintenance maintenance() { return Maintenance(db(), prompt, programFolder()); }
    Maintenance::ChooseFile choose(const QString &file)
    {
        // The folder is made absolute so it compares with the expected path however Maintenance
        // spelled it.
        return [this, file](const QString &folder, const QString &proposed) {
            asked << QDir(folder).absolutePath() << proposed;
            return file;
        };
    }
    QStringList readers() const
    {
        // A fresh connection per call, so results are read from the file rather than from the
        // connection being tested.
        auto other = fresh->openAnother();
        ResultSet rows = other->query(u"select Code from ReaderInfo order by Code"_s);
        QStringList codes;
        for (rows.first(); !rows.eof(); rows.next())
            codes << rows.text(u"Code");
        return codes;
    }
    static QByteArray contents(const QString &file)
    {
        QFile f(file);
        // An unreadable or missing file reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        // A fatal assertion here returns only from this helper, not from the calling test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// Backup, restore and compaction work on SQLite files.
class SqliteMaintenanceTest : public MaintenanceTest
{
protected:
    void SetUp() override
    {
        // Skipping before the base setup means no database is prepared for a test that cannot run.
        if (test::testEngine() != Engine::SQLite)
            GTEST_SKIP() << "file maintenance works on SQLite files";
        MaintenanceTest::SetUp();
    }
};

TEST_F(SqliteMaintenanceTest, aBackupRestoredBringsTheDataBack)
{
    const QString backupFile = QDir(programFolder()).filePath(u"Backup/"_s + Maintenance::proposedBackupName(kToday));
    prompt.answers = {Button::Ok};
    // Ok answers the confirmation; the dialog is offered the Backup subfolder of the program
    // folder and the dated name.
    maintenance().backup(choose(backupFile), kToday);
    EXPECT_EQ(prompt.texts(), (QStringList{u"是否确定备份数据？"_s, u"备份成功！"_s}));
    EXPECT_EQ(prompt.shown.first().caption, u"提示！"_s);
    EXPECT_EQ(prompt.shown.first().buttons, Button::Ok | Button::Cancel);
    EXPECT_EQ(prompt.shown.first().defaultButton, Button::Cancel);
    EXPECT_EQ(asked, (QStringList{QDir(programFolder()).absoluteFilePath(u"Backup"_s), u"Bck20240506.TWB"_s}));
    ASSERT_TRUE(QFileInfo::exists(backupFile));
    EXPECT_TRUE(db().isOpen());

    // Work goes on after the backup, then the backup comes back.
    db().exec(u"delete from ReaderInfo"_s);
    db().exec(u"insert into ReaderInfo (Code, Name) values ('R2', '李四')"_s);
    // A leftover compaction file must neither stop the restore nor survive it.
    write(compactionFile(), "left by an interrupted restore"); // blocks nothing
    prompt.shown.clear();
    prompt.answers = {Button::Ok};
    maintenance().restore(choose(backupFile));

    EXPECT_EQ(prompt.texts(), (QStringList{u"恢复前,用户不能进行任何操作,\n\n是否现在恢复数据？"_s, u"恢复成功！"_s}));
    EXPECT_EQ(prompt.shown.first().defaultButton, Button::Cancel);
    ASSERT_TRUE(db().isOpen());
    // R2, written after the backup, is gone and R1 is back, both on the tested connection and on a
    // new one.
    EXPECT_EQ(db().scalar(u"select Name from ReaderInfo where Code = 'R1'"_s).toString(), u"张三"_s);
    EXPECT_EQ(readers(), QStringList{u"R1"_s});
    EXPECT_FALSE(QFileInfo::exists(compactionFile()));
    // The restored live database is in WAL mode, while the backup copy itself is in delete mode,
    // as the next test shows.
    EXPECT_EQ(db().scalar(u"PRAGMA journal_mode"_s).toString(), u"wal"_s);
}

// The copy is one moment of the database, however long it takes and whatever
// another desk writes meanwhile; its progress goes from the first pages to 100.
TEST_F(SqliteMaintenanceTest, aBackupCopiesOneMomentWhileAnotherDeskWrites)
{
    // Copied in several steps: more pages than one step takes.
    const QString memo(1'000'000, u'文');
    for (int i = 0; i < 12; ++i)
        db().exec(u"insert into BookInfo (Code, Remarks) values (?, ?)"_s, {u"B%1"_s.arg(i), memo});
    auto otherDesk = fresh->openAnother();
    QList<int> reported;
    Maintenance m = maintenance();
    // On the first report the other desk renames R1 to R9 mid-copy; the backup still holds R1
    // while the live database holds R9, so the copy is one snapshot.
    m.reportProgressTo([&](int percent) {
        if (reported.isEmpty())
            otherDesk->exec(u"update ReaderInfo set Code = 'R9' where Code = 'R1'"_s);
        reported << percent;
    });
    const QString backupFile = QDir(programFolder()).filePath(u"moment.TWB"_s);
    prompt.answers = {Button::Ok};
    EXPECT_TRUE(m.backup(choose(backupFile), kToday));
    EXPECT_EQ(prompt.texts().last(), u"备份成功！"_s);

    ASSERT_GT(reported.size(), 1);
    EXPECT_LT(reported.first(), 100);
    EXPECT_EQ(reported.last(), 100);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    Database copy;
    copy.open({Engine::SQLite, backupFile, false}, Database::OpenMode::ReadOnly);
    EXPECT_EQ(copy.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    EXPECT_EQ(copy.scalar(u"PRAGMA journal_mode"_s).toString(), u"delete"_s);
    EXPECT_EQ(copy.scalar(u"select group_concat(Code) from ReaderInfo"_s).toString(), u"R1"_s);
    EXPECT_EQ(copy.scalar(u"select count(*) from BookInfo"_s).toInt(), 12);
    EXPECT_EQ(readers(), QStringList{u"R9"_s});
}

TEST_F(SqliteMaintenanceTest, aBackupOverwritesAChosenFileAndACancelWritesNothing)
{
    const QString file = QDir(programFolder()).filePath(u"mine.TWB"_s);
    write(file, "old contents");

    // Cancel declines the first question before any dialog; Ok lets the second reach the dialog,
    // whose empty answer cancels it.
    prompt.answers = {Button::Cancel, Button::Ok};
    maintenance().backup(choose(file), kToday);      // the question is declined
    maintenance().backup(choose(QString()), kToday); // the file dialog is cancelled
    EXPECT_EQ(contents(file), QByteArray("old contents"));
    EXPECT_EQ(prompt.texts(), (QStringList{u"是否确定备份数据？"_s, u"是否确定备份数据？"_s}));
    EXPECT_EQ(asked.size(), 2); // one file dialog, after the second question

    prompt.shown.clear();
    // backupOnExit asks nothing and overwrites the chosen file with a SQLite database.
    maintenance().backupOnExit(choose(file), kToday);
    EXPECT_TRUE(prompt.shown.isEmpty()); // no message when it worked
    EXPECT_TRUE(contents(file).startsWith("SQLite format 3"));
    Database copy;
    copy.open({Engine::SQLite, file, false}, Database::OpenMode::ReadOnly);
    EXPECT_EQ(copy.scalar(u"select Name from ReaderInfo"_s).toString(), u"张三"_s);
}

// A temporary file an interrupted run left behind never blocks the repair; another
// desk with the database open does, and is named as the reason.
TEST_F(SqliteMaintenanceTest, theRepairCompactsInPlaceWhateverWasLeftBehind)
{
    QList<int> progress;
    bool finished = false;
    const auto record = [&](int value) { progress << value; };
    const auto finish = [&] { finished = true; };
    {
        // The other desk stays open only within this block and is closed before the second repair.
        std::unique_ptr<Database> otherDesk = fresh->openAnother();
        maintenance().repair(record, finish);
    }
    ASSERT_EQ(prompt.texts().size(), 1);
    EXPECT_TRUE(prompt.texts().first().startsWith(u"数据整理出错！\n其他借还台正在使用数据库"_s));
    // The failed repair stops after its first progress step, yet still calls finish and leaves the
    // database open.
    EXPECT_EQ(progress, QList<int>{20});
    EXPECT_TRUE(finished);
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(readers(), QStringList{u"R1"_s});

    write(compactionFile(), "left by an interrupted compaction");
    {
        Transaction transaction(db());
        // 3000 rows of 150 characters, written in one transaction, then deleted to leave free
        // pages.
        for (int i = 0; i < 3000; ++i)
            db().exec(u"insert into ReaderInfo (Code, Name, Remarks) values (?, '王五', ?)"_s,
                      {QString(u"X"_s + QString::number(i)), QString(150, u'备')});
        transaction.commit();
    }
    db().exec(u"delete from ReaderInfo where Code like 'X%'"_s);
    // Truncating the WAL folds it into the main file, so its size measures the data before the
    // repair.
    db().execDirect(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    const qint64 before = QFileInfo(databaseFile()).size();
    prompt.shown.clear();
    progress.clear();
    maintenance().repair(record, finish);
    EXPECT_EQ(prompt.texts(), QStringList{u"数据整理成功！"_s});
    EXPECT_EQ(progress, (QList<int>{20, 100}));
    EXPECT_FALSE(QFileInfo::exists(compactionFile()));
    // Compaction must more than halve the file.
    EXPECT_LT(QFileInfo(databaseFile()).size(), before / 2);
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(readers(), QStringList{u"R1"_s});
}

TEST_F(SqliteMaintenanceTest, aRestoreThatCannotBeDoneChangesNothing)
{
    const QString backupFile = QDir(programFolder()).filePath(u"good.TWB"_s);
    maintenance().backupOnExit(choose(backupFile), kToday);
    db().exec(u"insert into ReaderInfo (Code, Name) values ('R2', '李四')"_s);
    const QString notADatabase = QDir(programFolder()).filePath(u"bad.TWB"_s);
    write(notADatabase, "not a database");

    struct Case
    {
        const char *why;
        QString file;
        std::function<void()> before;
        std::function<void()> after;
    };
    std::unique_ptr<Database> otherDesk;
    // Each case sets up its obstacle before the restore and removes it after, so the other desk is
    // closed before readers() runs.
    const Case cases[] = {
        {"not a library database", notADatabase, [] {}, [] {}},
        {"another desk has the database open", backupFile, [&] { otherDesk = fresh->openAnother(); },
         [&] { otherDesk.reset(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        c.before();
        prompt.shown.clear();
        prompt.answers = {Button::Ok};
        maintenance().restore(choose(c.file));
        EXPECT_TRUE(prompt.texts().last().startsWith(u"恢复不成功！"_s));
        c.after();
        ASSERT_TRUE(db().isOpen());
        // R2, added after the backup, is still there: a failed restore leaves the live data as it
        // was.
        EXPECT_EQ(readers(), (QStringList{u"R1"_s, u"R2"_s}));
        EXPECT_FALSE(QFileInfo::exists(compactionFile()));
    }
}

// An index whose recorded definition no longer matches its entries: every row
// reads, yet integrity_check (not quick_check) finds the index wrong.
TEST_F(SqliteMaintenanceTest, aDamagedIndexIsReportedAtBackupRefusedAtRestoreAndRebuiltByTheRepair)
{
    db().exec(u"insert into ReaderInfo (Code, Name) values ('R2', '李四')"_s);
    // A unique index on Code, whose stored definition is then rewritten to name the Name column
    // while its entries still follow Code.
    db().execDirect(u"CREATE UNIQUE INDEX ReaderCheck ON ReaderInfo (Code)"_s);
    db().execDirect(u"PRAGMA writable_schema=ON"_s);
    db().exec(u"update sqlite_master set sql = 'CREATE UNIQUE INDEX ReaderCheck ON ReaderInfo (Name)'"
              " where name = 'ReaderCheck'"_s);
    db().execDirect(u"PRAGMA writable_schema=OFF"_s);
    // Reopening makes the connection load the rewritten schema.
    db().open(fresh->target());
    ASSERT_EQ(db().scalar(u"PRAGMA quick_check"_s).toString(), u"ok"_s);
    ASSERT_NE(db().scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);

    const QString backupFile = QDir(programFolder()).filePath(u"Backup/"_s + Maintenance::damagedBackupName(kToday));
    prompt.answers = {Button::Ok};
    maintenance().backup(choose(backupFile), kToday);
    // For a damaged database the dialog proposes the name with the damaged suffix.
    EXPECT_EQ(asked.last(), u"Bck20240506-已损坏.TWB"_s);
    ASSERT_EQ(prompt.texts().size(), 2);
    EXPECT_EQ(prompt.texts().last(), u"数据库已损坏！备份文件只是损坏的数据库的副本：\n"_s +
                                         QDir::toNativeSeparators(backupFile) +
                                         u"\n请先用数据修复整理数据库，再重新备份。"_s);
    ASSERT_TRUE(QFileInfo::exists(backupFile));

    prompt.shown.clear();
    prompt.answers = {Button::Ok};
    maintenance().restore(choose(backupFile));
    // The backup of the damaged database is refused when chosen for a restore.
    EXPECT_EQ(prompt.texts().last(), u"恢复不成功！\n所选的备份文件已损坏，不能用来恢复。"_s);

    prompt.shown.clear();
    maintenance().repair([](int) {}, [] {});
    ASSERT_EQ(prompt.texts().size(), 1);
    const QString text = prompt.texts().first();
    EXPECT_TRUE(text.startsWith(u"数据库已损坏，已重建。所有记录都已救出。\n损坏的原文件另存为：\n"_s))
        << text.toStdString();
    // The text from the third line on is the path where the damaged original was saved, in the
    // database's own folder.
    const QString damagedCopy = text.section(u'\n', 2);
    EXPECT_TRUE(QFileInfo(damagedCopy).isFile()) << damagedCopy.toStdString();
    EXPECT_EQ(QFileInfo(damagedCopy).absolutePath(), QFileInfo(databaseFile()).absolutePath());
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(db().scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    EXPECT_EQ(readers(), (QStringList{u"R1"_s, u"R2"_s}));
    EXPECT_FALSE(QFileInfo::exists(compactionFile()));
}

// A page of the loans table overwritten with zeros: the backup cannot read it, the
// repair keeps every other row and names the table that lost some.
TEST_F(SqliteMaintenanceTest, aDamagedPageIsSteppedOverByTheRepair)
{
    constexpr int kLoans = 3000;
    {
        Transaction transaction(db());
        for (int i = 0; i < kLoans; ++i)
            db().exec(u"insert into BorrowInfo (Code, Rcode, State) values (?, 'R1', '已还')"_s,
                      {QString(u"B"_s + QString::number(i))});
        transaction.commit();
    }
    // dbstat lists the table's leaf pages; one in the middle is chosen so that rows lie on both
    // sides of it.
    const ResultSet leaves = db().query(u"select pageno from dbstat where name = 'BorrowInfo' and pagetype = 'leaf'"
                                        " order by pageno"_s);
    ASSERT_GT(leaves.count(), 10);
    const qint64 page = leaves.at(leaves.count() / 2, 0).toLongLong();
    const qint64 pageSize = db().scalar(u"PRAGMA page_size"_s).toLongLong();
    // The connection is closed before the file is written directly.
    db().close();
    {
        QFile file(databaseFile());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Page numbers start at 1, so page p begins at byte (p - 1) * pageSize.
        ASSERT_TRUE(file.seek((page - 1) * pageSize));
        file.write(QByteArray(pageSize, '\0'));
    }
    db().open(fresh->target());
    EXPECT_NE(db().scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);

    const QString backupFile = QDir(programFolder()).filePath(u"damaged.TWB"_s);
    prompt.answers = {Button::Ok};
    maintenance().backup(choose(backupFile), kToday);
    EXPECT_EQ(asked.last(), u"Bck20240506-已损坏.TWB"_s);
    // The pages are copied as they are, the damaged one too: a copy of what there is,
    // said to be damaged.
    EXPECT_EQ(prompt.texts().last(), u"数据库已损坏！备份文件只是损坏的数据库的副本：\n"_s +
                                         QDir::toNativeSeparators(backupFile) +
                                         u"\n请先用数据修复整理数据库，再重新备份。"_s);
    EXPECT_TRUE(QFileInfo::exists(backupFile));

    prompt.shown.clear();
    maintenance().repair([](int) {}, [] {});
    ASSERT_EQ(prompt.texts().size(), 1);
    const QStringList lines = prompt.texts().first().split(u'\n');
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(0), u"数据库已损坏，已重建。以下部分未能救出："_s);
    EXPECT_TRUE(lines.at(1).startsWith(u"表BorrowInfo有损坏的记录未能读出，已救出"_s)) << lines.at(1).toStdString();
    ASSERT_TRUE(db().isOpen());
    EXPECT_EQ(db().scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    const qint64 saved = db().scalar(u"select count(*) from BorrowInfo"_s).toLongLong();
    EXPECT_LT(saved, kLoans);
    // At most about two pages of rows are lost: with 20 leaves, 3000 / 20 * 2 = 300, so more than
    // 2700 rows must be saved.
    EXPECT_GT(saved, kLoans - kLoans / leaves.count() * 2);
    EXPECT_EQ(lines.at(1), u"表BorrowInfo有损坏的记录未能读出，已救出%1条。"_s.arg(saved));
    // The rows after the damaged page were read on.
    EXPECT_EQ(db().scalar(u"select count(*) from BorrowInfo where Code = ?"_s, {u"B%1"_s.arg(kLoans - 1)}).toInt(), 1);
    EXPECT_EQ(readers(), QStringList{u"R1"_s});
    // The title search index is built again by the program.
    EXPECT_FALSE(db().scalar(u"select 1 from sqlite_master where name = 'BookInfoText'"_s).isNull());
}

// The file is rewritten at exit only when a fifth of it or more is free: not after a
// few changes, but after clearing a large part of the data.
TEST_F(SqliteMaintenanceTest, theExitCompactsOnlyWhenItPays)
{
    // A fresh database has too little free space to be worth rewriting.
    EXPECT_FALSE(maintenance().worthCompacting());
    {
        Transaction transaction(db());
        for (int i = 0; i < 3000; ++i)
            db().exec(u"insert into ReaderInfo (Code, Name, Remarks) values (?, '王五', ?)"_s,
                      {QString(u"X"_s + QString::number(i)), QString(150, u'备')});
        transaction.commit();
    }
    db().execDirect(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    // Adding rows alone leaves little free space, so compaction is still not worth it.
    EXPECT_FALSE(maintenance().worthCompacting());
    db().exec(u"delete from ReaderInfo where Code like 'X%'"_s);
    db().execDirect(u"PRAGMA wal_checkpoint(TRUNCATE)"_s);
    // After the 3000 rows are deleted and the WAL is folded in, the free part passes the
    // threshold.
    EXPECT_TRUE(maintenance().worthCompacting());
    const qint64 before = QFileInfo(databaseFile()).size();
    maintenance().compactAtExit();
    EXPECT_LT(QFileInfo(databaseFile()).size(), before / 2);
}

TEST_F(SqliteMaintenanceTest, theCompactionAtExitLeavesTheConnectionClosed)
{
    maintenance().compactAtExit();
    // compactAtExit leaves the connection closed, removes its temporary file and leaves no WAL
    // file, while the data stays readable through a new connection.
    EXPECT_FALSE(db().isOpen());
    EXPECT_FALSE(QFileInfo::exists(compactionFile()));
    EXPECT_FALSE(QFileInfo::exists(databaseFile() + u"-wal"_s));
    EXPECT_EQ(readers(), QStringList{u"R1"_s});
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(MaintenanceTest, aServerDatabaseIsLeftToTheServersOwnTools)
{
    if (test::testEngine() != Engine::PostgreSQL)
        GTEST_SKIP() << "runs on PostgreSQL";
    // Two Ok answers are scripted, though only the three messages are shown and no question is
    // asked.
    prompt.answers = {Button::Ok, Button::Ok};
    maintenance().backup(choose(u"/tmp/never.TWB"_s), kToday);
    maintenance().restore(choose(u"/tmp/never.TWB"_s));
    maintenance().repair([](int) {}, [] {});
    EXPECT_EQ(prompt.texts(), (QStringList{u"数据库在PostgreSQL服务器上，请在服务器上用 pg_dump 备份。"_s,
                                           u"数据库在PostgreSQL服务器上，请在服务器上用 pg_restore 恢复。"_s,
                                           u"数据库在PostgreSQL服务器上，由服务器自行整理，无需修复。"_s}));
    // No file dialog was offered and the connection stays open with its data.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(readers(), QStringList{u"R1"_s});
}

} // namespace
