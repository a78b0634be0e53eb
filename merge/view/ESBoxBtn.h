#pragma once
// The gift box on a board cell: it blocks the cell until the player taps it, and the tap opens the
// gift. The cell keeps the gift's row id (saved), so the box widget is only its picture and can be
// built again for every cell that holds a box.
#include "core/Entity.h"
#include "core/EntityScene.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "merge/MergeGrid.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/Node.h"
#include "ui/window/UIViewComponent.h"

#include <cstdint>

namespace Quarvel {

class ESBoxBtnViewComponent;

class ESBoxBtn final : public Entity, public IDestroy {
    KIV_ENTITY(ESBoxBtn)
public:
    using ViewComponent = ESBoxBtnViewComponent;
    int32_t giftId = 0;                   // the gift's TbFlyingObject row
    Ref<MergeGrid> mergeGrid;             // the board cell it stands on
    Platform::Handle<Platform::Node> obj; // the instance of "ES_BoxBtn"
};

#define ESBoxBtnViewComponent_ELEMENTS(X) \
    X(E, Platform::Button, E_BtnButton, "E_Btn") \
    X(E, Platform::Image, E_BtnImage, "E_Btn") \
    X(E, Platform::Image, E_LightImage, "E_Btn/E_Light") \
    X(E, Platform::Image, E_ChestImage, "E_Btn/E_Chest") \
    X(E, Platform::Image, E_LightIconImage, "E_Btn/E_LightIcon")
class ESBoxBtnViewComponent final : public UIViewComponent, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESBoxBtnViewComponent)
    KIV_VIEW_ELEMENTS(ESBoxBtnViewComponent_ELEMENTS)
};

class ESBoxBtnSystem {
public:
    static constexpr const char* BoxKey = "ES_BoxBtn";

    static ESBoxBtnViewComponent* View(ESBoxBtn& self) { return self.GetComponent<ESBoxBtnViewComponent>(); }

    // The gift feature's box: the first empty cell of the player's board takes the gift's mark,
    // then the merge window shows it (ShowOnMergeWindow). False, with nothing changed, on a full
    // board, without a board, or for a gift id that has no row.
    static KivTask<bool> PlaceGiftBox(Ref<EntityScene> scene, int32_t giftId);
    // The box widget of a cell that holds a box: a child entity of `owner` (the cell's widget)
    // whose object is built under `parent`. Null when the cell holds no box, or when the owner or
    // the cell went while the object loaded.
    static KivTask<ESBoxBtn*> NewBox(Ref<Entity> owner, Platform::Node* parent, Ref<MergeGrid> grid);
    // Builds the object under the parent, binds the view and the tap, and starts the pictures.
    static KivTask<> Load(Ref<ESBoxBtn> self, int32_t giftId, Platform::Node* parent);
    static void RegisterUIEvent(ESBoxBtn& self);
    // Vibrates and sounds, clears the cell's mark, opens the gift and removes the box at once.
    static void OnClick(ESBoxBtn& self);
    static void ShowWindow(ESBoxBtn& self, Entity*) { Refresh(self); }
    // Starts loading the box and lit-box pictures of the gift's row and returns at once.
    static void Refresh(ESBoxBtn& self);
    static KivTask<> LoadPictures(Ref<ESBoxBtn> self);

    // The merge window's side of a placed box: the box widget on the cell's widget and the draw
    // button's refresh. The one place a placed box reaches the merge window.
    static KivTask<> ShowOnMergeWindow(Ref<MergeGrid> grid);
    // The merge window's side of a tapped box: the draw button's refresh.
    static void OnBoxTaken(MergeGrid& grid);
    // The gift window with the gift of that row.
    static void OpenGiftWindow(const Entity& anyEntity, int32_t giftId);

    class ESBoxBtnDestroySystem final : public DestroySystem<ESBoxBtn> {
    protected:
        void Destroy(ESBoxBtn& self) override;
    };
};

} // namespace Quarvel
