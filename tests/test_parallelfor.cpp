// Parallel loops on a system that grants fewer threads than they ask for: the
// parts that get no thread run on the calling thread, every index once.
#include "scan/ParallelFor.h"
#include "tests/support/RefusedThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How often body ran each index of [0, count), and on which threads.
struct Coverage {
    explicit Coverage(int64_t count) : runs(static_cast<size_t>(count)) {}
    std::vector<std::atomic<int>> runs;
    std::mutex lock;
    std::map<std::thread::id, int> partsByThread;

    void Record(int64_t begin, int64_t end)
    {
        for (int64_t i = begin; i < end; ++i)
            ++runs[static_cast<size_t>(i)];
        std::lock_guard<std::mutex> guard(lock);
        ++partsByThread[std::this_thread::get_id()];
    }
    // The first index not run exactly once, or -1.
    int64_t FirstWrong() const
    {
        for (size_t i = 0; i < runs.size(); ++i)
            if (runs[i] != 1)
                return static_cast<int64_t>(i);
        return -1;
    }
};

struct GrantCase {
    const char *name;
    int granted;  // threads that start before the first refusal; -1: all
};

void PrintTo(const GrantCase &c, std::ostream *os) { *os << c.name; }

class PartsWithoutThreads : public testing::TestWithParam<GrantCase> {};

// Seven parts of uneven sizes, one of them empty: six would run on threads of
// their own. Every index runs once however many of those threads start; the
// parts beyond the threads that started run on the calling thread, so that
// exactly as many parts run elsewhere as threads started.
TEST_P(PartsWithoutThreads, EveryIndexRunsOnce)
{
    const GrantCase c = GetParam();
    const std::vector<int64_t> bounds{0, 5, 5, 17, 18, 400, 1023, 1500};
    Coverage coverage(bounds.back());
    const std::thread::id caller = std::this_thread::get_id();
    RefusedThreads refusal(c.granted);
    RunParts(bounds, [&](int64_t begin, int64_t end) { coverage.Record(begin, end); });

    EXPECT_EQ(coverage.FirstWrong(), -1) << "index run " << coverage.runs[coverage.FirstWrong()] << " times";
    const int parts = static_cast<int>(bounds.size()) - 1;
    const int started = c.granted < 0 ? parts - 1 : c.granted;
    EXPECT_EQ(refusal.Started(), started);
    int elsewhere = 0;
    for (const auto &[id, n] : coverage.partsByThread)
        if (id != caller)
            elsewhere += n;
    EXPECT_EQ(elsewhere, started);
    EXPECT_EQ(coverage.partsByThread[caller], parts - started);
}

INSTANTIATE_TEST_SUITE_P(Grants, PartsWithoutThreads,
                         testing::Values(GrantCase{"noneStart", 0}, GrantCase{"firstStarts", 1},
                                         GrantCase{"firstFourStart", 4}, GrantCase{"allButLastStart", 5},
                                         GrantCase{"allStart", -1}),
                         [](const auto &info) { return std::string(info.param.name); });

// The loop of the scan reader and the normaliser, with no thread to be had.
TEST(ParallelFor, RunsEveryIndexOnceWhenNoThreadStarts)
{
    for (const int granted : {0, 1}) {
        constexpr int64_t kCount = 100003;
        Coverage coverage(kCount);
        RefusedThreads refusal(granted);
        ParallelFor(kCount, 1000, [&](int64_t begin, int64_t end) { coverage.Record(begin, end); });
        EXPECT_EQ(coverage.FirstWrong(), -1) << "granted " << granted;
        if (std::thread::hardware_concurrency() > 2) {
            EXPECT_GT(refusal.Asked(), granted) << "the loop asked for no thread that could be refused";
        }
    }
}

}  // namespace
