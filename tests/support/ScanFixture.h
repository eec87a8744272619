#pragma once

#include "scan/DztData.h"

#include <functional>
#include <memory>

// A scan built in memory: traces x samples processed samples from a function,
// 50 scans per metre, depths 0..depthM over times 0..timeNs, no windows in
// force and gain 1.
std::unique_ptr<DztData> MakeScan(int traces, int samples, const std::function<double(int, int)> &sample,
                                  double depthM = 2.5, double timeNs = 50);
