// Peak memory of loading a scan: loads the file given on the command line
// (Load + Normalize + InitTimeZero) and prints the growth of the peak resident
// set per sample.  build/bin/load_memory FILE.dzt
#include "bench/MemoryStatus.h"
#include "scan/DztData.h"

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_memory FILE.dzt\n");
        return 2;
    }
    const long before = StatusKb("VmHWM:");
    DztData scan;
    if (scan.Load(QString::fromLocal8Bit(argv[1])) != DztData::kLoaded) {
        std::fprintf(stderr, "load failed\n");
        return 1;
    }
    scan.Normalize();
    scan.InitTimeZero();
    const long peak = StatusKb("VmHWM:");
    const double samples = static_cast<double>(scan.traceCount) * scan.samplesPerTrace;
    std::printf("samples %.0f, peak growth %ld KiB, %.3f bytes per sample\n", samples, peak - before,
                (peak - before) * 1024.0 / samples);
    return 0;
}
