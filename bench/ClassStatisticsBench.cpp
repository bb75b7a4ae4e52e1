// The statistics by class as their windows open them: the collection at the top level
// and one level down, and a year of loans at the top level.

#include "LargeLibrary.h"

#include "core/catalogue/Collection.h"
#include "core/db/Database.h"
#include "core/framework/PagedResult.h"
#include "core/statistics/ClassStatistics.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

void open(Database &db, const ListQuery &query, benchmark::State &state)
{
    PagedResult rows(db, query.select, query.params, query.order);
    benchmark::DoNotOptimize(rows.sum(u"BookQty"_s));
    state.counters["classes"] = double(rows.count());
}

// Arg: 0 the top level, 1 the level below the class with the most copies.
void BM_ClassHoldings(benchmark::State &state)
{
    Database &db = bench::largeLibrary();
    ClassStatistics::Level level;
    if (state.range(0) == 1) {
        const QString busiest =
            db.scalar(u"select SortCode from BookInfo group by SortCode order by count(*) desc limit 1"_s).toString();
        level.parentKey = ClassStatistics::keyOf(db, busiest).left(4);
    }
    for (auto _ : state)
        open(db, ClassStatistics::holdings(Collection::books(), level, {}), state);
}
BENCHMARK(BM_ClassHoldings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A year of loans up to the last loan of the library, at the top level.
void BM_ClassCirculationYear(benchmark::State &state)
{
    Database &db = bench::largeLibrary();
    const QDate last = db.scalar(u"select max(BorrowDate) from BorrowInfo"_s).toDate();
    for (auto _ : state)
        open(db, ClassStatistics::circulation(Collection::books(), {}, last.addYears(-1).addDays(1), last), state);
}
BENCHMARK(BM_ClassCirculationYear)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
