// Writes a synthetic GSSI DZT scan.
//   gen_dzt OUT.dzt [--traces N] [--samples N] [--bits 8|16|32] [--channels N]
//                   [--spm X] [--position NS] [--range NS] [--dielectric X] [--seed N]
#include "tools/DztSynth.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: gen_dzt OUT.dzt [--traces N] [--samples N] [--bits 8|16|32] [--channels N]\n"
                     "                [--spm X] [--position NS] [--range NS] [--dielectric X] [--seed N]\n");
        return 2;
    }
    DztSynth::Params p;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string key = argv[i];
        const char *value = argv[i + 1];
        if (key == "--traces")
            p.traces = std::atoi(value);
        else if (key == "--samples")
            p.samples = std::atoi(value);
        else if (key == "--bits")
            p.bits = std::atoi(value);
        else if (key == "--channels")
            p.channels = std::atoi(value);
        else if (key == "--spm")
            p.scansPerMetre = static_cast<float>(std::atof(value));
        else if (key == "--position")
            p.positionNs = static_cast<float>(std::atof(value));
        else if (key == "--range")
            p.rangeNs = static_cast<float>(std::atof(value));
        else if (key == "--dielectric")
            p.dielectric = static_cast<float>(std::atof(value));
        else if (key == "--seed")
            p.seed = static_cast<uint32_t>(std::atoi(value));
        else {
            std::fprintf(stderr, "gen_dzt: unknown option %s\n", key.c_str());
            return 2;
        }
    }
    if (p.traces < 1 || p.samples < 3 || p.samples > 32767 || p.channels < 1 ||
        (p.bits != 8 && p.bits != 16 && p.bits != 32)) {
        std::fprintf(stderr, "gen_dzt: traces >= 1, 3 <= samples <= 32767, channels >= 1, bits 8/16/32\n");
        return 2;
    }
    if (!DztSynth::WriteFile(argv[1], p)) {
        std::fprintf(stderr, "gen_dzt: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
