// Benchmark entry point: an application object for the SQL drivers, then the benchmarks.
#include "LargeLibrary.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tarvo::bench::closeLibraries();
    return 0;
}
