#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace NetLib {

// Headers in insertion order; setting a present key replaces its value in place, so the order the
// signature walks stays stable. Keys compare exactly. A value may be absent (null): such a request
// header goes out as "Name:" to suppress a default one. Clearing keeps the entries' strings, so a
// pooled request fills its maps again without allocating.
class HeaderMap {
public:
    using Value = std::optional<std::string>;
    using Entry = std::pair<std::string, Value>;

    void Set(std::string_view key, Value value) { Slot(key).second = std::move(value); }
    // As Set, reusing the present string's storage.
    void Assign(std::string_view key, std::string_view value) {
        Value& slot = Slot(key).second;
        if (!slot) slot.emplace();
        slot->assign(value);
    }
    const Value* Find(std::string_view key) const {
        auto it = std::find_if(begin(), end(), [&](const Entry& e) { return e.first == key; });
        return it == end() ? nullptr : &it->second;
    }
    void Clear() { used_ = 0; }
    bool empty() const { return used_ == 0; }
    std::size_t size() const { return used_; }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const {
        return entries_.begin() + static_cast<std::ptrdiff_t>(used_);
    }

    // The line the library takes: "key:value", "key;" for an empty value, "key:" for an absent one.
    static void AppendLine(std::string& out, std::string_view key, const Value& value) {
        out.append(key);
        if (value && value->empty()) {
            out += ';';
        } else {
            out += ':';
            if (value) out += *value;
        }
    }

private:
    Entry& Slot(std::string_view key) {
        auto it = std::find_if(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(used_),
                               [&](const Entry& e) { return e.first == key; });
        if (it != entries_.begin() + static_cast<std::ptrdiff_t>(used_)) return *it;
        if (used_ == entries_.size()) entries_.emplace_back();
        Entry& entry = entries_[used_++];
        entry.first.assign(key);
        return entry;
    }

    std::vector<Entry> entries_;
    std::size_t used_ = 0;
};

}  // namespace NetLib
