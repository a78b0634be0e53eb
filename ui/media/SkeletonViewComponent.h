#pragma once
// The skeletal view of a unit view: wraps the skeletal animation found in the car's template and
// plays, mixes and clears its animations and changes its slot attachments.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/Asset.h"
#include "platform/Node.h"
#include "platform/SkeletalView.h"
#include "platform/Tween.h"

#include <string>

namespace Quarvel {

class SkeletonViewComponent final : public Entity {
    KIV_ENTITY(SkeletonViewComponent)
public:
    Platform::Handle<Platform::SkeletonAnimation> skeletonAnimation;
    Platform::Handle<Platform::MeshRenderer> meshRenderer;
    // The skeleton of skeletonAnimation; read only while that is alive.
    Platform::Skeleton* skeleton = nullptr;
    Platform::Handle<Platform::Atlas> skeletonAtlasAsset;
    // This view's garage dimming: its running fade, and whether a dimmed change has faded once
    // since its last plain skin change.
    Platform::Tween tween;
    bool hasChange = false;
    float fadeAlpha = 1; // the value the fade runs
};

class SkeletonViewComponentSystem {
public:
    static constexpr const char* AtlasKey = "尾灯_Atlas";

    // Finds the animation at once; the atlas and the unit's time scale follow when the atlas has
    // loaded. Start it without waiting.
    static KivTask<> Load(Ref<SkeletonViewComponent> self, Platform::Node* templateTransform);
    // The animation's length at the new time scale; 0 (and nothing changed) for an empty or
    // unknown name.
    static float PlayAnim(SkeletonViewComponent& self, const std::string& name, float timeScale, bool loop);
    static bool HasAnim(SkeletonViewComponent& self, const std::string& name);
    static float GetAnimDuration(SkeletonViewComponent& self, const std::string& name);
    static void SetAnimSpeed(SkeletonViewComponent& self, float value);
    static void SetMix(SkeletonViewComponent& self, const std::string& name, float duration);
    static void SetEmptyAnim(SkeletonViewComponent& self);
    static void SetSlotAttachment(SkeletonViewComponent& self, const std::string& slotName, const std::string& regionName);
    static void RemoveSlotAttachment(SkeletonViewComponent& self, const std::string& slotName);
    static Platform::Slot* FindSlot(SkeletonViewComponent& self, const std::string& slotName);
    static const Platform::Skin* FindSkin(SkeletonViewComponent& self, const std::string& skinName);
    static void PlayAnimById(SkeletonViewComponent& self, int index, bool loop);
    static void StopAnim(SkeletonViewComponent& self, const std::string& name);
    static void SetSlotAlpha(SkeletonViewComponent& self, const std::string& slotName, float alpha);

    // The view's animation; throws when the template had none or it is gone.
    static Platform::SkeletonAnimation& Animation(SkeletonViewComponent& self);
};

} // namespace Quarvel
