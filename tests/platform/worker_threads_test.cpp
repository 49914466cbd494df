/*
 * Checks on which cores, and with how large a stack, threads run when started through
 * WorkerThreads, and that later plain threads are unaffected. The helpers ask the kernel and the
 * thread library about the calling thread, so they have to run inside the thread being examined.
 * Affinity belongs to a thread and is inherited by those it starts, so a test that narrows its own
 * cores puts the full set back before it ends.
 */
#include "platform/worker_threads.h"

#include <gtest/gtest.h>

namespace orbi {
namespace {

cpu_set_t allowed_cores_set() {
    cpu_set_t s;
    CPU_ZERO(&s);
    sched_getaffinity(0, sizeof s, &s);
    return s;
}

// The attributes are those of the running thread, not the defaults for new ones. A result of 0
// means they could not be read.
size_t own_stack_bytes() {
    pthread_attr_t attr;
    size_t bytes = 0;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
    pthread_attr_getstacksize(&attr, &bytes);
    pthread_attr_destroy(&attr);
    return bytes;
}

// What a thread saw of itself: its cores before and after settling, its stack.
struct Seen {
    cpu_set_t first{}, settled{};
    int first_core = -1;
    size_t stack_bytes = 0;
};

TEST(WorkerThreads, AWorkerBeginsAwayFromItsStarterAndThenTakesEveryCore) {
    const cpu_set_t all = allowed_cores_set();
    if (CPU_COUNT(&all) < 2) GTEST_SKIP() << "one core allowed";
    int starter = -1;
    for (int c = 0; c < CPU_SETSIZE && starter < 0; ++c)
        if (CPU_ISSET(c, &all)) starter = c;
    Seen seen[8];
    {
        WorkerThreads threads;
        // The starter held on one core, so that "its core" is known.
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(starter, &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        for (Seen& s : seen) {
            // Each thread is joined before the next starts, so its Seen is written by one thread
            // and read only after that thread has ended.
            std::thread t = threads.start([&threads, &s] {
                s.first = allowed_cores_set();
                s.first_core = sched_getcpu();
                threads.settle();
                s.settled = allowed_cores_set();
                s.stack_bytes = own_stack_bytes();
            });
            t.join();
        }
        sched_setaffinity(0, sizeof all, &all);
    }
    for (const Seen& s : seen) {
        EXPECT_FALSE(CPU_ISSET(starter, &s.first));
        // Exactly one core is missing at the start: with 8 allowed, the worker sees 7, and all 8
        // after settle().
        EXPECT_EQ(CPU_COUNT(&s.first), CPU_COUNT(&all) - 1);
        EXPECT_NE(s.first_core, starter);
        EXPECT_TRUE(CPU_EQUAL(&s.settled, &all));
        EXPECT_GE(s.stack_bytes, WORKER_STACK_BYTES);
        EXPECT_LT(s.stack_bytes, 2 * WORKER_STACK_BYTES);
    }
}

TEST(WorkerThreads, TheCoresAllowedAreTheOnesTheProcessIsHeldTo) {
    const cpu_set_t all = allowed_cores_set();
    EXPECT_EQ(allowed_cores(), CPU_COUNT(&all));
    if (CPU_COUNT(&all) < 3) GTEST_SKIP() << "fewer than three cores allowed";
    cpu_set_t two;
    CPU_ZERO(&two);
    // Picks the two lowest allowed cores; their numbers need not be 0 and 1.
    for (int c = 0, n = 0; c < CPU_SETSIZE && n < 2; ++c)
        if (CPU_ISSET(c, &all)) CPU_SET(c, &two), ++n;
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    EXPECT_EQ(allowed_cores(), 2);
    sched_setaffinity(0, sizeof all, &all);
}

TEST(WorkerThreads, LaterThreadsGetTheFormerDefaults) {
    const cpu_set_t all = allowed_cores_set();
    size_t before = 0;
    // Measured before any WorkerThreads exists in this test, as the value to compare with
    // afterwards.
    std::thread([&] { before = own_stack_bytes(); }).join();
    {
        WorkerThreads threads;
        threads.start([] {}).join();
    }
    Seen after;
    std::thread([&] {
        after.first = allowed_cores_set();
        after.stack_bytes = own_stack_bytes();
    }).join();
    EXPECT_TRUE(CPU_EQUAL(&after.first, &all));
    EXPECT_EQ(after.stack_bytes, before);
}

}  // namespace
}  // namespace orbi
