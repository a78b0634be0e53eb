#include "core/SaveIOComponentHandlers.h"

#include "core/Root.h"

namespace Quarvel {

namespace {
void SaveNow() {
    Root* root = Root::Instance();
    EntityScene* scene = root == nullptr ? nullptr : root->EntityScene();
    if (scene == nullptr) return;
    if (SaveIOComponent* io = scene->GetComponent<SaveIOComponent>()) SaveIOComponentSystem::SaveImmediate(*io);
}
} // namespace

void SaveFileTimer::Run(SaveIOComponent* self) {
    if (self != nullptr) SaveIOComponentSystem::Save(*self);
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
