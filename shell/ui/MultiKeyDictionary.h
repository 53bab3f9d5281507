#pragma once

#include <cstddef>
#include <map>

// A dictionary from T1 to an inner dictionary from T2 to T3. Reading the inner dictionary of
// an absent key1 adds an empty one for it.
template <typename T1, typename T2, typename T3>
class MultiKeyDictionary {
public:
    using Inner = std::map<T2, T3>;

    Inner& operator[](const T1& key1) { return entries_[key1]; }
    bool ContainsKey(const T1& key1) const { return entries_.contains(key1); }
    bool ContainsKey(const T1& key1, const T2& key2) const {
        const auto it = entries_.find(key1);
        return it != entries_.end() && it->second.contains(key2);
    }
    bool Remove(const T1& key1) { return entries_.erase(key1) > 0; }
    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }

private:
    std::map<T1, Inner> entries_;
};
