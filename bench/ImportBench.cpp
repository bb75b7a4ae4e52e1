// 数据导入 at scale: a workbook and a DBF table of 100,000 books (12 columns) read and
// written into the large library's catalogue. The rows are removed again after each run.

#include "LargeLibrary.h"

#include "core/db/Database.h"
#include "core/framework/GbkCodec.h"
#include "core/framework/XlsxExport.h"
#include "core/import/ImportSource.h"
#include "core/import/SourceFile.h"
#include "core/import/TableImport.h"
#include "support/DbfWriter.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace tarvo;

namespace {

// Rows in the generated sheet, so also the records of the DBF table and the rows each import adds.
constexpr qsizetype kBooks = 100'000;

// The sheet's rows, made as they are written.
class SheetOfBooks : public GridRows
{
public:
    // Nothing is stored: value() computes each cell from the row number, and column i feeds field
    // kFields[i].
    qsizetype count() const override { return kBooks; }
    QVariant value(qsizetype row, int column) const override
    {
        switch (column) {
        case 0:
            // Every code starts with IMP, which importBooks relies on to delete the imported rows
            // again; row 0 gives IMP000001, row 12345 gives IMP012346.
            return u"IMP%1"_s.arg(row + 1, 6, 10, QLatin1Char('0'));
        case 1:
            return u"导入的书 %1"_s.arg(row);
        case 2:
            // Ten classes shared by all rows: row 12345 gets I245 here and, below, number 346
            // (12345 % 500 + 1).
            return u"I24%1"_s.arg(row % 10);
        case 3:
            return QString::number(row % 500 + 1);
        case 4:
            return u"人民文学出版社"_s;
        case 5:
            return u"作者%1"_s.arg(row % 997);
        case 6:
            // A double, so the cell holds a number, matching ValueKind::Float in kKinds.
            return 10.0 + double(row % 90);
        case 7:
            return u"978711%1"_s.arg(row, 7, 10, QLatin1Char('0'));
        case 8:
            return u"2020"_s;
        case 9:
            // The one QDate column; dbfTable writes it as yyyyMMdd and every other value as text.
            return QDate(2024, 1, 1).addDays(row % 365);
        case 10:
            return QString::number(100 + row % 400);
        default:
            return u"第%1册"_s.arg(row % 3 + 1);
        }
    }
};

// The columns, named as the catalogue's fields so that they map by their names.
const QStringList kFields{u"Code"_s,      u"Name"_s,     u"SortCode"_s, u"SortNum"_s, u"Publisher"_s, u"Writer"_s,
                          u"BookPrice"_s, u"BookIsbn"_s, u"PubDate"_s,  u"RegDate"_s, u"BookPage"_s,  u"CodeSet"_s};
// Parallel to kFields and to SheetOfBooks's columns, twelve entries each: changing one list
// without the others misaligns names, kinds and values.
const QList<ValueKind> kKinds{ValueKind::Text, ValueKind::Text, ValueKind::Text,  ValueKind::Text,
                              ValueKind::Text, ValueKind::Text, ValueKind::Float, ValueKind::Text,
                              ValueKind::Text, ValueKind::Date, ValueKind::Text,  ValueKind::Text};

QString workbook(const QTemporaryDir &folder)
{
    // Static, so the pointer the grid keeps stays valid; each column carries the field name twice,
    // so the sheet's headers are the catalogue's field names.
    static const SheetOfBooks rows;
    GridData grid{{}, &rows};
    for (qsizetype i = 0; i < kFields.size(); ++i)
        grid.columns.append({kFields.at(i), kFields.at(i), 80, kKinds.at(i)});
    const QString path = folder.filePath(u"books.xlsx"_s);
    QString error;
    // A sheet that cannot be written ends the whole program with the error, not just this
    // benchmark.
    if (!XlsxExport::write(path, grid, &error))
        qFatal("%s", qPrintable(error));
    return path;
}

// The same rows as a dBase table in GBK, as older library programs write them.
QString dbfTable(const QTemporaryDir &folder)
{
    static const SheetOfBooks rows;
    QList<QByteArray> names;
    QList<test::DbfField> fields;
    for (qsizetype i = 0; i < kFields.size(); ++i) {
        // Names upper-cased to Latin-1, e.g. BookPrice becomes BOOKPRICE; the fields' name
        // pointers refer into names, which must stay alive until writeDbf returns.
        names << kFields.at(i).toUpper().toLatin1();
        const ValueKind kind = kKinds.at(i);
        // Numbers as N with two decimals, dates as D of width 8, everything else as C of width 30.
        fields.append({nullptr,
                       kind == ValueKind::Float  ? 'N'
                       : kind == ValueKind::Date ? 'D'
                                                 : 'C',
                       kind == ValueKind::Date ? 8 : 30, kind == ValueKind::Float ? 2 : 0});
    }
    // The pointers are taken only once names is complete, each into the entry at the same index.
    for (qsizetype i = 0; i < fields.size(); ++i)
        fields[i].name = names.at(i).constData();
    GbkCodec gbk;
    const QString path = folder.filePath(u"books.dbf"_s);
    const bool written = test::writeDbf(path, fields, int(rows.count()), [&](int r) {
        QList<QByteArray> values;
        for (int c = 0; c < kFields.size(); ++c) {
            const QVariant value = rows.value(r, c);
            // Dates go out as eight digits, e.g. 20240101; other values are encoded to GBK bytes.
            values << (value.typeId() == QMetaType::QDate ? value.toDate().toString(u"yyyyMMdd"_s).toLatin1()
                                                          : gbk.fromUnicode(value.toString()));
        }
        return values;
    });
    if (!written)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Peak resident set size of the process from getrusage; being a peak, a later reading is never
// below an earlier one.
long maxResidentKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The workbook's first sheet; nothing, the benchmark skipped with the reason, when it
// cannot be read.
std::unique_ptr<SourceTable> openOrSkip(benchmark::State &state, const QString &path)
{
    QString error;
    // No options are passed; on failure the table is null and error holds the reason.
    std::unique_ptr<SourceTable> table = SourceFile::open(path, {}, &error);
    if (!table)
        state.SkipWithError(qPrintable(error));
    return table;
}

// The reading alone: the workbook streamed row by row.
void BM_ReadWorkbookOfBooks(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = workbook(folder);
    qint64 rows = 0;
    for (auto _ : state) {
        const std::unique_ptr<SourceTable> table = openOrSkip(state, path);
        if (!table)
            return;
        ImportSource source(*table);
        QStringList values;
        // rows restarts at zero each pass, so after the loop it holds the last pass's count.
        for (rows = 0; source.next(values);)
            ++rows;
    }
    // kIsIterationInvariantRate multiplies by the iterations and divides by the time: one pass of
    // 100,000 rows in 2 s reports 50,000 rows/s.
    state.counters["rows_per_s"] = benchmark::Counter(double(rows), benchmark::Counter::kIsIterationInvariantRate);
}
// Real time, since the work is file reading; one iteration, as a pass streams the whole sheet.
BENCHMARK(BM_ReadWorkbookOfBooks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The file at `path` into the catalogue, mapped by its column names.
void importBooks(benchmark::State &state, const QString &path)
{
    Database &db = bench::largeLibrary();
    // Read before any import; the last counter reports how far the peak rose from here.
    const long residentBefore = maxResidentKb();
    qint64 added = 0;
    for (auto _ : state) {
        const std::unique_ptr<SourceTable> table = openOrSkip(state, path);
        if (!table)
            return;
        ImportSource source(*table);
        TableImport import(db, u"BookInfo"_s, TableImport::mappingByHeaders(db, u"BookInfo"_s, source.columns()),
                           false);
        const TableImport::Result result = import.run(source);
        // An import that stops short marks the benchmark as errored with its message.
        if (!result.finished())
            state.SkipWithError(qPrintable(result.error));
        added = result.added;
        state.PauseTiming();
        // Untimed cleanup: the imported rows, all coded IMP, are removed, so the next pass and the
        // other benchmarks find the library as it was.
        db.exec(u"delete from BookInfo where Code like 'IMP%'"_s);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(added);
    state.counters["rows_per_s"] = benchmark::Counter(double(added), benchmark::Counter::kIsIterationInvariantRate);
    // Kilobytes to megabytes: a peak rising from 400,000 to 604,800 KB reports 200 MB.
    state.counters["rss_growth_mb"] = double(maxResidentKb() - residentBefore) / 1024.0;
}

void BM_ImportWorkbookOfBooks(benchmark::State &state)
{
    QTemporaryDir folder;
    // The workbook is written here, outside the timing; folder and file last until the import
    // returns.
    importBooks(state, workbook(folder));
}
BENCHMARK(BM_ImportWorkbookOfBooks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_ImportDbfOfBooks(benchmark::State &state)
{
    QTemporaryDir folder;
    // The DBF table is written outside the timing, into a folder that lasts until the import
    // returns.
    importBooks(state, dbfTable(folder));
}
BENCHMARK(BM_ImportDbfOfBooks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
