// What the desks cost over the large library: loading a reader with their loans,
// entering an item in each mode, and confirming a visit of five items with its
// commit, at the book desk (first argument 0) and the magazine desk (1). Every
// confirmation is undone afterwards, so the library file stays as it was.

#include "LargeLibrary.h"

#include "core/app/AppState.h"
#include "core/app/Prompt.h"
#include "core/catalogue/Collection.h"
#include "core/circulation/BorrowDesk.h"
#include "core/db/Database.h"
#include "core/db/Transaction.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

const int kReaders = 200'000;

// Arg 0 is the book desk, 1 the magazine desk.
const Collection &collectionOf(const benchmark::State &state)
{
    return state.range(0) == 0 ? Collection::books() : Collection::magazines();
}

int copiesOf(const Collection &collection)
{
    return collection.isBooks() ? 1'000'000 : 200'000;
}

QString codeOf(const Collection &collection, int n)
{
    return collection.isBooks() ? bench::copyCode(n) : bench::magazineCode(n);
}

// The open loans were made up to 40 (magazines: 17) days before 2026-12-01, so on
// this day none of them is due yet and they can be renewed.
AppState deskDay()
{
    AppState app;
    app.BusinessDate = QDate(2026, 10, 1);
    app.OperatorName = u"系统管理员"_s;
    app.sysParams.IfFine = true;
    app.sysParams.PerFine = 0.1;
    app.sysParams.PerFine1 = 0.1;
    return app;
}

// A copy in the library: every tenth copy is lent.
QString copyInLibrary(const Collection &collection, QRandomGenerator &random)
{
    return codeOf(collection, random.bounded(copiesOf(collection) / 10) * 10 + 1 + random.bounded(9));
}

// A lent copy and its borrower.
std::pair<QString, QString> openLoan(const Collection &collection, QRandomGenerator &random)
{
    const QString code = codeOf(collection, random.bounded(copiesOf(collection) / 10) * 10);
    const QString reader =
        bench::largeLibrary()
            .scalar(u"select Rcode from "_s + collection.loans + u" where Code = ? and State = '未还'"_s, {code})
            .toString();
    return {code, reader};
}

// A reader whose type may hold ten books and five magazines, and who holds no
// magazine: five new loans are never refused.
QString teacher(const Collection &collection, QRandomGenerator &random)
{
    return bench::largeLibrary()
        .scalar(u"select Code from ReaderInfo r where SortCode = '教师' and Code >= ? and not exists"
                " (select 1 from "_s +
                    collection.loans + u" l where l.Rcode = r.Code and l.State = '未还') order by Code limit 1"_s,
                {bench::readerCode(random.bounded(kReaders - 1000))})
        .toString();
}

void BM_LoadReader(benchmark::State &state)
{
    SilentPrompt prompt;
    const AppState app = deskDay();
    const Collection &collection = collectionOf(state);
    BorrowDesk desk(bench::largeLibrary(), prompt, app, collection);
    QRandomGenerator random(61);
    for (auto _ : state) {
        state.PauseTiming();
        const QString reader = openLoan(collection, random).second;
        state.ResumeTiming();
        desk.LoadReader(reader);
        benchmark::DoNotOptimize(desk.rows().size());
    }
}
BENCHMARK(BM_LoadReader)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

// Args: the desk, then the mode (0 borrow, 1 renew, 2 return); the reader is
// loaded first, as at the desk.
void BM_AddItem(benchmark::State &state)
{
    SilentPrompt prompt;
    const AppState app = deskDay();
    const Collection &collection = collectionOf(state);
    const auto mode = BorrowDesk::Mode(state.range(1));
    BorrowDesk desk(bench::largeLibrary(), prompt, app, collection);
    desk.setMode(mode);
    QRandomGenerator random(62);
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QString code;
        if (mode == BorrowDesk::Mode::Borrow) {
            desk.LoadReader(teacher(collection, random));
            code = copyInLibrary(collection, random);
        } else {
            const auto [copy, reader] = openLoan(collection, random);
            desk.LoadReader(reader);
            code = copy;
        }
        state.ResumeTiming();
        added += desk.AddDetail(code) ? 1 : 0;
    }
    state.counters["added"] = added;
}
BENCHMARK(BM_AddItem)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({0, 2})
    ->Args({1, 0})
    ->Args({1, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

// What a confirmation touches, as it was, to be put back afterwards.
struct Before
{
    QVariant maxLoanId;
    QVariant loanSequence; // the autonumber counter, which a delete does not lower
    QList<QVariantList> items;
    QVariantList reader;
};

// The PostgreSQL sequence behind the loans' Id.
QString loanSequenceOf(const Collection &collection)
{
    return collection.loans.toLower() + u"_id_seq"_s;
}

Before remember(Database &db, const Collection &collection, const QString &reader, const QStringList &copies)
{
    Before b;
    b.maxLoanId = db.scalar(u"select max(Id) from "_s + collection.loans);
    b.loanSequence = db.engine() == Engine::SQLite
                         ? db.scalar(u"select seq from sqlite_sequence where name = ?"_s, {collection.loans})
                         : db.scalar(u"select last_value from "_s + loanSequenceOf(collection));
    for (const QString &code : copies) {
        ResultSet r = db.query(
            u"select IsOut, Borrowman, BorrowDate, Times from "_s + collection.items + u" where Code = ?"_s, {code});
        b.items.append({r.value(u"IsOut"), r.value(u"Borrowman"), r.value(u"BorrowDate"), r.value(u"Times"), code});
    }
    ResultSet r = db.query(u"select "_s + collection.heldCount + u", "_s + collection.visits +
                               u", BorrowDate from ReaderInfo where Code = ?"_s,
                           {reader});
    b.reader = {r.at(0, 0), r.at(0, 1), r.at(0, 2), reader};
    return b;
}

void putBack(Database &db, const Collection &collection, const Before &b)
{
    Transaction transaction(db);
    db.exec(u"delete from "_s + collection.loans + u" where Id > ?"_s, {b.maxLoanId});
    for (const QVariantList &item : b.items)
        db.exec(u"update "_s + collection.items +
                    u" set IsOut = ?, Borrowman = ?, BorrowDate = ?, Times = ? where Code = ?"_s,
                item);
    db.exec(u"update ReaderInfo set "_s + collection.heldCount + u" = ?, "_s + collection.visits +
                u" = ?, BorrowDate = ? where Code = ?"_s,
            b.reader);
    if (db.engine() == Engine::SQLite)
        db.exec(u"update sqlite_sequence set seq = ? where name = ?"_s, {b.loanSequence, collection.loans});
    else
        db.scalar(u"select setval('"_s + loanSequenceOf(collection) + u"', ?)"_s, {b.loanSequence});
    transaction.commit();
}

void BM_ConfirmBorrowVisit(benchmark::State &state)
{
    Database &db = bench::largeLibrary();
    SilentPrompt prompt;
    const AppState app = deskDay();
    const Collection &collection = collectionOf(state);
    BorrowDesk desk(db, prompt, app, collection);
    QRandomGenerator random(63);
    int saved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString reader = teacher(collection, random);
        QStringList copies;
        while (copies.size() < 5)
            copies << copyInLibrary(collection, random);
        const Before before = remember(db, collection, reader, copies);
        desk.LoadReader(reader);
        for (const QString &code : copies)
            desk.AddDetail(code);
        state.ResumeTiming();
        saved += desk.Confirm() ? 1 : 0;
        state.PauseTiming();
        putBack(db, collection, before);
        state.ResumeTiming();
    }
    state.counters["saved"] = saved;
}
BENCHMARK(BM_ConfirmBorrowVisit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
