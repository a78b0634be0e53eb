#pragma once
// One upgrade cell of the new-level window: the icon and level of the board part the claim will
// upgrade, or a stand-in engine and "?" for an empty cell that the claim draws into.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/MergeGrid.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "ui/widget/ESTextWithShadow.h"
#include "ui/window/UIViewComponent.h"

namespace Quarvel {

class ESEquipRewardGridViewComponent;

class ESEquipRewardGrid final : public Entity, public IDestroy {
    KIV_ENTITY(ESEquipRewardGrid)
public:
    using ViewComponent = ESEquipRewardGridViewComponent;
    static constexpr const char* Key = "ES_EquipRewardGrid";
    static constexpr const char* EmptyIcon = "T_发动机_L10";
    static constexpr const char* EmptyText = "?";

    Ref<MergeGrid> data;
    Platform::Handle<Platform::Node> obj;
};

#define ESEquipRewardGridViewComponent_ELEMENTS(X)                  \
    X(E, Platform::Image, E_RewardIconImage, "E_RewardIcon")        \
    X(ES, ::Quarvel::ESTextWithShadow, ESTextWithShadow, "ES_TextWithShadow")
class ESEquipRewardGridViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEquipRewardGridViewComponent)
    KIV_VIEW_ELEMENTS(ESEquipRewardGridViewComponent_ELEMENTS)
};

class ESEquipRewardGridSystem {
public:
    static ESEquipRewardGridViewComponent* View(ESEquipRewardGrid& self) { return self.GetComponent<ESEquipRewardGridViewComponent>(); }
    // Starts the refresh.
    static KivTask<> ShowWindowAsync(Ref<ESEquipRewardGrid> self, Entity* context);
    // The cell's part as it is now (its level before the upgrade), or the empty face.
    static KivTask<> Refresh(Ref<ESEquipRewardGrid> self);

    class ESEquipRewardGridDestroySystem final : public DestroySystem<ESEquipRewardGrid> {
    protected:
        void Destroy(ESEquipRewardGrid& self) override;
    };
};

} // namespace Quarvel
