#pragma once
#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Quarvel {

// A set that enumerates in insertion order (removals keep the order of the rest), so that
// whatever walks it (system filing, handler tables) does so in registration order.
template <class K, class Hash = std::hash<K>>
class OrderedSet {
public:
    using const_iterator = typename std::vector<K>::const_iterator;

    // False when `k` is already present.
    bool Add(const K& k) {
        CatchUp();
        if (!index_.try_emplace(k, items_.size()).second) return false;
        items_.push_back(k);
        return true;
    }
    // Adds `k`, which the caller knows is not present yet, without a lookup: the index takes it in
    // at the next call that reads the index.
    void AddNew(const K& k) { items_.push_back(k); }
    bool Remove(const K& k) {
        CatchUp();
        auto it = index_.find(k);
        if (it == index_.end()) return false;
        size_t at = it->second;
        index_.erase(it);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < items_.size(); ++i) index_[items_[i]] = i;
        return true;
    }
    bool Contains(const K& k) const {
        CatchUp();
        return index_.count(k) != 0;
    }
    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    void Clear() {
        items_.clear();
        index_.clear();
    }
    const std::vector<K>& Items() const { return items_; }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

private:
    // The index holds the first index_.size() items; those added by AddNew since join it here.
    void CatchUp() const {
        for (size_t i = index_.size(); i < items_.size(); ++i) index_.try_emplace(items_[i], i);
    }

    std::vector<K> items_;
    mutable std::unordered_map<K, size_t, Hash> index_;
};

// A map from a key to a list of values; a value may occur several times in one list.
template <class T, class K, class Hash = std::hash<T>>
class UnOrderMultiMap : public std::unordered_map<T, std::vector<K>, Hash> {
public:
    using List = std::vector<K>;

    void Add(const T& t, const K& k) { (*this)[t].push_back(k); }

    // Removes the first occurrence of `k`, and the key once its list is empty.
    bool Remove(const T& t, const K& k) {
        auto it = this->find(t);
        if (it == this->end()) return false;
        auto pos = std::find(it->second.begin(), it->second.end(), k);
        if (pos == it->second.end()) return false;
        it->second.erase(pos);
        if (it->second.empty()) this->erase(it);
        return true;
    }

    // A copy of the list, empty when `t` is absent.
    List GetAll(const T& t) const {
        auto it = this->find(t);
        return it == this->end() ? List() : it->second;
    }

    // The list itself, or null when `t` is absent.
    List* Get(const T& t) {
        auto it = this->find(t);
        return it == this->end() ? nullptr : &it->second;
    }
    const List* Get(const T& t) const {
        auto it = this->find(t);
        return it == this->end() ? nullptr : &it->second;
    }

    // The first value, or a default value (null for pointers) when `t` is absent or its list empty.
    K GetOne(const T& t) const {
        auto it = this->find(t);
        return it == this->end() || it->second.empty() ? K{} : it->second.front();
    }

    bool Contains(const T& t, const K& k) const {
        auto it = this->find(t);
        return it != this->end() && std::find(it->second.begin(), it->second.end(), k) != it->second.end();
    }
};

// A map from a key to a set of values (each set in insertion order).
template <class T, class K, class HashT = std::hash<T>, class HashK = std::hash<K>>
class UnOrderMultiMapSet {
public:
    using Set = OrderedSet<K, HashK>;
    using Dictionary = std::unordered_map<T, Set, HashT>;

    // The set of `t`, or an empty set that is not stored in the map when `t` is absent. The set
    // is read-only here: an absent key stays absent.
    const Set& operator[](const T& t) const {
        auto it = map_.find(t);
        return it == map_.end() ? Empty() : it->second;
    }

    const Dictionary& GetDictionary() const { return map_; }

    void Add(const T& t, const K& k) { map_[t].Add(k); }
    // The set of `t`, made empty when absent; it stays where it is while the map lives, so many
    // adds under one key can hash the key once.
    Set& SetOf(const T& t) { return map_[t]; }

    bool Remove(const T& t, const K& k) {
        auto it = map_.find(t);
        if (it == map_.end() || !it->second.Remove(k)) return false;
        if (it->second.Empty()) map_.erase(it);
        return true;
    }

    bool Contains(const T& t, const K& k) const {
        auto it = map_.find(t);
        return it != map_.end() && it->second.Contains(k);
    }

    // Elements over all sets together.
    size_t Count() const {
        size_t count = 0;
        for (const auto& [key, set] : map_) count += set.Count();
        return count;
    }

    void Clear() { map_.clear(); }

private:
    static const Set& Empty() {
        static const Set empty;
        return empty;
    }
    Dictionary map_;
};

} // namespace Quarvel
