// The circulation queries on the large library: a month of loans, the overdue list, a
// daily report, the rankings of a year, and a title-click sort of each.

#include "LargeLibrary.h"

#include "core/db/Database.h"
#include "core/framework/PagedResult.h"
#include "core/queries/QueryDefinition.h"
#include "core/queries/RankingTable.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// The last day of the generated loans, and the input of a period ending on it.
QueryInput periodOf(int months)
{
    const QDate last = bench::largeLibrary().scalar(u"select max(BorrowDate) from BorrowInfo"_s).toDate();
    QueryInput input = QueryInput::forBusinessDate(last);
    input.from = last.addMonths(-months).addDays(1);
    return input;
}

void open(benchmark::State &state, const QString &name, const QueryInput &input, const QString &sortField = {})
{
    const QueryDefinition &definition = *QueryDefinition::find(name);
    Database &db = bench::largeLibrary();
    for (auto _ : state) {
        const ListQuery q = definition.statement(input);
        PagedResult rows(db, q.select, q.params, q.order, q.rowKey);
        if (!sortField.isEmpty())
            rows.sortBy(sortField, false);
        benchmark::DoNotOptimize(rows.value(0, 0));
        state.counters["rows"] = double(rows.count());
    }
}

void BM_LoansOfAMonth(benchmark::State &state)
{
    open(state, u"loans"_s, periodOf(1));
}
BENCHMARK(BM_LoansOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LoansOfAMonthSortedByTitle(benchmark::State &state)
{
    open(state, u"loans"_s, periodOf(1), u"BName"_s);
}
BENCHMARK(BM_LoansOfAMonthSortedByTitle)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OverdueList(benchmark::State &state)
{
    open(state, u"overdue"_s, periodOf(1));
}
BENCHMARK(BM_OverdueList)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OverdueListSortedByReader(benchmark::State &state)
{
    open(state, u"overdue"_s, periodOf(1), u"RName"_s);
}
BENCHMARK(BM_OverdueListSortedByReader)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DailyLoans(benchmark::State &state)
{
    open(state, u"daily-loans"_s, periodOf(1));
}
BENCHMARK(BM_DailyLoans)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DailyIntake(benchmark::State &state)
{
    open(state, u"daily-intake"_s, periodOf(1));
}
BENCHMARK(BM_DailyIntake)->Unit(benchmark::kMillisecond)->Iterations(5);

// A ranking of a year: counted into its table and opened (readers 0, copies 1; the
// threshold of loans).
void BM_RankingOfAYear(benchmark::State &state)
{
    const QueryDefinition &definition =
        *QueryDefinition::find(state.range(0) == 0 ? u"reader-ranking"_s : u"item-ranking"_s);
    Database &db = bench::largeLibrary();
    QueryInput input = periodOf(12);
    input.minLoans = int(state.range(1));
    for (auto _ : state) {
        const RankingTable table(db, definition.ranking(input));
        const ListQuery q = table.rows();
        PagedResult rows(db, q.select, q.params, q.order, q.rowKey);
        benchmark::DoNotOptimize(rows.value(0, 0));
        state.counters["rows"] = double(rows.count());
    }
}
BENCHMARK(BM_RankingOfAYear)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// A title-click sort of a ranking shown: by name, first page read.
void BM_RankingSortedByName(benchmark::State &state)
{
    const QueryDefinition &definition =
        *QueryDefinition::find(state.range(0) == 0 ? u"reader-ranking"_s : u"item-ranking"_s);
    Database &db = bench::largeLibrary();
    const RankingTable table(db, definition.ranking(periodOf(12)));
    const ListQuery q = table.rows();
    PagedResult rows(db, q.select, q.params, q.order, q.rowKey);
    for (auto _ : state) {
        rows.sortBy(u"Name"_s, false);
        benchmark::DoNotOptimize(rows.value(0, 0));
        rows.clearSort();
        benchmark::DoNotOptimize(rows.value(0, 0));
    }
}
BENCHMARK(BM_RankingSortedByName)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
