#pragma once

class QThreadPool;

// Qt's painting and image conversions split large jobs over the global
// thread pool and wait for every part. When the system refuses a pool
// thread (a limit on the user's processes counts threads), the part handed
// to it is never run and the window waits for it forever. This starts the
// pool's threads once, at start-up, and keeps them for the life of the
// program, so that the pool never asks the system for a thread later and
// every part is run by a thread that exists.
//
// Asks for wanted threads, waiting at most waitMs for them to start, and
// returns how many started. Those stay (they never expire) and the pool
// holds at most as many. When none started the pool may still try again
// later, as it would without this. A thread the system refused stays counted
// as busy in the pool, so that QThreadPool::waitForDone (which the
// application's end calls) would never return: with fewer than wanted, the
// caller must end the program without it.
int KeepPoolThreads(QThreadPool &pool, int wanted, int waitMs);
