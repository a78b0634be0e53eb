#include "core/SaveIOComponentHandlers.h"

#include "core/Root.h"

namespace Quarvel {

namespace {
void SaveNow() {
    Root* root = Root::Instance();
    EntityScene* scene = root == nullptr ? nullptr : root->EntityScene();
    if (scene == nullptr) return;
    SaveIOComponent* io = scene->GetComponent<SaveIOComponent>();
    if (io == nullptr) return;
    try {
        SaveIOComponentSystem::SaveImmediate(*io);
    } catch (const std::exception&) {
        // Logged by Save (once per failure), and shown by the front ends.
    }
}
} // namespace

void SaveFileTimer::Run(SaveIOComponent* self) {
    if (self == nullptr) return;
    try {
        SaveIOComponentSystem::Save(*self);
    } catch (const std::exception&) {
        // Logged by Save (once per failure); the next autosave tries again.
    }
}

KivTask<> AppFocusEventSave::Run(EntityScene&, AppFocusEvent a) {
    if (!a.isFocus) SaveNow();
    co_return;
}

KivTask<> AppPauseEventSave::Run(EntityScene&, AppPauseEvent a) {
    if (a.isPause) SaveNow();
    co_return;
}

} // namespace Quarvel
