#pragma once
#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

namespace Quarvel {

// A sorted map from a key to the list of its values, in the order they were added. The timer
// clocks key their ids by due time, so the earliest due time is always first.
//
// A key taken out with Recycle leaves its node (and its list's storage) behind for a later new
// key, so a clock whose timers fall due and are filed again allocates nothing.
template <class T, class K>
class MultiMap : public std::map<T, std::vector<K>> {
    using Base = std::map<T, std::vector<K>>;

public:
    // What the indexer returns for an absent key; shared, never filled.
    static inline const std::vector<K> Empty{};
    static constexpr std::size_t KeepNodes = 64;
    static constexpr std::size_t KeepValues = 4;

    MultiMap() = default;
    // The kept node is storage, not content: copies leave it behind.
    MultiMap(const MultiMap& other) : Base(other) {}
    MultiMap& operator=(const MultiMap& other) {
        Base::operator=(other);
        return *this;
    }
    MultiMap(MultiMap&&) = default;
    MultiMap& operator=(MultiMap&&) = default;

    void Add(const T& t, const K& k) {
        auto at = Base::lower_bound(t);
        if (at != Base::end() && !Base::key_comp()(t, at->first)) {
            at->second.push_back(k);
            return;
        }
        if (spares_.empty()) {
            // Room for a few values at once: timers started in one frame share a due time, and
            // one joining a kept node's list must not grow it.
            std::vector<K> list;
            list.reserve(KeepValues);
            list.push_back(k);
            Base::emplace_hint(at, t, std::move(list));
            return;
        }
        typename Base::node_type node = std::move(spares_.back());
        spares_.pop_back();
        node.key() = t;
        node.mapped().clear();
        node.mapped().push_back(k);
        Base::insert(at, std::move(node));
    }

    // Removes the key at `at` like erase, keeping its node for a later new key (up to
    // KeepNodes of them: as many as fall due in one step, in practice).
    void Recycle(typename Base::iterator at) {
        if (spares_.size() >= KeepNodes) {
            Base::erase(at);
            return;
        }
        // Room for every kept node at the first recycle, so a step with more due keys than any
        // before it does not grow the list.
        if (spares_.capacity() == 0) spares_.reserve(KeepNodes);
        spares_.push_back(Base::extract(at));
    }

    // Removes the first k of t's list, and t itself once its list is empty.
    bool Remove(const T& t, const K& k) {
        auto it = Base::find(t);
        if (it == Base::end()) return false;
        std::vector<K>& list = it->second;
        auto at = std::find(list.begin(), list.end(), k);
        if (at == list.end()) return false;
        list.erase(at);
        if (list.empty()) Recycle(it);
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

private:
    std::vector<typename Base::node_type> spares_;
};

} // namespace Quarvel
