// soak_measure.h: what the soak measures: the processor time a frame takes, the memory the program
// holds, and a watchdog thread that ends the process when a frame hangs.
#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tw {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SOAK_SANITIZED = true;
#else
constexpr bool SOAK_SANITIZED = false;
#endif

// Seconds of processor time this thread has used (the steady clock where that cannot be read).
double thread_cpu_seconds();
// Bytes the program holds on the heap: the sanitizer's count of live blocks in its build, glibc's
// in-use total elsewhere (0 where neither exists).
uint64_t heap_bytes();
// Resident memory of this process in bytes (0 when it cannot be read).
uint64_t resident_bytes();

// Ends the process when one frame runs past three frame limits of wall time: a hung frame never
// returns to be measured.
class Watchdog {
public:
    explicit Watchdog(double limit_s);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;
    void frame_begins(int64_t frame);
    void frame_ends();

private:
    using Clock = std::chrono::steady_clock;
    void watch();
    double _limit;
    std::atomic<int64_t> _frame{0};
    std::atomic<Clock::rep> _started{0};
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace tw
