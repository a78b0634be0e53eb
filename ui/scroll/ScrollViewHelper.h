#pragma once
// Helpers for screens that list sub-widgets: a vertical scroll view shown with a new item count,
// and the child entities that back the items of a list.
#include "core/Entity.h"
#include "core/Ref.h"

#include <map>
#include <optional>

namespace Quarvel {

class LoopVerticalScrollView;

class ScrollViewHelper {
public:
    // Shows or hides the view's object, then refills it with `count` items.
    static void SetVisible(LoopVerticalScrollView& view, bool visible, int count);

    // Makes the map when missing; with a count of at least 1, disposes the entities in it and
    // fills it with `count` new children of the owner (from the entity pool) under keys 0 to
    // count - 1.
    template <class K, class T>
    static void AddUIScrollItems(Entity& owner, std::optional<std::map<K, Ref<T>>>& items, int count) {
        if (!items) items.emplace();
        if (count < 1) return;
        DisposeAll(*items);
        for (int i = 0; i < count; ++i) items->emplace(static_cast<K>(i), Ref<T>(*owner.AddChild<T>(FromPool)));
    }

    // Disposes the entities of an existing map and lets the map go.
    template <class K, class T>
    static void RemoveUIScrollItems(std::optional<std::map<K, Ref<T>>>& items) {
        if (!items) return;
        DisposeAll(*items);
        items.reset();
    }

private:
    template <class K, class T>
    static void DisposeAll(std::map<K, Ref<T>>& items) {
        for (auto& [key, item] : items)
            if (item) item->Dispose();
        items.clear();
    }
};

} // namespace Quarvel
