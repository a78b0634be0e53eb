/*
 * Keeps the listeners for language changes and runs them after the tables have switched. Listeners
 * are identified by the id Add returns, which Remove needs later.
 */
#include "tables/L10NEvent.h"

#include "core/TypeRegistry.h"
#include "tables/TableConfigComponent.h"

#include <algorithm>
#include <stdexcept>

namespace Quarvel {

uint64_t LanguageChangedCallbacks::Add(Callback callback) {
    // Process-wide, so an id never names a callback of another list.
    static uint64_t nextId = 0;
    // Counting starts at 1, so no listener ever gets id 0.
    const uint64_t id = ++nextId;
    callbacks_.emplace_back(id, std::move(callback));
    return id;
}

void LanguageChangedCallbacks::Remove(uint64_t id) {
    std::erase_if(callbacks_, [id](const auto& entry) { return entry.first == id; });
}

bool LanguageChangedCallbacks::Contains(uint64_t id) const {
    return std::any_of(callbacks_.begin(), callbacks_.end(), [id](const auto& entry) { return entry.first == id; });
}

void LanguageChangedCallbacks::Invoke() {
    // Callbacks may add or remove listeners, so the loop walks a copy. If the first removes the
    // second, Contains skips it, and one added meanwhile waits for the next change.
    const auto snapshot = callbacks_;
    for (const auto& [id, callback] : snapshot)
        if (Contains(id)) CatchAndLog(callback);
}

void L10NEventSystem::ChangeLanguage(L10NEvent& self, int32_t language) {
    TableConfigComponent* config = TableConfigComponent::Instance;
    if (config == nullptr) throw std::logic_error("L10NEventSystem::ChangeLanguage: no TableConfigComponent");
    // Comes first so that listeners read the new language.
    TableConfigComponentSystem::SwitchLanguage(*config, language);
    if (!self.OnLanguageChanged.Empty()) self.OnLanguageChanged.Invoke();
}

void L10NEventSystem::L10NEventDestroySystem::Destroy(L10NEvent& self) {
    self.OnLanguageChanged.Clear();
    // Leaves the pointer alone if another instance has already taken over.
    if (L10NEvent::Instance == &self) L10NEvent::Instance = nullptr;
}

void RegisterL10N(TypeRegistry& r) {
    r.Entity<L10NEvent>();
    r.System<L10NEventSystem::L10NEventAwakeSystem>();
    r.System<L10NEventSystem::L10NEventDestroySystem>();
}

} // namespace Quarvel
