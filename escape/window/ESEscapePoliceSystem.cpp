/*
 * Shows one unit on the enemy's card: the skeleton is dressed at once, and the avatar follows when
 * its sprite has loaded. Load suspends during that wait, and the card may change meanwhile, so
 * what it needs afterwards is captured beforehand and compared on return.
 */
#include "escape/window/ESEscapePolice.h"

#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "escape/window/EscapeCarPortrait.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"

namespace Quarvel {

KivTask<> ESEscapePoliceSystem::ShowWindowAsync(Ref<ESEscapePolice> self, Ref<Entity> contextData) {
    auto* unit = dynamic_cast<Unit*>(contextData.get());
    if (unit == nullptr) co_return;
    self->data = unit;
    ESEscapePoliceViewComponent* view = View(*self);
    Platform::Node* holder = view == nullptr ? nullptr : view->EG_Skeleton();
    self->skeletonGraphic = holder == nullptr ? nullptr : holder->GetComponentInChildren<Platform::SkeletonGraphic>(true);
    KivTask<> loaded = Load(self);
    co_await std::move(loaded);
}

KivTask<> ESEscapePoliceSystem::Load(Ref<ESEscapePolice> self) {
    Unit* unit = self->data.Get();
    if (unit == nullptr) co_return;
    const DocUnitInfo* info = EscapeCarPortrait::Info(*unit, "ESEscapePolice");
    if (info == nullptr) co_return;
    // Dressed before the icon checks, so a unit with an empty avatar key still gets its portrait.
    EscapeCarPortrait::Dress(self->skeletonGraphic.Get(), *unit);
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    ESEscapePoliceViewComponent* view = View(*self);
    Platform::Image* icon = view == nullptr ? nullptr : view->E_PlayerIcon();
    if (client == nullptr || icon == nullptr || info->UnitAvatar.empty()) co_return;
    Platform::Handle<Platform::Image> held(icon);
    // Captured for the check after the wait. If the card shows unit A and then B, A's load finds B
    // in data and its sprite is dropped.
    const int64_t instance = self->InstanceId();
    // A copy, so the key does not depend on the table row while the load is pending.
    const std::string key = info->UnitAvatar;
    Platform::Sprite* sprite = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(Ref<EntityScene>(*client), self->Id, key, false);
    // A card shown again meanwhile keeps the newer avatar.
    if (Platform::Image* image = held.Get(); image != nullptr && self->InstanceId() == instance && self->data.Get() == unit) image->sprite = sprite;
}

} // namespace Quarvel
