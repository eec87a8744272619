#pragma once

#include <cstdint>
#include <functional>

// Runs body(begin, end) over [0, count) split into contiguous parts on up to
// eight threads and returns when every part is done. Small jobs (fewer than
// minPerThread items per thread) run on the calling thread alone. The body
// must only touch data of its own range; it must not throw.
void ParallelFor(int64_t count, int64_t minPerThread, const std::function<void(int64_t, int64_t)> &body);
