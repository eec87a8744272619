#include "platform/core/KeptPoolThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <algorithm>
#include <memory>

int KeepPoolThreads(QThreadPool &pool, int wanted, int waitMs)
{
    wanted = std::max(wanted, 1);
    pool.setExpiryTimeout(-1);
    pool.setMaxThreadCount(wanted);
    // Every task holds its thread until all have started (or the wait is
    // over), so each one is given a thread of its own. The gate outlives
    // this function: a task whose thread is slow to start runs later.
    struct Gate {
        QSemaphore started;
        QSemaphore go;
    };
    const auto gate = std::make_shared<Gate>();
    for (int i = 0; i < wanted; ++i)
        pool.start([gate] {
            gate->started.release();
            gate->go.acquire();
        });
    int running = gate->started.tryAcquire(wanted, waitMs) ? wanted : gate->started.available();
    gate->go.release(wanted);
    // A thread the system refused still counts in the pool, which therefore
    // starts no further one; with none running, that would leave every task
    // waiting, so the pool may then try once more.
    if (running == 0)
        pool.setMaxThreadCount(wanted + 1);
    return running;
}
