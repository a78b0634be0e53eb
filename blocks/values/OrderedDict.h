#pragma once
// Hash containers that enumerate in insertion order. Saved dictionaries and sets are written in
// the order they are walked, so a file read and written again keeps its bytes.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quarvel {

// A map from key to value, walked as (key, value) pairs in the order the keys were first added.
// Erasing keeps the order of the rest.
template <class K, class V, class Hash = std::hash<K>>
class OrderedDict {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool contains(const K& key) const { return index_.count(key) != 0; }
    // The value of `key`, or null.
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // The value of `key`, added default-constructed at the end when absent.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        return Append(key, V{});
    }
    // Adds `key` with `value` unless present; true when it was added.
    bool TryAdd(const K& key, V value) {
        if (contains(key)) return false;
        Append(key, std::move(value));
        return true;
    }
    void insert_or_assign(K key, V value) {
        if (V* v = Find(key)) *v = std::move(value);
        else Append(std::move(key), std::move(value));
    }
    bool erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }

    friend bool operator==(const OrderedDict& a, const OrderedDict& b) { return a.entries_ == b.entries_; }

private:
    V& Append(K key, V value) {
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return entries_.back().second;
    }

    std::vector<value_type> entries_;
    std::unordered_map<K, size_t, Hash> index_;
};

// A set walked in the order its elements were first added.
template <class T, class Hash = std::hash<T>>
class OrderedHashSet {
public:
    using value_type = T;
    using const_iterator = typename std::vector<T>::const_iterator;

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() {
        items_.clear();
        index_.clear();
    }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }
    bool contains(const T& value) const { return index_.count(value) != 0; }
    // False when the value is already there.
    bool insert(T value) {
        if (!index_.emplace(value, items_.size()).second) return false;
        items_.push_back(std::move(value));
        return true;
    }

    friend bool operator==(const OrderedHashSet& a, const OrderedHashSet& b) { return a.items_ == b.items_; }

private:
    std::vector<T> items_;
    std::unordered_map<T, size_t, Hash> index_;
};

} // namespace Quarvel
