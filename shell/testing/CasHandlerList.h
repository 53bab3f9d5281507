#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// A multicast event whose handler list may be changed from any thread: adding and removing swap
// in a new list with compare-and-swap, and raising runs the list as it was when raising began.
// Handlers are removed by the token Add returned.
template <typename... Args>
class CasHandlerList {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        const Token token = nextToken_.fetch_add(1) + 1;
        Swap([&](Entries& entries) { entries.push_back({token, handler}); });
        return token;
    }

    void Remove(Token token) {
        Swap([token](Entries& entries) {
            std::erase_if(entries, [token](const Entry& e) { return e.token == token; });
        });
    }

    void Clear() {
        Swap([](Entries& entries) { entries.clear(); });
    }

    void Invoke(Args... args) const {
        const std::shared_ptr<const Entries> snapshot = list_.load();
        if (!snapshot) return;
        for (const Entry& entry : *snapshot) entry.handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using Entries = std::vector<Entry>;

    template <typename Change>
    void Swap(Change change) {
        std::shared_ptr<const Entries> current = list_.load();
        std::shared_ptr<const Entries> next;
        do {
            auto copy = current ? std::make_shared<Entries>(*current) : std::make_shared<Entries>();
            change(*copy);
            next = std::move(copy);
        } while (!list_.compare_exchange_weak(current, next));
    }

    std::atomic<std::shared_ptr<const Entries>> list_;
    std::atomic<Token> nextToken_{0};
};
