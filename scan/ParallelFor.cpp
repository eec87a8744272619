#include "scan/ParallelFor.h"

#include <algorithm>
#include <thread>
#include <vector>

void ParallelFor(int64_t count, int64_t minPerThread, const std::function<void(int64_t, int64_t)> &body)
{
    if (count <= 0)
        return;
    const int64_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const int64_t parts = std::clamp<int64_t>(count / std::max<int64_t>(1, minPerThread), 1, std::min<int64_t>(hardware, 8));
    if (parts == 1) {
        body(0, count);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(parts - 1));
    for (int64_t p = 1; p < parts; ++p)
        workers.emplace_back(body, count * p / parts, count * (p + 1) / parts);
    body(0, count / parts);
    for (std::thread &worker : workers)
        worker.join();
}
