#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <thread>

// Runs body(begin, end) over [0, count) split into contiguous parts on up to
// eight threads (RunParts) and returns when every part is done. Small jobs
// (fewer than minPerThread items per thread) run on the calling thread alone.
// The body must only touch data of its own range; it must not throw.
void ParallelFor(int64_t count, int64_t minPerThread, const std::function<void(int64_t, int64_t)> &body);

// Runs body(bounds[i], bounds[i + 1]) for every part between consecutive
// boundaries (ascending) and returns when every part is done: the first part
// on the calling thread, each other one on a thread of its own. When the
// system grants no more threads (a limit on the user's processes counts
// threads), the parts left without one run on the calling thread after the
// first; the threads that did start are always joined. This is the one place
// that starts worker threads. Same rules for the body as ParallelFor's.
void RunParts(std::span<const int64_t> bounds, const std::function<void(int64_t, int64_t)> &body);

// Starts a thread that runs work, or throws std::system_error when the system
// grants no thread, as std::thread's constructor does.
using ThreadStarter = std::function<std::thread(std::function<void()> work)>;

// Replaces how the parallel loops start their threads and returns the starter
// it replaces; an empty starter stands for std::thread's own constructor. For
// tests that refuse threads; never while a loop runs.
ThreadStarter SetThreadStarter(ThreadStarter starter);
