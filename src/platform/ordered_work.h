#pragma once
// Pieces of one long computation worked on several threads and handed on in
// their order: each piece is worked out whole by one thread, and the caller
// passes the results on one after the other, as if it had worked them all
// itself. Only a few results wait at a time, so that memory stays flat
// however many pieces there are.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/worker_threads.h"

namespace orbi {

// Works pieces 0 .. count - 1 through work(k) on up to `threads` threads (the
// caller's among them) and calls deliver(result) on the caller's thread in
// the order of k. At most `ahead` pieces (at least one per thread) are worked
// on or wait to be delivered. An exception from work() is thrown here once
// the threads have stopped; the pieces after it are not delivered.
template <class Result, class Work, class Deliver>
void work_in_order(int count, int threads, int ahead, const Work& work, const Deliver& deliver) {
    if (count <= 0) return;
    threads = std::max(1, std::min(threads, count));
    if (threads == 1) {
        for (int k = 0; k < count; ++k) deliver(work(k));
        return;
    }
    ahead = std::max(ahead, threads);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Result>> slots(static_cast<size_t>(ahead));
    int claimed = 0, delivered = 0;
    bool stop = false;
    std::exception_ptr failure;

    // Under the lock: the next piece to work on, or -1 when none may be begun now.
    const auto claim = [&]() -> int {
        if (stop || claimed >= count || claimed >= delivered + ahead) return -1;
        return claimed++;
    };
    // Works piece k (the lock released meanwhile) and puts its result in its slot.
    const auto work_on = [&](std::unique_lock<std::mutex>& lock, int k) {
        lock.unlock();
        std::optional<Result> result;
        std::exception_ptr error;
        try {
            result.emplace(work(k));
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        if (error) {
            if (!failure) failure = error;
            stop = true;
        } else {
            slots[size_t(k % ahead)] = std::move(result);
        }
        changed.notify_all();
    };

    std::vector<std::thread> workers;
    {
        WorkerThreads starter;
        for (int t = 1; t < threads; ++t) {
            try {
                workers.push_back(starter.start([&] {
                    starter.settle();
                    std::unique_lock<std::mutex> lock(mutex);
                    for (;;) {
                        const int k = claim();
                        if (k >= 0) {
                            work_on(lock, k);
                        } else if (stop || claimed >= count) {
                            return;
                        } else {
                            changed.wait(lock);
                        }
                    }
                }));
            } catch (const std::system_error&) {
                break;  // no more threads to be had: those there are work on
            }
        }
        // The caller delivers in order, and works while the next result is not ready.
        std::unique_lock<std::mutex> lock(mutex);
        try {
            while (delivered < count && !stop) {
                std::optional<Result>& next = slots[size_t(delivered % ahead)];
                if (next) {
                    Result r = std::move(*next);
                    next.reset();
                    ++delivered;
                    changed.notify_all();
                    lock.unlock();
                    deliver(std::move(r));
                    lock.lock();
                } else if (const int k = claim(); k >= 0) {
                    work_on(lock, k);
                } else {
                    changed.wait(lock);
                }
            }
        } catch (...) {
            if (!failure) failure = std::current_exception();
            if (!lock.owns_lock()) lock.lock();
        }
        stop = true;
        changed.notify_all();
        lock.unlock();
        for (std::thread& w : workers) w.join();
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace orbi
