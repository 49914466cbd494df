/*
 * Changes the process-wide pthread defaults so that threads started through std::thread, which
 * takes no attributes, still get the small stack and a chosen set of cores. The constructor saves
 * the former defaults, each start() sets them afresh for the core the caller is on, and the
 * destructor puts the saved ones back.
 */
#include "platform/worker_threads.h"

#include <algorithm>

namespace orbi {

int allowed_cores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) return CPU_COUNT(&cores);
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

WorkerThreads::WorkerThreads() {
    if (pthread_getattr_default_np(&former_) != 0) return;
    have_former_ = true;
    have_allowed_ = sched_getaffinity(0, sizeof allowed_, &allowed_) == 0 && CPU_COUNT(&allowed_) > 1;
    // Null leaves the affinity unset in a fresh attribute, which also drops an exclusion set for
    // an earlier thread.
    set_defaults(nullptr);
}

WorkerThreads::~WorkerThreads() {
    if (set_) pthread_setattr_default_np(&former_);
    if (have_former_) pthread_attr_destroy(&former_);
}

void WorkerThreads::settle() const {
    if (have_allowed_) sched_setaffinity(0, sizeof allowed_, &allowed_);
}

void WorkerThreads::away_from_here() {
    if (!have_former_) return;
    const int here = sched_getcpu();
    if (have_allowed_ && here >= 0 && here < CPU_SETSIZE && CPU_ISSET(here, &allowed_)) {
        cpu_set_t others = allowed_;
        // Over one core is allowed here, so the set cannot become empty: {0,1,2} from core 1
        // leaves {0,2}.
        CPU_CLR(here, &others);
        set_defaults(&others);
    } else {
        set_defaults(nullptr);
    }
}

void WorkerThreads::set_defaults(const cpu_set_t* cores) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return;
    bool ok = pthread_attr_setstacksize(&attr, WORKER_STACK_BYTES) == 0;
    if (ok && cores) ok = pthread_attr_setaffinity_np(&attr, sizeof *cores, cores) == 0;
    if (ok && pthread_setattr_default_np(&attr) == 0) set_ = true;
    pthread_attr_destroy(&attr);
}

}  // namespace orbi
