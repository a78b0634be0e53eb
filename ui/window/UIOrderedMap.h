#pragma once
// A map that iterates in insertion order: the window manager's tables are walked (hide all,
// destroy) and the order shows. A few dozen keys at most, so a linear search over one vector:
// adding an entry again after its removal reuses the vector's room, so hiding and showing a
// window allocates nothing (a hash index would allocate a node per insertion).
#include <cstddef>
#include <utility>
#include <vector>

namespace Quarvel {

template <class K, class V>
class UIOrderedMap {
public:
    using Entry = std::pair<K, V>;

    // False (and nothing changes) when the key is there already.
    bool TryAdd(const K& key, V value) {
        if (Contains(key)) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // Adds or replaces.
    void Set(const K& key, V value) {
        if (V* v = Find(key))
            *v = std::move(value);
        else
            entries_.emplace_back(key, std::move(value));
    }
    V* Find(const K& key) {
        for (auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(const K& key) const {
        for (const auto& e : entries_)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }
    bool Remove(const K& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first != key) continue;
            entries_.erase(it);
            return true;
        }
        return false;
    }
    void Clear() { entries_.clear(); }
    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // A copy of the keys, safe to walk while the map changes.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries_.size());
        for (const auto& e : entries_) keys.push_back(e.first);
        return keys;
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

} // namespace Quarvel
