#pragma once
// The equipment widget floating over the player's car: the levels of its engine, frame and
// wheels, the drop target for parts dragged from the board, and the speed-up tap button.
#include "blocks/values/OrderedDict.h"
#include "cars/EquipmentComponent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/view/ESItem.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "tables/TableEnums.h"
#include "ui/window/TouchEvents.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class Draggable;
class Droppable;
class ESEquipmentViewComponent;
class ESMergeGrid;

class ESEquipment final : public Entity, public IAwake<EquipmentComponent*>, public IDestroy {
    KIV_ENTITY(ESEquipment)

public:
    using ViewComponent = ESEquipmentViewComponent;

    Ref<EquipmentComponent> data;
    // The hidden item widget of each filled slot, by part kind.
    OrderedDict<int32_t, Ref<ESItem>> itemDict;
    Platform::Handle<Platform::AlphaGroup> canvasGroup;
    Platform::Vec2 fingerPosition;
};

#define ESEquipmentViewComponent_ELEMENTS(X) \
    X(EG, Platform::RectTransform, EG_EquipLevel, "EG_EquipLevel") \
    X(E, Platform::TextLabel, E_TailLevelTextText, "EG_EquipLevel/E_TailLevelText") \
    X(E, Platform::TextLabel, E_TireLevelTextText, "EG_EquipLevel/E_TireLevelText") \
    X(E, Platform::TextLabel, E_EngineLevelTextText, "EG_EquipLevel/E_EngineLevelText") \
    X(EG, Platform::RectTransform, EG_Drop, "EG_Drop") \
    X(E, Platform::Button, E_SpeedUpBtnButton, "EG_Drop/E_SpeedUpBtn") \
    X(E, Platform::Image, E_SpeedUpBtnImage, "EG_Drop/E_SpeedUpBtn")
class ESEquipmentViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESEquipmentViewComponent)
    KIV_VIEW_ELEMENTS(ESEquipmentViewComponent_ELEMENTS)
};

class ESEquipmentSystem {
public:
    static constexpr float DragAlpha = 1;
    static constexpr float RestAlpha = 0.5f;
    static constexpr float FadeSeconds = 1;

    static ESEquipmentViewComponent* View(ESEquipment& self) { return self.GetComponent<ESEquipmentViewComponent>(); }
    static void RegisterUIEvent(ESEquipment& self);
    // Hides the widget, takes the labels' alpha group and refreshes them.
    static KivTask<> ShowWindowAsync(Ref<ESEquipment> self, Entity* context);
    static void Refresh(ESEquipment& self);
    static void SetLevelTextActive(ESEquipment& self, bool flag);
    static void SetLevelTextAlpha(ESEquipment& self, float alpha);
    static void SetActive(ESEquipment& self, bool flag);
    static void SetActive(ESEquipment& self, bool flag, EquipmentType type);
    static void OnEquipmentDrop(ESEquipment& self, Droppable* droppable, Draggable* dragged);
    static void OnSpeedUp(ESEquipment& self);
    static KivTask<> AddAllItemToEquipment(Ref<ESEquipment> self);
    static KivTask<> AddItemToEquipment(Ref<ESEquipment> self, Ref<EquipSlot> slot);
    static KivTask<> NewItem(Ref<ESEquipment> self, Ref<EquipSlot> slot);
    static void RemoveItem(ESEquipment& self, const EquipSlot& slot);
    // Takes a part's item widget in, hidden, with the drop area as its home; null is ignored.
    static void SetItem(ESEquipment& self, ESItem* item);
    // After the slot and a board cell swapped their parts: the widgets swap too. Without the
    // cell's widget (the board's window not built) the slot builds its own widget again.
    static void ExcChange(ESEquipment& self, EquipSlot& slot, ESMergeGrid* grid);
    static void ExcChange(ESEquipment& self, const EquipSlot& slot, ESEquipment& other);
    static void OnFingerDown(ESEquipment& self, const TouchFingerDownEvent& finger);

    class ESEquipmentAwakeSystem final : public AwakeSystem<ESEquipment, EquipmentComponent*> {
    protected:
        void Awake(ESEquipment& self, EquipmentComponent* data) override;
    };
    class ESEquipmentDestroySystem final : public DestroySystem<ESEquipment> {
    protected:
        void Destroy(ESEquipment& self) override;
    };

private:
    static void RefreshLevel(Platform::TextLabel* label, const EquipmentComponent* data, EquipmentType type);
};

} // namespace Quarvel
