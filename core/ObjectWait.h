#pragma once
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivQuit.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Quarvel {

// What ObjectWait::Wait reports in a result's Error.
struct WaitTypeError {
    static constexpr int32_t Success = 0;
    static constexpr int32_t Destroy = 1; // the ObjectWait was destroyed while waiting
    static constexpr int32_t Cancel = 2;  // the wait's cancellation token was cancelled
    static constexpr int32_t Timeout = 3; // reserved
};

// Base of a result type: a small value struct that carries its outcome and nothing else.
struct IWaitType {
    int32_t Error = WaitTypeError::Success;
};

template <class T>
concept WaitType = std::derived_from<T, IWaitType> && std::default_initializable<T> && std::copy_constructible<T>;

struct Wait_BeginnerGuideStepFinish : IWaitType {};
struct Wait_RateShow : IWaitType {};

// What the destroy step calls on every pending wait, whatever its type.
class IDestroyRun {
public:
    virtual ~IDestroyRun() = default;
    virtual void SetResult() = 0;
};

// One pending wait: the task the waiter awaits, completed once.
template <WaitType T>
class ResultCallback final : public IDestroyRun {
public:
    ResultCallback() : task_(KivTask<T>::Create(true)), tcs(task_.Completer()) {}

    bool IsDisposed() const { return !tcs; }
    // The waiter's task; handed out once.
    KivTask<T> Task() { return std::move(task_); }

    void SetResult(T result) {
        KivTaskCompleter<T> done = std::move(tcs);
        if (done) done.SetResult(std::move(result));
    }
    // The waiting place went away.
    void SetResult() override {
        T result{};
        result.Error = WaitTypeError::Destroy;
        SetResult(std::move(result));
    }

private:
    KivTask<T> task_;
    KivTaskCompleter<T> tcs;
};

// Lets one routine park until another part of the game reports a typed result. One per client
// scene; at most one pending wait per result type.
class ObjectWait final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(ObjectWait)

public:
    // Result type -> its pending wait, in the order the waits began.
    std::vector<std::pair<std::type_index, std::unique_ptr<IDestroyRun>>> tcss;
    KivCancellationToken::Handle quitHandle; // ends the waits at the quit
};

class ObjectWaitSystem {
public:
    // Completes with the T of the next Notify<T> on `self`, or with Error Cancel when the token is
    // cancelled first (at once when it is cancelled already), or Destroy when `self` is destroyed
    // first. A second wait of a type already pending fails (its task ends with the error) and
    // leaves the first one alone. The cancel action is withdrawn when the wait ends; a token that
    // goes away meanwhile is let go. Waiting on a disposed ObjectWait ends at once with Destroy.
    // Once the quit has begun the wait ends with KivQuit::Cancelled instead: its routine stops.
    template <WaitType T>
    static KivTask<T> Wait(Ref<ObjectWait> self, KivCancellationTokenRef cancellationToken = nullptr);

    // Completes the pending wait of type T with `obj`; nothing when none is pending.
    template <WaitType T>
    static void Notify(ObjectWait& self, T obj);

    class ObjectWaitAwakeSystem final : public AwakeSystem<ObjectWait> {
    protected:
        void Awake(ObjectWait& self) override;
    };
    class ObjectWaitDestroySystem final : public DestroySystem<ObjectWait> {
    protected:
        void Destroy(ObjectWait& self) override;
    };

private:
    static std::unique_ptr<IDestroyRun> Take(ObjectWait& self, std::type_index type);
    // Every pending wait ends with Destroy.
    static void EndAll(ObjectWait& self);
    static bool Has(const ObjectWait& self, std::type_index type);
    [[noreturn]] static void ThrowDuplicate(std::type_index type);
};

template <WaitType T>
KivTask<T> ObjectWaitSystem::Wait(Ref<ObjectWait> self, KivCancellationTokenRef cancellationToken) {
    KivQuit::ThrowIfQuitting();
    const std::type_index type(typeid(T));
    if (Has(*self, type)) ThrowDuplicate(type);
    if (cancellationToken.IsDispose() || self->IsDisposed()) {
        T ended{};
        ended.Error = self->IsDisposed() ? WaitTypeError::Destroy : WaitTypeError::Cancel;
        co_return ended;
    }
    auto callback = std::make_unique<ResultCallback<T>>();
    KivTask<T> task = callback->Task();
    self->tcss.emplace_back(type, std::move(callback));

    KivCancellationToken::Handle cancel;
    if (KivCancellationToken* token = cancellationToken.Get()) {
        cancel = token->Add([self] {
            T result{};
            result.Error = WaitTypeError::Cancel;
            Notify<T>(*self, result);
        });
    }
    T result = co_await std::move(task);
    // Withdrawn, so that cancelling this token later cannot end a newer wait of the same type.
    cancellationToken.Remove(cancel);
    KivQuit::ThrowIfQuitting(); // the quit ended the wait
    co_return result;
}

template <WaitType T>
void ObjectWaitSystem::Notify(ObjectWait& self, T obj) {
    // Taken out before completing, so a waiter that at once waits again enters a fresh entry.
    std::unique_ptr<IDestroyRun> pending = Take(self, std::type_index(typeid(T)));
    if (pending) static_cast<ResultCallback<T>*>(pending.get())->SetResult(std::move(obj));
}

} // namespace Quarvel
