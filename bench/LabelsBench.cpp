// 打印条码书标 at scale: the spine labels of a range of 10,000 copies, and a run of
// 10,000 stickers drawn to a PDF file with the delivered template.

#include "LargeLibrary.h"

#include "core/catalogue/Collection.h"
#include "core/catalogue/Labels.h"
#include "report/CardReport.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Spine labels for B0400001 to B0410000, the codes copyCode gives copies 400000 to 409999: 10,000
// copies of the generated library. A non-empty refusal skips the benchmark with its text.
void BM_SpineLabelsOfARange(benchmark::State &state)
{
    Database &db = bench::largeLibrary();
    LabelList list(LabelList::Kind::SpineLabels);
    for (auto _ : state) {
        const QString refusal =
            Labels::makeSpineLabels(db, Collection::books(), list, u"B"_s, u"0400001"_s, u"0410000"_s);
        if (!refusal.isEmpty())
            state.SkipWithError(qPrintable(refusal));
    }
    // The count left in the list by the last pass.
    state.counters["labels"] = double(list.count());
}
BENCHMARK(BM_SpineLabelsOfARange)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_StickersToPdf(benchmark::State &state)
{
    QString error;
    const std::optional<report::CardTemplate> layout =
        report::CardTemplate::load(QStringLiteral(TARVO_SOURCE_DIR) + u"/resources/report/PrintBar.rmf"_s, &error);
    // A template that cannot be loaded skips the benchmark with the loader's error.
    if (!layout) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    LabelList list(LabelList::Kind::Stickers);
    // The stickers are made once, before the loop; each pass only draws them into the same PDF
    // file, overwriting it.
    Labels::makeStickers(list, u"B"_s, u"0000001"_s, u"0010000"_s, 1);
    const report::CardReport stickers(*layout, report::CardData(&list, list.fields()));
    QTemporaryDir folder;
    for (auto _ : state) {
        if (!stickers.writePdf(folder.filePath(u"stickers.pdf"_s), &error))
            state.SkipWithError(qPrintable(error));
    }
    state.counters["stickers"] = double(list.count());
}
BENCHMARK(BM_StickersToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
