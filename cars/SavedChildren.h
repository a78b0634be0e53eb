#pragma once
// The saved children of one class of a loaded owner, by their row id, for the mends at load: a
// second child of one id is dropped, and so is every child whose row has gone from the tables.
// The warnings read "<owner>: ... <what> <id> ...", e.g. "garage: a second saved spot 3 is dropped".
#include "blocks/values/OrderedDict.h"
#include "core/Entity.h"
#include "core/LogPrinter.h"
#include "core/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quarvel {

class SavedChildren {
public:
    // The owner's children of type C by configId, in their saved order. A second child of one id
    // is disposed with the warning "<before><id><after>": the first one stays.
    template <class C>
    static OrderedDict<int32_t, Ref<C>> ById(Entity& owner, std::string_view before, std::string_view after) {
        OrderedDict<int32_t, Ref<C>> saved;
        std::vector<C*> spare;
        if (const ChildMap* children = owner.ChildrenOrNull())
            for (Entity* child : *children)
                if (auto* typed = dynamic_cast<C*>(child))
                    if (!saved.TryAdd(typed->configId, Ref<C>(*typed))) spare.push_back(typed);
        for (C* typed : spare) {
            LogPrinter::Warning(std::string(before) + std::to_string(typed->configId) + std::string(after));
            typed->Dispose();
        }
        return saved;
    }

    template <class C>
    static OrderedDict<int32_t, Ref<C>> ByConfigId(Entity& parent, const std::string& owner, const std::string& what) {
        return ById<C>(parent, owner + ": a second saved " + what + " ", " is dropped");
    }

    // Disposes the saved children that the rebuilt index left out.
    template <class T>
    static void DropUnindexed(const OrderedDict<int32_t, Ref<T>>& saved, const OrderedDict<int32_t, Ref<T>>& index,
                              const std::string& owner, const std::string& what) {
        for (const auto& [id, typed] : saved)
            if (!index.contains(id)) {
                LogPrinter::Warning(owner + ": the saved " + what + " " + std::to_string(id) + " has no row any more; it is dropped");
                typed->Dispose();
            }
    }
};

} // namespace Quarvel
