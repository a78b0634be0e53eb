#pragma once
// Prop handlers: one class per effect, named by the `Script` of the prop rows that use it and
// registered with that name:
//
//     r.Attribute<BagPropHandlerAttribute, BP_SpeedUp>("BP_SpeedUp");
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"

#include <string>
#include <utility>

namespace Quarvel {

class Entity;
class Item;

class BagPropHandlerAttribute : public BaseAttribute {
public:
    explicit BagPropHandlerAttribute(std::string name) : Name(std::move(name)) {}
    std::string Name; // the short class name that prop rows give in `Script`
};

class ABagPropHandler : public Object {
public:
    // Whether the prop may be used now by that unit.
    virtual bool CanUse(Item& item, Entity& userUnit) {
        (void)item;
        (void)userUnit;
        return true;
    }
    // The effect; started without being awaited.
    virtual KivTask<> Use(Ref<Item> item, Ref<Entity> userUnit) = 0;
};

} // namespace Quarvel
