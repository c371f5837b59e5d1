#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners. Adding appends; invoking calls every listener in the order of adding;
// an empty list does nothing. Listeners added while the list is being invoked are called from
// the next invocation on.
template <class... Args>
class CallbackList {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a token for Remove.
    size_t Add(Listener listener)
    {
        _listeners.push_back({_nextToken, std::move(listener)});
        return _nextToken++;
    }

    void Remove(size_t token)
    {
        for (size_t i = 0; i < _listeners.size(); ++i) {
            if (_listeners[i].Token == token) {
                _listeners.erase(_listeners.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    void Invoke(Args... args) const
    {
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count && i < _listeners.size(); ++i) {
            // A copy, so a listener that edits the list cannot pull the callee from under itself.
            const Listener call = _listeners[i].Call;
            call(args...);
        }
    }

    void Clear() { _listeners.clear(); }
    size_t Count() const { return _listeners.size(); }
    bool Empty() const { return _listeners.empty(); }

private:
    struct Entry {
        size_t Token;
        Listener Call;
    };
    std::vector<Entry> _listeners;
    size_t _nextToken = 1;
};

} // namespace engine
