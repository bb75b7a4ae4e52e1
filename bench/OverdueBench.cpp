// The overdue lists opened at start-up: counting the overdue loans and reading the
// first rows, with every open loan of the large library past its due date.

#include "LargeLibrary.h"

#include "core/catalogue/Collection.h"
#include "core/circulation/OverdueList.h"
#include "core/db/Database.h"
#include "core/framework/PagedResult.h"
#include "core/queries/OverdueNotices.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

void BM_OpenOverdueList(benchmark::State &state)
{
    const Collection &collection = state.range(0) == 0 ? Collection::books() : Collection::magazines();
    Database &db = bench::largeLibrary();
    // Later than every due date the generator gives: the whole of the open loans.
    const QDate businessDate =
        db.scalar(u"select max(ReturnDate) from BorrowInfo where State = '未还'"_s).toDate().addDays(1);
    for (auto _ : state) {
        const ListQuery q = OverdueList::overdue(collection, businessDate);
        PagedResult list(db, q.select, q.params, q.order, q.rowKey);
        benchmark::DoNotOptimize(list.value(0, 0));
        state.counters["rows"] = double(list.count());
    }
}
BENCHMARK(BM_OpenOverdueList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// 催还通知单 of every overdue reader: on the generator's business date (a quarter of the
// open loans late), and a day after the last due date (every open loan late).
void BM_OverdueNotices(benchmark::State &state)
{
    const Collection &collection = state.range(0) == 0 ? Collection::books() : Collection::magazines();
    Database &db = bench::largeLibrary();
    const QDate lastDue =
        db.scalar(u"select max(ReturnDate) from "_s + collection.loans + u" where State = '未还'"_s).toDate();
    const QDate date = state.range(1) == 0 ? QDate(2026, 12, 1) : lastDue.addDays(1);
    for (auto _ : state) {
        const OverdueNotices::Notices notices = OverdueNotices::read(db, collection, date);
        qsizetype loans = 0;
        for (const OverdueNotices::Notice &notice : notices.readers)
            loans += notice.items.size();
        state.counters["readers"] = double(notices.readers.size());
        state.counters["loans"] = double(loans);
    }
}
BENCHMARK(BM_OverdueNotices)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
