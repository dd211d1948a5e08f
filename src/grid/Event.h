#pragma once

// Events of the models (a grid, an edit box) that any number of listeners
// follow: a page attaches its handlers, a view its refresh, a test its probe,
// and none of them needs to know about the others.
//
// Listeners run in the order they connected. A listener may connect and
// disconnect listeners, itself included, while the event runs: one connected
// then is first called at the next raise, one disconnected then is not called
// again. Copying an object copies its content, not who listens to it, so an
// Event copies as an empty one.

#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace csb {

namespace detail {
struct ListenerState {
    bool connected = true;
};
}  // namespace detail

// What connecting returns. disconnect() stops the listener; letting the
// connection go does not (a page listens for as long as its grid lives).
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::ListenerState> state) : m_state(std::move(state)) {}

    void disconnect() {
        if (auto state = m_state.lock()) state->connected = false;
        m_state.reset();
    }
    bool connected() const {
        const auto state = m_state.lock();
        return state && state->connected;
    }

private:
    std::weak_ptr<detail::ListenerState> m_state;
};

// A connection that disconnects when it goes, for listeners that live
// shorter than the object they follow (a view over a grid).
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : m_connection(std::move(connection)) {}  // NOLINT: implicit
    ScopedConnection(ScopedConnection&& other) noexcept
        : m_connection(std::exchange(other.m_connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            m_connection.disconnect();
            m_connection = std::exchange(other.m_connection, {});
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { m_connection.disconnect(); }

    void disconnect() { m_connection.disconnect(); }
    bool connected() const { return m_connection.connected(); }

private:
    Connection m_connection;
};

template <typename Signature>
class Event;

// R is void (every listener runs) or bool (listeners run in order until one
// returns true, which the raise returns: a key a handler consumed).
template <typename R, typename... Args>
class Event<R(Args...)> {
    static_assert(std::is_void_v<R> || std::is_same_v<R, bool>, "an event returns nothing or bool");

public:
    using Listener = std::function<R(Args...)>;

    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }
    // Moving an object moves its content; its listeners stay with it only
    // where the owner says so (assignContent keeps them).
    Event(Event&&) noexcept {}
    Event& operator=(Event&&) noexcept { return *this; }

    Connection connect(Listener listener) {
        prune();
        auto state = std::make_shared<detail::ListenerState>();
        if (!m_listeners) m_listeners = std::make_unique<std::deque<Entry>>();
        m_listeners->push_back({std::move(listener), state});
        return Connection(state);
    }

    // True when nobody ever listened (or every listener went): raising is a
    // no-op, which a caller raising for every cell checks inline.
    bool empty() const noexcept { return !m_listeners || m_listeners->empty(); }

    // True when at least one listener is connected.
    bool connected() const {
        if (empty()) return false;
        for (const auto& entry : *m_listeners)
            if (entry.state->connected) return true;
        return false;
    }

    // The check for no listeners is inline, the raise itself is not: a grid
    // nobody listens to (a file read for a report) raises for every row.
    R operator()(Args... args) {
        if (empty()) return R();
        return raise(args...);
    }

private:
    struct Entry {
        Listener listener;
        std::shared_ptr<detail::ListenerState> state;
    };

    [[gnu::noinline]] R raise(Args... args) {
        // Listeners connected during this raise wait for the next one; a
        // deque keeps every entry where it is while others are added, and
        // entries are only removed when no raise is running.
        std::deque<Entry>& listeners = *m_listeners;
        const std::size_t count = listeners.size();
        ++m_raising;
        struct Done {
            Event& event;
            ~Done() {
                if (--event.m_raising == 0) event.prune();
            }
        } done{*this};
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = listeners[i];
            if (!entry.state->connected) continue;
            if constexpr (std::is_void_v<R>) {
                entry.listener(args...);
            } else {
                if (entry.listener(args...)) return true;
            }
        }
        return R();
    }

    void prune() {
        if (m_raising > 0 || !m_listeners) return;
        std::erase_if(*m_listeners, [](const Entry& entry) { return !entry.state->connected; });
    }

    // Made at the first connect: most grids (a file read for a report, a
    // copy) are never listened to, and an empty deque already allocates.
    std::unique_ptr<std::deque<Entry>> m_listeners;
    int m_raising = 0;
};

}  // namespace csb
