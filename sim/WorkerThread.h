// The thread of a simulated device: runs its loop until Stop(), with an event descriptor the
// loop polls beside its own, so Stop() ends a sleeping poll at once.
#pragma once
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace tiltlink::sim {

class WorkerThread {
  public:
    WorkerThread() = default;
    ~WorkerThread() { Stop(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Start(std::function<void()> loop) {
        wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        stop_ = false;
        thread_ = std::thread(std::move(loop));
    }
    // Asks the loop to end, wakes it and waits for it; does nothing when not running.
    void Stop() {
        if (thread_.joinable()) {
            stop_ = true;
            if (wakeFd_ >= 0) {
                const std::uint64_t one = 1;
                [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
            }
            thread_.join();
        }
        if (wakeFd_ >= 0) ::close(wakeFd_);
        wakeFd_ = -1;
    }
    bool Running() const { return thread_.joinable(); }
    bool Stopping() const { return stop_; }

    // For the loop: the descriptor to poll, and clearing it after it fired.
    int WakeFd() const { return wakeFd_; }
    void ClearWake() const {
        std::uint64_t v;
        [[maybe_unused]] auto n = ::read(wakeFd_, &v, sizeof v);
    }

  private:
    std::thread thread_;
    std::atomic<bool> stop_{false};
    int wakeFd_ = -1;
};

}  // namespace tiltlink::sim
