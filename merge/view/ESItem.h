#pragma once
// The item widget: one part's icon, level, merge hint and merge animation, on an object of the
// scene's pool ("ES_Item"). It is what the player drags, on the board and over the car.
#include "blocks/items/Item.h"
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/UIAnimator.h"
#include "ui/window/MergeGridItemDragEvents.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>
#include <string>

namespace Quarvel {

class ESItemViewComponent;

class ESItem final : public Entity, public IAwake<Item*>, public IDestroy {
    KIV_ENTITY(ESItem)

public:
    using ViewComponent = ESItemViewComponent;

    Ref<Item> data;
    int32_t esGridId = 0;
    std::string iconPath;
    Platform::Handle<Platform::Button> button;
    Platform::Handle<Platform::Node> sceneObject;
    Platform::Handle<Platform::UIAnimator> animator;
};

#define ESItemViewComponent_ELEMENTS(X)                                                   \
    X(EG, Platform::RectTransform, EG_BaseItem, "EG_BaseItem")                            \
    X(E, Platform::Button, E_ItemButton, "EG_BaseItem/E_Item")                            \
    X(E, Platform::Image, E_ItemImage, "EG_BaseItem/E_Item")                              \
    X(E, Platform::TextLabel, E_LevelTextLabel, "EG_BaseItem/E_Item/E_LevelText")         \
    X(E, Platform::Image, E_MergeItem_1Image, "EG_BaseItem/E_MergeItem_1")                \
    X(E, Platform::Image, E_MergeItem_2Image, "EG_BaseItem/E_MergeItem_2")
class ESItemViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESItemViewComponent)
    KIV_VIEW_ELEMENTS(ESItemViewComponent_ELEMENTS)
};

class ESItemSystem {
public:
    static constexpr const char* PoolKey = "ES_Item";
    static constexpr const char* MergeTrigger = "MergeItem";
    static constexpr const char* LightEffect = "LightEffect";
    static constexpr int64_t HintDelayMs = 500;
    static constexpr int64_t MergeTailMs = 50;

    static ESItemViewComponent* View(ESItem& self) { return self.GetComponent<ESItemViewComponent>(); }
    static KivTask<> Load(Ref<ESItem> self, Entity* context);
    // Shows or hides the widget, then checks the merge hints again half a second later.
    static void SetActive(ESItem& self, bool active);
    static KivTask<> CheckCanMerge();
    static void Refresh(ESItem& self);
    static void SetGrid(ESItem& self, const Entity* grid, int32_t configId, Platform::Node* slot);
    static KivTask<> PlayMergeAnim(Ref<ESItem> self);
    static void SetPlayAnim(ESItem& self, bool play);
    // The icon key: the car's skin icon of the part when the skin table has one, else its own.
    static std::string IconKey(const ESItem& self);

    class ESItemAwakeSystem final : public AwakeSystem<ESItem, Item*> {
    protected:
        void Awake(ESItem& self, Item* item) override;
    };
    class ESItemDestroySystem final : public DestroySystem<ESItem> {
    protected:
        void Destroy(ESItem& self) override;
    };
};

class ESItemFactory {
public:
    // The widget's object from the pool under `parent`, its view and its drag binding.
    static KivTask<ESItem*> NewItem(Ref<ESItem> item, Platform::Node* parent, Platform::Node* dragRoot, bool draggable);
};

// The driven car opens while an engine part is dragged and drifts again when it is let go.
class MergeGridItemBeginDragEventPlayAnim final : public AEvent<MergeGridItemBeginDragEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeGridItemBeginDragEvent a) override;
};
class MergeGridItemEndDragEventPlayAnim final : public AEvent<MergeGridItemEndDragEvent> {
protected:
    KivTask<> Run(EntityScene& scene, MergeGridItemEndDragEvent a) override;
};

} // namespace Quarvel
