#pragma once

// Blocking work (the update mailbox) on a thread of its own, its result
// handed back to the user-interface thread through the Desktop, so the
// window never waits for a server.
//
// The owner never waits for its work either: when it goes, running work is
// asked to stop, and whatever it still produces is dropped. Work therefore
// holds nothing of its owner's; it gets a copy of what it needs and a flag
// that turns true once its result is no longer wanted.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "pagekit/Desktop.h"

namespace csb {

class BackgroundWork {
public:
    // `desktop` must outlive this object (not the work).
    explicit BackgroundWork(Desktop& desktop) : m_gate(std::make_shared<Gate>(&desktop)) {}
    ~BackgroundWork() {
        std::lock_guard lock(m_gate->mutex);
        m_gate->desktop = nullptr;
        m_gate->unwanted = true;
    }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs `work(unwanted)` on a new thread, then `apply(result)` on the
    // user-interface thread, unless this object is gone by then. False when
    // no thread could be started (nothing runs then).
    template <typename Result>
    bool start(std::function<Result(const std::atomic<bool>& unwanted)> work,
               std::function<void(Result)> apply) {
        try {
            std::thread([gate = m_gate, work = std::move(work), apply = std::move(apply)]() mutable {
                const Running running;
                Result result = work(gate->unwanted);
                std::lock_guard lock(gate->mutex);
                if (gate->desktop == nullptr) return;
                gate->desktop->postToUiThread(
                    [gate, apply = std::move(apply), result = std::move(result)]() mutable {
                        // Runs on the user-interface thread, where the owner
                        // also ends: no lock is needed to see whether it has.
                        if (!gate->unwanted) apply(std::move(result));
                    });
            }).detach();
            return true;
        } catch (const std::system_error&) {
            return false;
        }
    }

    // How many threads of any owner are still at work (owners gone or not).
    static int running() { return Counter().load(); }
    // Waits until none is, or the time is up; true when none is. Work whose
    // owner has gone stops at its next chance, so a short wait at the end
    // of the program lets it finish before the libraries are torn down.
    static bool waitForAll(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (running() > 0) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    static std::atomic<int>& Counter() {
        static std::atomic<int> count{0};
        return count;
    }
    struct Running {
        Running() { ++Counter(); }
        ~Running() { --Counter(); }
    };
    struct Gate {
        explicit Gate(Desktop* d) : desktop(d) {}
        std::mutex mutex;
        Desktop* desktop;  // null once the owner is gone
        std::atomic<bool> unwanted{false};
    };
    std::shared_ptr<Gate> m_gate;
};

}  // namespace csb
