// What a list window of a million copies (and of the readers) costs: opening it
// (count and first rows) and its price total, jumping to the end, a title-click sort
// and the pages after it, and a save while the list is sorted.

#include "LargeLibrary.h"

#include "core/catalogue/Books.h"
#include "core/db/Database.h"
#include "core/framework/PagedResult.h"
#include "core/readers/Readers.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

std::unique_ptr<PagedResult> openList(const ListQuery &query)
{
    return std::make_unique<PagedResult>(bench::largeLibrary(), query.select, query.params, query.order, query.rowKey);
}

std::unique_ptr<PagedResult> openCatalogue()
{
    return openList(Books::list(BookTable::Catalogue));
}

// The columns of the catalogue a title click sorts by.
const QStringList kSortFields{u"Name"_s, u"Publisher"_s, u"Writer"_s, u"BookPrice"_s, u"RegDate"_s, u"Code"_s};

void BM_OpenCatalogue(benchmark::State &state)
{
    for (auto _ : state) {
        auto books = openCatalogue();
        benchmark::DoNotOptimize(books->value(0, 0));
        state.counters["rows"] = double(books->count());
    }
}
BENCHMARK(BM_OpenCatalogue)->Unit(benchmark::kMillisecond)->Iterations(5);

// The footer's price total, read after the first page is shown.
void BM_CatalogueTotal(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto books = openCatalogue();
        books->value(0, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(books->sum(u"BookPrice"_s));
    }
}
BENCHMARK(BM_CatalogueTotal)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ScrollToEnd(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto books = openCatalogue();
        books->value(0, 0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(books->value(books->count() - 1, 0));
    }
}
BENCHMARK(BM_ScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);

// A title click (ascending, then descending) and the first page it shows.
void BM_SortByTitleClick(benchmark::State &state)
{
    const QString field = kSortFields.at(state.range(0));
    state.SetLabel(field.toStdString());
    auto books = openCatalogue();
    bool descending = false;
    for (auto _ : state) {
        books->sortBy(field, descending);
        benchmark::DoNotOptimize(books->value(0, 0));
        descending = !descending;
    }
}
BENCHMARK(BM_SortByTitleClick)->DenseRange(0, 5)->Unit(benchmark::kMillisecond)->Iterations(4);

// After a sort, the next page scrolled into view.
void BM_NextPageAfterSort(benchmark::State &state)
{
    auto books = openCatalogue();
    books->sortBy(kSortFields.at(state.range(0)), false);
    qsizetype row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(books->value(row, 0));
        row += PagedResult::kPageSize;
    }
}
BENCHMARK(BM_NextPageAfterSort)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

// After a sort, a page anywhere in the list (the scroll bar dragged).
void BM_PageAfterSort(benchmark::State &state)
{
    auto books = openCatalogue();
    books->sortBy(u"Publisher"_s, false);
    QRandomGenerator random(3);
    for (auto _ : state) {
        // A fresh page each time: positions far apart, past the page cache.
        benchmark::DoNotOptimize(books->value(random.bounded(qint64(books->count())), 0));
    }
}
BENCHMARK(BM_PageAfterSort)->Unit(benchmark::kMillisecond)->Iterations(50);

// A copy renamed and saved while the list is sorted by title: the list read again
// and the cursor on the copy (its page read); the totals follow (BM_CatalogueTotal).
void BM_SaveInSortedList(benchmark::State &state)
{
    Database &db = bench::largeLibrary();
    auto books = openCatalogue();
    books->sortBy(u"Name"_s, false);
    books->value(0, 0);
    QRandomGenerator random(11);
    for (auto _ : state) {
        state.PauseTiming();
        const QString code = bench::copyCode(random.bounded(1'000'000));
        const QVariant id = db.scalar(u"select Id from BookInfo where Code = ?"_s, {code});
        const QString name =
            db.scalar(u"select Name from BookInfo where Code = ?"_s, {bench::copyCode(random.bounded(1'000'000))})
                .toString();
        state.ResumeTiming();
        db.exec(u"update BookInfo set Name = ? where Id = ?"_s, {name, id});
        books->requery();
        const qsizetype row = books->locate(u"Id"_s, id);
        benchmark::DoNotOptimize(books->value(row, 0));
    }
}
BENCHMARK(BM_SaveInSortedList)->Unit(benchmark::kMillisecond)->Iterations(10);

// The reader list sorted by name: a page anywhere, the next one, and the last row.
void BM_ReaderListAfterSort(benchmark::State &state)
{
    auto readers = openList(Readers::list());
    readers->sortBy(u"Name"_s, false);
    QRandomGenerator random(5);
    for (auto _ : state) {
        const qsizetype row = random.bounded(qint64(readers->count() - PagedResult::kPageSize));
        benchmark::DoNotOptimize(readers->value(row, 0));
        benchmark::DoNotOptimize(readers->value(row + PagedResult::kPageSize, 0));
        benchmark::DoNotOptimize(readers->value(readers->count() - 1 - row % 5, 0));
    }
}
BENCHMARK(BM_ReaderListAfterSort)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
