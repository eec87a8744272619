/*
 * Allocates a traces × samples scan and fills each sample from sample(t, s). It then sets the
 * ranges a loaded scan would have, so that views can map the scan to metres and nanoseconds.
 */
#include "tests/support/ScanFixture.h"

std::unique_ptr<DztData> MakeScan(int traces, int samples, const std::function<double(int, int)> &sample,
                                  double depthM, double timeNs)
{
    auto scan = std::make_unique<DztData>();
    scan->AllocateSamples(traces, samples);
    for (int t = 0; t < traces; ++t)
        for (int s = 0; s < samples; ++s)
            scan->samples[t][s] = sample(t, s);
    scan->header.scansPerMetre = 50;
    scan->distStart = 0;
    // At 50 scans per metre the distance ends at traces / 50; for example, 120 traces give 2.4 m.
    scan->distEnd = scan->fullDistEnd = traces / 50.0;
    scan->depthStart = 0;
    scan->depthEnd = scan->fullDepthEnd = depthM;
    scan->timeStart = 0;
    scan->timeEnd = timeNs;
    scan->sampleWindowStart = 0;
    scan->sampleWindowEnd = samples;
    scan->endSample = samples;
    scan->gain = 1.0;
    return scan;
}
