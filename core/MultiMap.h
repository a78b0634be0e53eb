#pragma once
#include <algorithm>
#include <map>
#include <vector>

namespace Quarvel {

// A sorted map from a key to the list of its values, in the order they were added. The timer
// clocks key their ids by due time, so the earliest due time is always first.
template <class T, class K>
class MultiMap : public std::map<T, std::vector<K>> {
    using Base = std::map<T, std::vector<K>>;

public:
    // What the indexer returns for an absent key; shared, never filled.
    static inline const std::vector<K> Empty{};

    void Add(const T& t, const K& k) { Base::try_emplace(t).first->second.push_back(k); }

    // Removes the first k of t's list, and t itself once its list is empty.
    bool Remove(const T& t, const K& k) {
        auto it = Base::find(t);
        if (it == Base::end()) return false;
        std::vector<K>& list = it->second;
        auto at = std::find(list.begin(), list.end(), k);
        if (at == list.end()) return false;
        list.erase(at);
        if (list.empty()) Base::erase(it);
        return true;
    }

    // A copy of t's list; empty when t is absent.
    std::vector<K> GetAll(const T& t) const {
        auto it = Base::find(t);
        return it == Base::end() ? std::vector<K>{} : it->second;
    }

    // t's list, or Empty. Unlike the map's own indexer it never inserts.
    const std::vector<K>& operator[](const T& t) const {
        auto it = Base::find(t);
        return it == Base::end() ? Empty : it->second;
    }

    // The first value of t, or a default K (0 for numbers).
    K GetOne(const T& t) const {
        auto it = Base::find(t);
        return it == Base::end() || it->second.empty() ? K{} : it->second.front();
    }

    bool Contains(const T& t, const K& k) const {
        auto it = Base::find(t);
        return it != Base::end() && std::find(it->second.begin(), it->second.end(), k) != it->second.end();
    }
};

} // namespace Quarvel
