#pragma once
// The children a loaded owner brought from the save, keyed by their row id for the load's mends.
#include "blocks/OrderedDict.h"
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
};

} // namespace Quarvel
