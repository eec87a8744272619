#pragma once

#include "scan/ParallelFor.h"

#include <atomic>

// While one lives, the parallel loops are granted only the first `granted`
// threads they ask for (all of them when granted is negative); every later
// start fails with std::system_error, as it does when a process limit leaves
// no thread to be had.
class RefusedThreads {
public:
    explicit RefusedThreads(int granted = 0);
    ~RefusedThreads();
    RefusedThreads(const RefusedThreads &) = delete;
    RefusedThreads &operator=(const RefusedThreads &) = delete;

    int Asked() const { return asked_; }      // threads asked for
    int Started() const { return started_; }  // threads that started

private:
    const int granted_;
    std::atomic<int> asked_{0};
    std::atomic<int> started_{0};
    ThreadStarter previous_;
};
