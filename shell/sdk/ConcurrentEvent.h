#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace NimboSDK {

// A multicast event whose handlers may be added, removed and raised from any thread at once. The
// handler list is immutable; Add and Remove build a new one and put it in place with a
// compare-and-swap (retrying when another thread changed the list first), and Invoke calls the
// list it loaded, so a change made while the event is being raised applies from the next raise.
// It starts holding one empty handler, as the SDK's events do, so raising it always finds one.
template <typename... Args>
class ConcurrentEvent {
public:
    using Handler = std::function<void(Args...)>;

    ConcurrentEvent() : handlers_(std::make_shared<const List>(List{Entry{[](Args...) {}, nullptr}})) {}

    void Add(Handler handler, std::shared_ptr<const Engine::HandlerIdentity> identity = nullptr) {
        Entry entry{std::move(handler), std::move(identity)};
        Replace([&](List& list) {
            list.push_back(entry);
            return true;
        });
    }

    // Takes away the first handler added with an identity equal to this one.
    bool Remove(const Engine::HandlerIdentity& identity) {
        return Replace([&](List& list) {
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const Entry& e) { return e.identity && e.identity->Equals(identity); });
            if (it == list.end()) return false;
            list.erase(it);
            return true;
        });
    }

    // Back to the one empty handler.
    void Clear() { handlers_.store(std::make_shared<const List>(List{Entry{[](Args...) {}, nullptr}})); }

    // A handler's exception leaves at once; the handlers after it are not called.
    void Invoke(Args... args) const {
        const std::shared_ptr<const List> list = handlers_.load();
        for (const Entry& entry : *list) entry.handler(args...);
    }

private:
    struct Entry {
        Handler handler;
        std::shared_ptr<const Engine::HandlerIdentity> identity;
    };
    using List = std::vector<Entry>;

    // Applies `change` to a copy of the current list and swaps it in; false when `change` declined.
    template <typename Change>
    bool Replace(Change change) {
        std::shared_ptr<const List> seen = handlers_.load();
        for (;;) {
            auto next = std::make_shared<List>(*seen);
            if (!change(*next)) return false;
            if (handlers_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return true;
        }
    }

    std::atomic<std::shared_ptr<const List>> handlers_;
};

}  // namespace NimboSDK
