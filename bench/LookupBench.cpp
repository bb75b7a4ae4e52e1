// What a desk waits for on every scan: the copy by its code and the copy's open loan.

#include "LargeLibrary.h"

#include "core/db/Database.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Draws copy numbers 0 to 999,999, the default copy count. The fixed seed repeats the same
// sequence of codes on every run.
void BM_CopyByCode(benchmark::State &state)
{
    Database &db = bench::largeLibrary();
    QRandomGenerator random(1);
    for (auto _ : state) {
        ResultSet copy =
            db.query(u"select * from BookInfo where Code = ?"_s, {bench::copyCode(random.bounded(1'000'000))});
        benchmark::DoNotOptimize(copy.count());
    }
}
BENCHMARK(BM_CopyByCode)->Unit(benchmark::kMicrosecond);

void BM_OpenLoanOfCopy(benchmark::State &state)
{
    Database &db = bench::largeLibrary();
    QRandomGenerator random(2);
    for (auto _ : state) {
        // Multiplying by 10 picks copies 0, 10, …, 999,990. These are the copies the generator
        // gives one open loan each.
        ResultSet loan = db.query(u"select * from BorrowInfo where Code = ? and State = ?"_s,
                                  {bench::copyCode(random.bounded(100'000) * 10), u"未还"_s});
        // Exactly one row is expected: no open loan, or two of them, marks the benchmark as
        // failed.
        if (loan.count() != 1)
            state.SkipWithError("a lent copy without its open loan");
        benchmark::DoNotOptimize(loan.count());
    }
}
BENCHMARK(BM_OpenLoanOfCopy)->Unit(benchmark::kMicrosecond);

} // namespace
