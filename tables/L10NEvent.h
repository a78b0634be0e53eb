#pragma once
// The language-change notice: a root-scene entity whose subscribers are told when the player
// switches the language.
#include "core/Entity.h"
#include "core/Systems.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Quarvel {

// Callbacks without arguments, called in the order they subscribed. Subscribing returns the id
// that unsubscribes again (callbacks cannot be compared).
class LanguageChangedCallbacks {
public:
    using Callback = std::function<void()>;

    uint64_t Add(Callback callback);
    // Unknown ids are ignored.
    void Remove(uint64_t id);
    bool Contains(uint64_t id) const;
    size_t Count() const { return callbacks_.size(); }
    bool Empty() const { return callbacks_.empty(); }
    void Clear() { callbacks_.clear(); }
    // Calls the callbacks subscribed now, in order. One removed by an earlier callback is skipped;
    // one added meanwhile waits for the next call. A throwing callback is logged and the others
    // still run.
    void Invoke();

private:
    std::vector<std::pair<uint64_t, Callback>> callbacks_;
};

class L10NEvent final : public Entity, public IAwake<>, public IDestroy {
    KIV_ENTITY(L10NEvent)

public:
    // Set by the awake system; cleared only when this entity goes (it would dangle).
    inline static L10NEvent* Instance = nullptr;

    LanguageChangedCallbacks OnLanguageChanged;
};

class L10NEventSystem {
public:
    // Sets the current language of TableConfigComponent::Instance (no check: a number without a
    // column reads English), then calls the subscribers. Throws std::logic_error without a
    // TableConfigComponent.
    static void ChangeLanguage(L10NEvent& self, int32_t language);

    class L10NEventAwakeSystem final : public AwakeSystem<L10NEvent> {
    protected:
        void Awake(L10NEvent& self) override { L10NEvent::Instance = &self; }
    };
    class L10NEventDestroySystem final : public DestroySystem<L10NEvent> {
    protected:
        void Destroy(L10NEvent& self) override;
    };
};

class TypeRegistry;
// The localisation classes of tables/, in the order of the game's code.
void RegisterL10N(TypeRegistry& r);

} // namespace Quarvel
