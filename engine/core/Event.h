#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

// A multicast event. Handlers are identified by the token Add returns; a handler added or
// removed while the event is being raised takes effect from the next Invoke.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        const Token token = ++lastToken_;
        entries_.push_back({token, std::move(handler)});
        return token;
    }

    bool Remove(Token token) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.token == token; });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }

    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) entry.handler(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<Entry> entries_;
    Token lastToken_ = 0;
};

}  // namespace Engine
