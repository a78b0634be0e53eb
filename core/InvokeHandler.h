#pragma once
// Invoke handlers: exactly one handler per (argument type, type number), run at once by
// EntityEventSystem::Invoke. Register one with r.Invoke<Handler>(number) (one call per number).
//
//     class SaveFileTimer final : public ATimer<SaveIOComponent> {
//     protected:
//         void Run(SaveIOComponent* self) override { ... }
//     };
//     r.Invoke<SaveFileTimer>(TimerInvokeType::SaveFile);
#include "core/EventSystemTypeKey.h"
#include "core/Systems.h"
#include "core/TypeRegistry.h"

namespace Quarvel {

// Placed on every invoke handler class, with its type number.
class InvokeAttribute : public BaseAttribute {
public:
    explicit InvokeAttribute(int type) : Type(type) {}
    int Type;
};

namespace InvokeDetail {
// One object per (argument, result) pair: its address names AInvokeHandler<A, T>.
template <class A, class T>
inline constexpr char HandlerTag = 0;
} // namespace InvokeDetail

class IInvoke : public Object {
public:
    // The argument type the handler takes.
    virtual const TypeKey& Type() const = 0;
    // Whether this is an AInvokeHandler<A, T>: Invoke's type test, without a dynamic cast.
    template <class A, class T>
    bool IsHandlerOf() const noexcept {
        return handled_ == &InvokeDetail::HandlerTag<A, T>;
    }

private:
    template <class A, class T>
    friend class AInvokeHandler;
    const void* handled_ = nullptr;
};

// A handler taking an A and returning a T (`AInvokeHandler<A>` returns nothing).
template <class A, class T = void>
class AInvokeHandler : public IInvoke {
public:
    AInvokeHandler() noexcept { handled_ = &InvokeDetail::HandlerTag<A, T>; }

    const TypeKey& Type() const final { return TypeKeyOf<A>(); }
    virtual T Handle(A a) = 0;
};

} // namespace Quarvel
