#pragma once
#include "core/EntityCore.h"
#include "core/InvokeHandler.h"
#include "core/TimerCallback.h"

namespace Quarvel {

// A timer callback for targets of class T. A target of another class (or none) arrives as null,
// so Run must check its argument.
template <class T>
class ATimer : public AInvokeHandler<TimerCallback> {
    static_assert(std::is_base_of_v<Entity, T>, "timers call back entities");

public:
    void Handle(TimerCallback a) final { Run(dynamic_cast<T*>(a.Args)); }

protected:
    virtual void Run(T* self) = 0;
};

} // namespace Quarvel
