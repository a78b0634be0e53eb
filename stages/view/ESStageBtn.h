#pragma once
// The chapter button on the chapter map. Stand-in until the stage card is built: it is bound to
// its node and its chapter, and shows nothing of its own.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Node.h"
#include "platform/Object.h"

namespace Quarvel {

class Chapter;

class ESStageBtn final : public Entity, public IAwake<Platform::Node*>, public IDestroy {
    KIV_ENTITY(ESStageBtn)

public:
    static constexpr const char* UnSelectBtnPath = "E_UnSelectBtn";

    Platform::Handle<Platform::Node> uiTransform;
    Ref<Chapter> data;
};

class ESStageBtnSystem {
public:
    static void RegisterUIEvent(ESStageBtn&) {}
    static KivTask<> ShowWindowAsync(Ref<ESStageBtn> self, Ref<Chapter> chapter) {
        self->data = std::move(chapter);
        co_return;
    }
    static void Refresh(ESStageBtn&) {}
    // The button of the unselected state, where the chapters' line ends; the node itself
    // without one.
    static Platform::Node* UnSelectedButton(const ESStageBtn& self) {
        Platform::Node* node = self.uiTransform.Get();
        Platform::Node* button = node == nullptr ? nullptr : node->Find(ESStageBtn::UnSelectBtnPath);
        return button != nullptr ? button : node;
    }

    class ESStageBtnAwakeSystem final : public AwakeSystem<ESStageBtn, Platform::Node*> {
    protected:
        void Awake(ESStageBtn& self, Platform::Node* node) override { self.uiTransform = node; }
    };
    class ESStageBtnDestroySystem final : public DestroySystem<ESStageBtn> {
    protected:
        void Destroy(ESStageBtn& self) override {
            self.uiTransform.Reset();
            self.data = nullptr;
        }
    };
};

} // namespace Quarvel
