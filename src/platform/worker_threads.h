#pragma once
// Threads for work spread over the cores: small stacks, and a start away
// from the core of the thread that starts them.
#include <pthread.h>
#include <sched.h>

#include <cstddef>
#include <thread>
#include <utility>

namespace orbi {

// A megabyte of stack is room enough for a chart, and stacks that small stay
// in the C library's cache when their threads end, instead of being unmapped
// one by one while the other threads still run.
constexpr size_t WORKER_STACK_BYTES = size_t(1) << 20;

// The cores this process may run on (at least one): fewer than the machine's
// when it is held to some of them (taskset, a container's cpuset).
int allowed_cores();

// The threads started through a WorkerThreads get stacks of
// WORKER_STACK_BYTES and begin on a core other than their starter's: a thread
// the scheduler puts on its starter's core runs there at once, and the
// starter waits, often a millisecond, until one of them is moved. Once it
// runs, a worker calls settle() and may use every core allowed again. The
// defaults for new threads are changed while a WorkerThreads lives; the
// former ones come back with its end.
class WorkerThreads {
public:
    WorkerThreads();
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // A thread running `body`; std::system_error when there is none to be had.
    template <class Body>
    std::thread start(Body body) {
        away_from_here();
        return std::thread(std::move(body));
    }

    // In a worker, first of all: every core allowed again.
    void settle() const;

private:
    // The defaults for the next thread: the stack, and the cores allowed but the caller's.
    void away_from_here();
    void set_defaults(const cpu_set_t* cores);

    pthread_attr_t former_{};
    cpu_set_t allowed_{};
    bool have_former_ = false, have_allowed_ = false, set_ = false;
};

}  // namespace orbi
