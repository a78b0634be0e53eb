#pragma once
// The portrait of a chase car on the HUD's rows, tips and cards: the unit's part skins on a
// skeleton graphic that loops the car's drift run.
#include "core/EntitySceneHelper.h"
#include "core/KivQuit.h"
#include "core/KivTask.h"
#include "core/LogPrinter.h"
#include "core/Ref.h"
#include "platform/Graphics.h"
#include "tables/rows/EscapeRows.h"
#include "ui/RichTextHelper.h"
#include "ui/assets/AssetManagementHelper.h"

#include <exception>
#include <string>

namespace Platform {
class SkeletonGraphic;
}

namespace Quarvel {

class Unit;

class EscapeCarPortrait {
public:
    // The unit's info row; a missing one is logged (the caller shows no portrait).
    static const DocUnitInfo* Info(const Unit& unit, const char* who);
    // Skins and a looping run on the graphic, the drift run or the idle one; nothing without one.
    static void Dress(Platform::SkeletonGraphic* graphic, Unit& unit, bool drift = true);

    // The info row's name on `name`, then its avatar onto the image `icon` finds on the row once
    // the load has ended (a row gone or reused meanwhile keeps nothing). A missing row or a
    // failed load is logged, naming `what`.
    template <class Row>
    static KivTask<> ShowNameAndAvatar(Ref<Row> self, const DocUnitInfo* info, int32_t unitId, Platform::TextLabel* name,
                                       Platform::Image* (*icon)(Row&), std::string what);
};

template <class Row>
KivTask<> EscapeCarPortrait::ShowNameAndAvatar(Ref<Row> self, const DocUnitInfo* info, int32_t unitId, Platform::TextLabel* name,
                                               Platform::Image* (*icon)(Row&), std::string what) {
    if (info == nullptr) {
        LogPrinter::Error("unit " + std::to_string(unitId) + " has no TbUnitInfo row; its " + what + " has no name or avatar");
        co_return;
    }
    RichTextHelper::SetTextL10N(name, info->UnitName);
    if (info->UnitAvatar.empty() || icon(*self) == nullptr) co_return;
    EntityScene* scene = EntitySceneHelper::DomainScene(*self);
    if (scene == nullptr) co_return;
    const int64_t instance = self->InstanceId();
    const std::string key = info->UnitAvatar;
    try {
        KivTask<Platform::Sprite*> loading = AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(Ref<EntityScene>(*scene), self->Id, key, false);
        Platform::Sprite* sprite = co_await std::move(loading);
        if (self->InstanceId() != instance || self->IsDisposed()) co_return;
        if (Platform::Image* image = icon(*self)) image->sprite = sprite;
    } catch (...) {
        if (KivQuit::IsCancelled(std::current_exception())) throw;
        LogPrinter::Error("the avatar " + key + " of a " + what + " did not load");
    }
}

} // namespace Quarvel
