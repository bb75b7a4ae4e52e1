#pragma once

#include "core/db/ConnectionTarget.h"

#include <QString>
#include <memory>

namespace tarvo {
class Database;
}

namespace tarvo::bench {

// The sizes of the large benchmark library.
struct LibrarySize
{
    int copies = 1'000'000;
    int readers = 200'000;
    int loans = 5'000'000;
    int magazineCopies = 200'000;
    int magazineLoans = 1'000'000;
};

// Fills a delivered database with a large, plausible library: book and magazine
// copies spread over the classes, readers of every type, years of returned loans,
// one open loan on every tenth copy of each collection and some reservations.
// Meant for a new, empty database.
void fillLargeLibrary(Database &db, const LibrarySize &size);

// Where the benchmarks keep the large library: TARVO_BENCH_DB, else a file in the build folder.
QString largeLibraryPath();
// The library the benchmarks run on: the PostgreSQL database TARVO_BENCH_PG names
// (a postgresql:// URI), else the file of largeLibraryPath().
ConnectionTarget largeLibraryTarget();

// The benchmark library, made first when the file does not exist yet or the server
// database holds no library.
void ensureLargeLibrary(const ConnectionTarget &target, const LibrarySize &size = {});

// The benchmark library, made when missing, opened once for the whole run.
Database &largeLibrary();
// Keeps a database open for the whole run.
Database &keptOpen(std::unique_ptr<Database> db);
// Closes every database kept open; the benchmark program does so before it ends.
void closeLibraries();

// Code of the n-th book copy, magazine copy and reader (0-based), as the generator
// numbers them.
QString copyCode(int n);
QString magazineCode(int n);
QString readerCode(int n);

} // namespace tarvo::bench
