#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// What makes two handlers "the same" for RemoveFirst: a script function, or a member of an
// object. Handlers added without one can only be removed by token.
class HandlerIdentity {
public:
    virtual ~HandlerIdentity() = default;
    virtual bool Equals(const HandlerIdentity& other) const = 0;
};

// A multicast event. Handlers are identified by the token Add returns (or by an identity); a
// handler added or removed while the event is being raised takes effect from the next Invoke.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    Token Add(Handler handler, std::shared_ptr<const HandlerIdentity> identity = nullptr) {
        const Token token = ++lastToken_;
        entries_.push_back({token, std::move(handler), std::move(identity)});
        return token;
    }

    // Removes the first handler added with an identity equal to this one.
    bool RemoveFirst(const HandlerIdentity& identity) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return e.identity && e.identity->Equals(identity); });
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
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
        std::shared_ptr<const HandlerIdentity> identity;
    };
    std::vector<Entry> entries_;
    Token lastToken_ = 0;
};

}  // namespace Engine
