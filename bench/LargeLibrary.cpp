/*
 * Builds, keeps and opens the shared benchmark library. largeLibrary() takes its target from
 * largeLibraryTarget() (a PostgreSQL server from TARVO_BENCH_PG, otherwise an SQLite file), lets
 * ensureLargeLibrary fill it when it holds no library yet, and parks the connection in g_kept
 * until closeLibraries() empties it. A fill drops the indexes, writes copies, readers, loans and
 * magazines in one transaction through BulkInsert batches of 50 rows, then rebuilds the indexes
 * and statistics. The generator has a fixed seed, so the same size over the same delivered tables
 * gives the same rows. copyCode, magazineCode and readerCode turn a zero-based n into the stored
 * code, which the other benchmarks use to reach rows by number.
 */
#include "LargeLibrary.h"

#include "core/app/Helpers.h"
#include "core/catalogue/Collection.h"
#include "core/db/Database.h"
#include "core/db/DbError.h"
#include "core/db/DeliveredDatabase.h"
#include "core/db/Schema.h"
#include "core/db/Transaction.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace tarvo::bench {

namespace {

// Every generated date is counted back from this day; the open loans of books lie within 39 days
// before it.
const QDate kBusinessDate(2026, 12, 1);

template <typename T> const T &pick(QRandomGenerator &random, const QList<T> &list)
{
    // A uniformly chosen element; the list must not be empty.
    return list.at(random.bounded(qsizetype(list.size())));
}

QString letters(QRandomGenerator &random, int n)
{
    QString s;
    // Random lowercase ASCII letters, used for the Py, Wb and Wbh columns.
    for (int i = 0; i < n; ++i)
        s += QChar(u'a' + random.bounded(26));
    return s;
}

QStringList column(Database &db, const QString &sql)
{
    QStringList values;
    // The first column of each row, as text.
    for (ResultSet rs = db.query(sql); !rs.eof(); rs.next())
        values << rs.text(rs.fieldNames().first());
    return values;
}

// Rows written many to a statement: far fewer statements than one insert a row.
class BulkInsert
{
public:
    // With three columns the statement head is "insert into T (a, b, c) values " and each row's
    // tuple is "(?, ?, ?)".
    BulkInsert(Database &db, const QString &table, const QStringList &columns)
        : m_db(db)
        , m_insert(u"insert into "_s + table + u" ("_s + columns.join(u", "_s) + u") values "_s)
        , m_tuple(u"("_s + QStringList(columns.size(), u"?"_s).join(u", "_s) + u')')
    {}

    void add(const QVariantList &row)
    {
        // The row is appended flat to the parameters, so it must hold one value per column, in the
        // columns' order.
        m_params += row;
        if (++m_rows == kRowsPerStatement)
            flush();
    }
    // Writes the rows added since the last statement; the caller's last call.
    void flush()
    {
        if (m_rows == 0)
            return;
        // One tuple per pending row: a full BookInfo batch is 50 tuples of 19 columns, 950
        // parameters in one statement.
        m_db.exec(m_insert + QStringList(m_rows, m_tuple).join(u", "_s), m_params);
        m_params.clear();
        m_rows = 0;
    }

private:
    // Rows per statement; add() flushes whenever this many are pending.
    static constexpr int kRowsPerStatement = 50;
    Database &m_db;
    QString m_insert;
    QString m_tuple;
    QVariantList m_params;
    int m_rows = 0;
};

// Each fill returns its copies' class numbers, which their loans carry.
QStringList fillCopies(Database &db, QRandomGenerator &random, int copies)
{
    // Copies are spread over every class whose ParentKey is not '00'.
    const QStringList classes = column(db, u"select SortCode from Type where ParentKey <> '00'"_s);
    const QStringList shelves = column(db, u"select Code from Bookposi"_s);
    const QList<QString> subjects{u"中国"_s, u"世界"_s, u"现代"_s, u"古代"_s, u"实用"_s,
                                  u"简明"_s, u"新编"_s, u"当代"_s, u"基础"_s, u"高等"_s};
    const QList<QString> topics{u"文学史"_s,   u"经济学"_s,     u"物理学"_s,   u"计算机网络"_s, u"哲学导论"_s,
                                u"数学分析"_s, u"教育心理学"_s, u"艺术概论"_s, u"法律基础"_s,   u"地理学"_s,
                                u"小说选"_s,   u"散文集"_s,     u"诗词鉴赏"_s, u"历史研究"_s,   u"医学常识"_s};
    const QList<QString> authors{u"王力"_s, u"李明"_s, u"张华"_s, u"刘洋"_s, u"陈静"_s,
                                 u"杨帆"_s, u"赵磊"_s, u"黄河"_s, u"周敏"_s, u"吴刚"_s};
    const QList<QString> publishers{u"人民文学出版社"_s, u"商务印书馆"_s,     u"中华书局"_s,       u"科学出版社"_s,
                                    u"高等教育出版社"_s, u"清华大学出版社"_s, u"北京大学出版社"_s, u"机械工业出版社"_s};
    BulkInsert insert(db, u"BookInfo"_s,
                      {u"Code"_s, u"Name"_s, u"Scode"_s, u"SortCode"_s, u"SortNum"_s, u"Publisher"_s, u"Writer"_s,
                       u"PubDate"_s, u"BookPrice"_s, u"BookIsbn"_s, u"BookPosi"_s, u"RegDate"_s, u"IsOut"_s,
                       u"Borrowman"_s, u"BorrowDate"_s, u"Times"_s, u"Py"_s, u"Wb"_s, u"Wbh"_s});
    QStringList classOf;
    classOf.reserve(copies);
    for (int n = 0; n < copies; ++n) {
        const QString sortCode = pick(random, classes);
        classOf << sortCode;
        // Three copies share a number within their class: n 0 to 2 get 1, n 3 to 5 get 2.
        const QString sortNum = QString::number(n / 3 + 1);
        // Every tenth copy is marked lent; fillLoans opens its loans on the same copies, n
        // stepping by 10 from 0.
        const bool lent = n % 10 == 0;
        const QString title =
            pick(random, subjects) + pick(random, topics) + u" 第"_s + QString::number(n % 7 + 1) + u"版"_s;
        const QString callNumber = sortCode + u'/' + sortNum;
        // Prices run from 10.00 to 99.99; the ISBN of copy 0 is 978-7-100000000; lent copies were
        // borrowed 0 to 39 days before kBusinessDate.
        insert.add({copyCode(n), title, callNumber, sortCode, sortNum, pick(random, publishers), pick(random, authors),
                    QString::number(1990 + n % 36), 10.0 + random.bounded(9000) / 100.0,
                    QString(u"978-7-"_s + QString::number(100000000 + n)), pick(random, shelves),
                    kBusinessDate.addDays(-random.bounded(3650)), lent ? u"外借"_s : QString(),
                    lent ? u"读者"_s : QString(), lent ? kBusinessDate.addDays(-random.bounded(40)) : QDate(), 5,
                    letters(random, 6), letters(random, 6), letters(random, 6)});
    }
    // Writes the last partial batch; with a million copies it is empty and flush returns at once.
    insert.flush();
    return classOf;
}

void fillReaders(Database &db, QRandomGenerator &random, int readers)
{
    const QStringList types = column(db, u"select Code from ReaderType"_s);
    const QStringList departments = column(db, u"select Code from Readerdept"_s);
    const QList<QString> surnames{u"王"_s, u"李"_s, u"张"_s, u"刘"_s, u"陈"_s,
                                  u"杨"_s, u"赵"_s, u"黄"_s, u"周"_s, u"吴"_s};
    const QList<QString> given{u"伟"_s, u"芳"_s, u"娜"_s, u"敏"_s, u"静"_s, u"丽"_s,
                               u"强"_s, u"磊"_s, u"洋"_s, u"艳"_s, u"勇"_s, u"军"_s};
    BulkInsert insert(db, u"ReaderInfo"_s,
                      {u"Code"_s, u"Name"_s, u"Sax"_s, u"SortCode"_s, u"RegDate"_s, u"Department"_s, u"Isstop"_s,
                       u"DepoSum"_s, u"Times"_s, u"BookQty"_s, u"Overdue"_s, u"Times1"_s, u"BookQty1"_s, u"Overdue1"_s,
                       u"Py"_s, u"Wb"_s, u"Wbh"_s});
    for (int n = 0; n < readers; ++n) {
        const QString name = pick(random, surnames) + pick(random, given) + pick(random, given);
        // Sax alternates with n; the counters start the same for every reader.
        insert.add({readerCode(n), name, n % 2 ? u"男"_s : u"女"_s, pick(random, types),
                    kBusinessDate.addDays(-random.bounded(2000)), pick(random, departments), false, 50.0, 25, 0, 1, 0,
                    0, 0, letters(random, 3), letters(random, 3), letters(random, 3)});
    }
    insert.flush();
}

// Magazine copies: a year's issues of a few hundred titles, the last issues current.
QStringList fillMagazines(Database &db, QRandomGenerator &random, int copies)
{
    const QStringList classes = column(db, u"select SortCode from Type where ParentKey <> '00'"_s);
    const QList<QString> subjects{u"青年"_s, u"少年"_s, u"大众"_s, u"中国"_s,
                                  u"世界"_s, u"现代"_s, u"科学"_s, u"文学"_s};
    const QList<QString> topics{u"文摘"_s, u"画报"_s, u"学习"_s, u"医学"_s, u"教育"_s,
                                u"天地"_s, u"之友"_s, u"月刊"_s, u"博览"_s, u"观察"_s};
    BulkInsert insert(db, u"MagzInfo"_s,
                      {u"Code"_s,     u"Name"_s,    u"Scode"_s,     u"SortCode"_s, u"SortNum"_s,   u"Writer"_s,
                       u"BookIsbn"_s, u"Pubfreq"_s, u"Orderyear"_s, u"PeriodNo"_s, u"ZPeriodNo"_s, u"IsNew"_s,
                       u"PubDate"_s,  u"RegDate"_s, u"BookPrice"_s, u"IsOut"_s,    u"Borrowman"_s, u"BorrowDate"_s,
                       u"Times"_s,    u"Py"_s,      u"Wb"_s,        u"Wbh"_s});
    QStringList classOf;
    classOf.reserve(copies);
    for (int n = 0; n < copies; ++n) {
        // Eight copies of each issue, twelve issues of each title.
        const int title = n / 96;
        const int issue = n / 8 % 12 + 1;
        const QString sortCode = classes.at((title * 7919) % classes.size());
        classOf << sortCode;
        const QString name = subjects.at(title % subjects.size()) + topics.at(title / 8 % topics.size()) +
                             QString::number(title / 80 + 1);
        const bool lent = n % 10 == 0;
        // Issue 12 appears one month before kBusinessDate and issue 1 twelve months before; issues
        // 10 to 12 are marked current.
        const QDate published = kBusinessDate.addMonths(issue - 13);
        insert.add({magazineCode(n),
                    name,
                    QString(sortCode + u'/' + QString::number(n + 1)),
                    sortCode,
                    QString::number(n + 1),
                    QString(name + u"编辑部"_s),
                    u"1%1-%2"_s.arg(title % 1000, 3, 10, QChar(u'0')).arg(title, 4, 10, QChar(u'0')),
                    u"月刊"_s,
                    QString::number(published.year()),
                    QString::number(issue),
                    QString::number(title * 12 + issue),
                    issue > 9,
                    published,
                    published.addDays(3),
                    5.0 + random.bounded(2000) / 100.0,
                    lent ? u"外借"_s : QString(),
                    lent ? u"读者"_s : QString(),
                    lent ? kBusinessDate.addDays(-random.bounded(7)) : QDate(),
                    3,
                    letters(random, 4),
                    letters(random, 4),
                    letters(random, 4)});
    }
    insert.flush();
    return classOf;
}

// Loans of one collection: one open loan on every tenth copy, as the copies were
// marked, some reservations, and returned loans over the past years.
void fillLoans(Database &db, QRandomGenerator &random, const Collection &collection, QString (*code)(int),
               const QStringList &classOf, int loans, int readers, int loanDays)
{
    // Three phases fill the table up to loans rows in all: open loans, reservations, returned
    // loans.
    const int copies = int(classOf.size());
    BulkInsert insert(db, collection.loans,
                      {u"Code"_s, u"SortCode"_s, u"Rcode"_s, u"State"_s, u"BorrowDate"_s, u"ReturnDate"_s,
                       u"RenewTimes"_s, u"ExceedDay"_s, u"ExceedFund"_s, u"Operator"_s, u"IsPay"_s});
    const QString librarian = u"系统管理员"_s;
    int written = 0;
    for (int n = 0; n < copies && written < loans; n += 10, ++written) {
        // Lent up to loanDays + 9 days before kBusinessDate and due loanDays after lending: for
        // books, 30 days.
        const QDate lent = kBusinessDate.addDays(-random.bounded(loanDays + 10));
        insert.add({code(n), classOf.at(n), readerCode(random.bounded(readers)), u"未还"_s, lent,
                    lent.addDays(loanDays), 0, 0.0, 0.0, librarian, false});
    }
    // One reservation on every hundredth copy among the first 200,000, dated kBusinessDate; with a
    // million copies that is 2,000 rows after 100,000 open loans.
    for (int n = 0; n < copies && written < loans && n < 200'000; n += 100, ++written) {
        insert.add({code(n), classOf.at(n), readerCode(random.bounded(readers)), u"预约"_s, kBusinessDate,
                    kBusinessDate, 0, 0.0, 0.0, librarian, false});
    }
    for (; written < loans; ++written) {
        const QDate lent = kBusinessDate.addDays(-40 - random.bounded(1100));
        // One returned loan in ten came back 1 to 20 days late, with a fine of 0.1 a day; only
        // loans on time are marked paid.
        const int late = random.bounded(10) == 0 ? 1 + random.bounded(20) : 0;
        const int copy = random.bounded(copies);
        insert.add({code(copy), classOf.at(copy), readerCode(random.bounded(readers)), u"已还"_s, lent,
                    lent.addDays(random.bounded(loanDays) + late), 0, double(late), late * 0.1, librarian, late == 0});
    }
    insert.flush();
}

} // namespace

QString copyCode(int n)
{
    // Zero-based n to a seven-digit code: copyCode(0) is B0000001, copyCode(400000) is B0400001.
    return u"B%1"_s.arg(n + 1, 7, 10, QLatin1Char('0'));
}

QString magazineCode(int n)
{
    return u"Q%1"_s.arg(n + 1, 7, 10, QLatin1Char('0'));
}

QString readerCode(int n)
{
    // Six digits: readerCode(0) is R000001.
    return u"R%1"_s.arg(n + 1, 6, 10, QLatin1Char('0'));
}

void fillLargeLibrary(Database &db, const LibrarySize &size)
{
    // A fixed seed, so a fill repeats its rows when the size and the delivered tables are the
    // same.
    QRandomGenerator random(20261211);
    const bool sqlite = db.engine() == Engine::SQLite;
    // A throw-away benchmark file: no journal while it is filled, WAL again afterwards.
    if (sqlite) {
        db.execDirect(u"PRAGMA journal_mode=OFF"_s);
        db.execDirect(u"PRAGMA synchronous=OFF"_s);
        // A negative cache_size counts kibibytes, here about 250 MB of page cache.
        db.execDirect(u"PRAGMA cache_size=-256000"_s);
        // Index builds sort on a second thread; the statistics come from a sample.
        db.execDirect(u"PRAGMA threads=2"_s);
        db.execDirect(u"PRAGMA analysis_limit=1000"_s);
    }
    // The rows first, then each index built once over them.
    QElapsedTimer phase;
    phase.start();
    // Inserts then maintain no index; Schema::addMissing builds each one afterwards over the full
    // tables.
    Schema::dropIndexesForBulkLoad(db);
    {
        Transaction transaction(db);
        // Copies before loans: fillLoans needs each copy's class, which the fills return indexed
        // by n.
        const QStringList bookClasses = fillCopies(db, random, size.copies);
        fillReaders(db, random, size.readers);
        fillLoans(db, random, Collection::books(), copyCode, bookClasses, size.loans, size.readers, 30);
        const QStringList magazineClasses = fillMagazines(db, random, size.magazineCopies);
        fillLoans(db, random, Collection::magazines(), magazineCode, magazineClasses, size.magazineLoans, size.readers,
                  7);
        transaction.commit();
    }
    // restart() returns the load's time and starts the clock again, so the next line reports the
    // index phase alone.
    std::fprintf(stderr, "rows loaded in %.1f s\n", phase.restart() / 1000.0);
    Schema::addMissing(db);
    Schema::ensureTitleSearch(db);
    // A server's tables vacuumed too, as its autovacuum would: index-only reads need it.
    db.execDirect(sqlite ? u"ANALYZE"_s : u"VACUUM ANALYZE"_s);
    std::fprintf(stderr, "indexes built in %.1f s\n", phase.elapsed() / 1000.0);
    if (sqlite) {
        // The finished file goes back to WAL and full sync, the modes it is used in afterwards.
        db.execDirect(u"PRAGMA journal_mode=WAL"_s);
        db.execDirect(u"PRAGMA synchronous=FULL"_s);
    }
}

QString largeLibraryPath()
{
    const QString path = qEnvironmentVariable("TARVO_BENCH_DB");
    // TARVO_BENCH_DB, when set, overrides the path compiled in.
    return path.isEmpty() ? QStringLiteral(TARVO_BENCH_LIBRARY) : path;
}

ConnectionTarget largeLibraryTarget()
{
    const QString server = qEnvironmentVariable("TARVO_BENCH_PG");
    // A set TARVO_BENCH_PG chooses the server; otherwise the SQLite file, by its absolute path.
    if (!server.isEmpty())
        return {Engine::PostgreSQL, server, true};
    return {Engine::SQLite, QFileInfo(largeLibraryPath()).absoluteFilePath(), false};
}

namespace {

// Closed by closeLibraries() while the application object still stands: a
// connection left to the exit handlers outlives the SQL drivers and crashes.
std::vector<std::unique_ptr<Database>> g_kept;

// What a server database holds: nothing yet, the library's tables, or its rows too
// (loaded in one transaction; opening the library makes any index still missing).
enum class Held { Nothing, Tables, Library };
Held heldBy(const ConnectionTarget &target)
{
    Database db;
    try {
        db.open(target, Database::OpenMode::ReadOnly);
    } catch (const DbError &) {
        // A server that cannot be opened read-only counts as holding nothing, so
        // ensureLargeLibrary creates the database.
        return Held::Nothing;
    }
    // Any row in BookInfo counts as a whole library, as its rows are loaded in one transaction.
    return db.exists(u"select 1 from BookInfo"_s) ? Held::Library : Held::Tables;
}

} // namespace

Database &keptOpen(std::unique_ptr<Database> db)
{
    // The vector owns the connection; the returned reference stays valid until closeLibraries()
    // clears it.
    g_kept.push_back(std::move(db));
    return *g_kept.back();
}

void closeLibraries()
{
    // Closes every kept connection, so main calls it before its QGuiApplication is destroyed.
    g_kept.clear();
}

Database &largeLibrary()
{
    static Database *library = nullptr;
    // Only the first call can build the library, which takes long; later calls return the same
    // connection.
    if (!library) {
        const ConnectionTarget target = largeLibraryTarget();
        ensureLargeLibrary(target);
        auto db = std::make_unique<Database>();
        db->open(target);
        library = &keptOpen(std::move(db));
    }
    return *library;
}

void ensureLargeLibrary(const ConnectionTarget &target, const LibrarySize &size)
{
    if (target.engine == Engine::PostgreSQL) {
        const Held held = heldBy(target);
        if (held == Held::Library)
            return;
        // An empty server gets the delivered tables first; one with tables but no rows is filled
        // as it is.
        if (held == Held::Nothing)
            DeliveredDatabase::create(target);
        Database db;
        db.open(target);
        fillLargeLibrary(db, size);
        return;
    }
    // An existing file counts as complete, whatever it holds.
    if (QFileInfo::exists(target.location))
        return;
    // The fill goes into a side file and is renamed only when complete, so an interrupted fill
    // never leaves a file at the target path; a leftover side file from such a run is removed
    // first.
    const QString building = target.location + u".filling"_s;
    QFile::remove(building);
    DeliveredDatabase::create({Engine::SQLite, building, false});
    {
        Database db;
        db.open({Engine::SQLite, building, false});
        // The inner scope closes this connection before the file is renamed.
        fillLargeLibrary(db, size);
    }
    if (!QFile::rename(building, target.location))
        throw std::runtime_error("cannot rename the filled library");
}

} // namespace tarvo::bench
