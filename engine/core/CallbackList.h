#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners. Adding appends; invoking calls every listener in the order of adding;
// an empty list does nothing.
//
// A listener may edit the list it is called from: one removed during an invocation (itself
// or another) is not called again, and the others still are; one added is called from the
// next invocation on; Clear() ends the invocation after the current listener. Invocations
// may nest. Not for use from several threads at once.
template <class... Args>
class CallbackList {
public:
    using Listener = std::function<void(Args...)>;

    // Returns a token for Remove; tokens are never reused.
    size_t Add(Listener listener)
    {
        // While the list is being walked its storage must not move, so new listeners wait.
        (_invoking > 0 ? _added : _listeners).push_back({_nextToken, std::move(listener), false});
        return _nextToken++;
    }

    // Removing an unknown or already removed token does nothing.
    void Remove(size_t token)
    {
        if (Entry* entry = Find(token)) {
            if (_invoking > 0) {
                entry->Removed = true; // erased once the walk is over
                _hasRemoved = true;
            } else {
                _listeners.erase(_listeners.begin() + (entry - _listeners.data()));
            }
            return;
        }
        std::erase_if(_added, [token](const Entry& e) { return e.Token == token; });
    }

    // Calls the listeners there were when the call began, in order, with `args`. A listener
    // that throws ends this invocation; the edits made so far still apply.
    void Invoke(Args... args) const
    {
        ++_invoking;
        const InvokeScope scope{*this};
        const size_t count = _listeners.size();
        for (size_t i = 0; i < count; ++i) {
            const Entry& entry = _listeners[i];
            if (!entry.Removed) entry.Call(args...);
        }
    }

    // Removes every listener; inside an invocation the rest of it calls none.
    void Clear()
    {
        _added.clear();
        if (_invoking == 0) {
            _listeners.clear();
            return;
        }
        for (Entry& entry : _listeners) entry.Removed = true;
        _hasRemoved = true;
    }
    // The listeners the next invocation would call, those added during this one included.
    size_t Count() const
    {
        return _added.size() + static_cast<size_t>(std::count_if(_listeners.begin(), _listeners.end(),
                                                                 [](const Entry& e) { return !e.Removed; }));
    }
    // No listener would be called.
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        size_t Token;
        Listener Call;
        bool Removed;
    };

    // Ends an invocation, also one a listener leaves by throwing: the outermost one applies
    // the edits made meanwhile.
    struct InvokeScope {
        const CallbackList& List;
        ~InvokeScope()
        {
            if (--List._invoking == 0) List.ApplyEdits();
        }
    };

    Entry* Find(size_t token)
    {
        for (Entry& entry : _listeners) {
            if (entry.Token == token && !entry.Removed) return &entry;
        }
        return nullptr;
    }

    void ApplyEdits() const
    {
        if (_hasRemoved) std::erase_if(_listeners, [](const Entry& e) { return e.Removed; });
        _hasRemoved = false;
        for (Entry& entry : _added) _listeners.push_back(std::move(entry));
        _added.clear();
    }

    // Invoke is const for the callers' sake; these change only by edits made during it.
    mutable std::vector<Entry> _listeners;
    mutable std::vector<Entry> _added;
    mutable int _invoking = 0;
    mutable bool _hasRemoved = false;
    size_t _nextToken = 1;
};

} // namespace engine
