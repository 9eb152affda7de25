// soak_measure.cpp: frame time, memory readings and the hang watchdog of the soak.
#include "main/soak/soak_measure.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace tw {

// Frames are judged by the work they do, not by the wall clock: with a parallel build and test run
// filling every core, one frame of a 74-minute sanitizer run took 1.26 s of wall time where the run's
// slowest frames otherwise take 0.15-0.32 s. The watchdog keeps the wall clock, so a frame that stalls
// without working (a lock, a blocked read) still fails, after three frame limits.
double thread_cpu_seconds() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint64_t heap_bytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
    struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#else
    return 0;
#endif
}

uint64_t resident_bytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long size = 0, resident = 0;
    int got = std::fscanf(f, "%llu %llu", &size, &resident);
    std::fclose(f);
    return got == 2 ? resident * (uint64_t)sysconf(_SC_PAGESIZE) : 0;
}

Watchdog::Watchdog(double limit_s) : _limit(limit_s), _thread([this] { watch(); }) {}

Watchdog::~Watchdog() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void Watchdog::frame_begins(int64_t frame) {
    _frame.store(frame);
    _started.store(Clock::now().time_since_epoch().count());
}

void Watchdog::frame_ends() { _started.store(0); }

// Wakes ten times a second and looks at the frame that runs, if one does.
void Watchdog::watch() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return _stop; })) {
        auto started = _started.load();
        if (started == 0) continue;
        double ran = std::chrono::duration<double>(Clock::now().time_since_epoch() - Clock::duration(started)).count();
        if (ran > _limit * 3) {
            std::fprintf(stderr, "soak: FAILED: frame %" PRId64 " has not ended after %.1f s (hang)\n", _frame.load(),
                         ran);
            std::fflush(stderr);
            std::_Exit(3);
        }
    }
}

}  // namespace tw
