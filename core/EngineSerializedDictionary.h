#pragma once
// A dictionary the engine's inspector can store: the entries also live in two parallel lists,
// keyData and valueData, which are what gets stored. Entries iterate in insertion order.
#include "platform/Node.h"
#include "platform/Object.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quarvel {

template <class TKey, class TValue>
class EngineSerializedDictionary {
public:
    using Entry = std::pair<TKey, TValue>;

    std::vector<TKey> keyData;
    std::vector<TValue> valueData;

    // ---- the dictionary
    size_t Count() const { return entries_.size(); }
    bool ContainsKey(const TKey& key) const { return index_.contains(key); }
    // Adds or replaces.
    void Set(const TKey& key, TValue value) {
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
    }
    // Adds; a key already present throws std::invalid_argument.
    void Add(const TKey& key, TValue value) {
        if (ContainsKey(key)) throw std::invalid_argument("EngineSerializedDictionary: the key is already present");
        Set(key, std::move(value));
    }
    // The value of the key, or null.
    const TValue* Find(const TKey& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool TryGetValue(const TKey& key, TValue& value) const {
        const TValue* found = Find(key);
        if (found) value = *found;
        return found != nullptr;
    }
    // A missing key throws std::out_of_range.
    const TValue& operator[](const TKey& key) const {
        if (const TValue* found = Find(key)) return *found;
        throw std::out_of_range("EngineSerializedDictionary: the key is not present");
    }
    bool Remove(const TKey& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(it->second));
        Reindex();
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // ---- the inspector's store
    // Before the engine stores it: the lists become the entries, in iteration order.
    void OnBeforeSerialize() {
        keyData.clear();
        valueData.clear();
        for (const auto& [key, value] : entries_) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }
    // After the engine has loaded it: the entries become the pairs of the lists up to the shorter
    // one's length; a key that occurs twice keeps its later value.
    void OnAfterDeserialize() {
        Clear();
        const size_t count = std::min(keyData.size(), valueData.size());
        for (size_t i = 0; i < count; ++i) Set(keyData[i], valueData[i]);
    }

private:
    void Reindex() {
        index_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    }

    std::vector<Entry> entries_;
    std::unordered_map<TKey, size_t> index_;
};

class StringEngineDict : public EngineSerializedDictionary<std::string, std::string> {};
class SceneObjectEngineDict : public EngineSerializedDictionary<std::string, Platform::Handle<Platform::Node>> {};
// Holds scene objects, not images, whatever the name says.
class SpriteEngineDict : public EngineSerializedDictionary<std::string, Platform::Handle<Platform::Node>> {};

} // namespace Quarvel
