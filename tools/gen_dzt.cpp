// Writes a synthetic GSSI DZT scan.
//   gen_dzt OUT.dzt [--traces N] [--samples N] [--bits 8|16|32] [--channels N]
//                   [--spm X] [--position NS] [--range NS] [--dielectric X] [--seed N]
// The options may stand before or after the name; --help (-h) prints this.
#include "tools/DztSynth.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const char kUsage[] =
    "usage: gen_dzt OUT.dzt [--traces N] [--samples N] [--bits 8|16|32] [--channels N]\n"
    "                [--spm X] [--position NS] [--range NS] [--dielectric X] [--seed N]\n";

bool KnownOption(const std::string &key)
{
    for (const char *name : {"--traces", "--samples", "--bits", "--channels", "--spm", "--position", "--range",
                             "--dielectric", "--seed"})
        if (key == name)
            return true;
    return false;
}

// Sets the parameter a known option names from its value.
void SetOption(DztSynth::Params &p, const std::string &key, const char *value)
{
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
}

int Refuse(const char *format, const char *argument)
{
    std::fprintf(stderr, format, argument);
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    // Help wins over everything else on the line, and writes nothing.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    DztSynth::Params p;
    const char *out = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] != '-') {
            if (out)
                return Refuse("gen_dzt: more than one output name: %s\n", arg);
            out = arg;
            continue;
        }
        // Every argument that starts with '-' is an option with a value,
        // never a file name: a mistyped option must not become a scan file.
        if (!KnownOption(arg))
            return Refuse("gen_dzt: unknown option %s\n", arg);
        if (i + 1 >= argc)
            return Refuse("gen_dzt: %s needs a value\n", arg);
        SetOption(p, arg, argv[i + 1]);
        ++i;
    }
    if (!out) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (p.traces < 1 || p.samples < 3 || p.samples > 32767 || p.channels < 1 ||
        (p.bits != 8 && p.bits != 16 && p.bits != 32)) {
        std::fprintf(stderr, "gen_dzt: traces >= 1, 3 <= samples <= 32767, channels >= 1, bits 8/16/32\n");
        return 2;
    }
    if (!DztSynth::WriteFile(out, p)) {
        std::fprintf(stderr, "gen_dzt: cannot write %s\n", out);
        return 1;
    }
    return 0;
}
