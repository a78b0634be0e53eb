#pragma once
// One chapter on the chapter map: its node (shown while the chapter is open), its button on a
// world-space canvas, and the line to the previous chapter's button.
#include "core/AEvent.h"
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/LineRenderer.h"
#include "platform/Node.h"
#include "platform/Object.h"
#include "stages/StageEvents.h"
#include "stages/view/ESStageBtn.h"
#include "ui/window/WrapCanvas.h"

namespace Quarvel {

class Chapter;

class ChapterView final : public Entity, public IDestroy {
    KIV_ENTITY(ChapterView)

public:
    static constexpr const char* CanvasPath = "3DCanvas";
    static constexpr const char* ButtonPath = "ES_StageBtn";
    static constexpr const char* LinePath = "连线";

    Platform::Handle<Platform::Node> templateObjTransform;
    Ref<WrapCanvas> wrapCanvas;
    Ref<ESStageBtn> esStageBtn;
    bool isLoad = false;
    Ref<Chapter> data;
    Platform::Handle<Platform::LineRenderer> lineRenderer;
};

class ChapterViewSystem {
public:
    // Gives every stage of the chapter its view.
    static void Load(ChapterView& self);
    // Binds the chapter's node under `parent` the first time; refreshes it every time.
    static void Show(ChapterView& self, Platform::Node* parent);
    static KivTask<> LoadBtn(Ref<ChapterView> self);
    static void Refresh(ChapterView& self);
    static void RefreshLine(ChapterView& self);

    class ChapterViewDestroySystem final : public DestroySystem<ChapterView> {
    protected:
        void Destroy(ChapterView& self) override;
    };
};

// The chapter buttons follow the selected chapter.
class SetCurrentChapterEventViewRefresh final : public AEvent<SetCurrentChapterEvent> {
protected:
    KivTask<> Run(EntityScene& scene, SetCurrentChapterEvent a) override;
};

} // namespace Quarvel
