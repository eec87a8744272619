/*
 * Splits an index range into contiguous parts and runs them on worker threads plus the calling
 * thread, joining every thread before returning. The way threads are started is held in one
 * replaceable function-local object, so tests can swap it for a starter that refuses threads.
 */
#include "scan/ParallelFor.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

ThreadStarter &Starter()
{
    static ThreadStarter starter;
    return starter;
}

std::thread StartThread(std::function<void()> work)
{
    const ThreadStarter &starter = Starter();
    return starter ? starter(std::move(work)) : std::thread(std::move(work));
}

}  // namespace

ThreadStarter SetThreadStarter(ThreadStarter starter) { return std::exchange(Starter(), std::move(starter)); }

void RunParts(std::span<const int64_t> bounds, const std::function<void(int64_t, int64_t)> &body)
{
    if (bounds.size() < 2)
        return;
    const size_t parts = bounds.size() - 1;
    // Every thread started is joined however this is left: a joinable thread
    // that is destroyed ends the program.
    struct Workers {
        std::vector<std::thread> threads;
        ~Workers()
        {
            for (std::thread &thread : threads)
                if (thread.joinable())
                    thread.join();
        }
    } workers;
    workers.threads.reserve(parts - 1);
    size_t p = 1;
    for (; p < parts; ++p) {
        const int64_t begin = bounds[p], end = bounds[p + 1];
        try {
            // The body is captured by reference, which holds because every thread is joined before
            // RunParts returns. On a refusal, p stays at the first part without a thread, so the
            // loop below runs that part and every later one on the caller.
            workers.threads.push_back(StartThread([&body, begin, end] { body(begin, end); }));
        } catch (const std::system_error &) {
            // A process limit reached: later threads would be refused as well.
            break;
        }
    }
    body(bounds[0], bounds[1]);
    for (; p < parts; ++p)
        body(bounds[p], bounds[p + 1]);
}

void ParallelFor(int64_t count, int64_t minPerThread, const std::function<void(int64_t, int64_t)> &body)
{
    if (count <= 0)
        return;
    // hardware_concurrency may report 0 when unknown; that counts as 1.
    const int64_t hardware = std::max(1u, std::thread::hardware_concurrency());
    // Example: count 1000 and minPerThread 300 on 16 hardware threads give 1000/300 = 3 parts with
    // bounds 0, 333, 666 and 1000. The last bound is always count.
    const int64_t parts = std::clamp<int64_t>(count / std::max<int64_t>(1, minPerThread), 1, std::min<int64_t>(hardware, 8));
    std::vector<int64_t> bounds(static_cast<size_t>(parts + 1));
    for (int64_t p = 0; p <= parts; ++p)
        bounds[static_cast<size_t>(p)] = count * p / parts;
    RunParts(bounds, body);
}
