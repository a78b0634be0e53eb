#pragma once
// Skins of the cars' skeletal views: composing the parts' skins into "base", dimming the parts
// not being edited in the garage, and dressing and animating on-screen skeleton graphics.
#include "core/KivTask.h"
#include "core/Ref.h"
#include "platform/SkeletalView.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Quarvel {

class SkeletonViewComponent;
class Unit;

class SkeletonViewHelper {
public:
    static constexpr const char* BaseSkinName = "base";
    static constexpr float FadeSeconds = 1;

    // A plain change: the view's next dimmed change fades again.
    static void ChangeSkin(SkeletonViewComponent& view, const std::vector<std::string>& skinNames);
    // Skin "base" of the named skins in list order (empty and unknown names skipped), then the
    // setup pose, which also undoes any dimming.
    static void ChangeSkin(Platform::SkeletonRenderer& renderer, const std::vector<std::string>& skinNames);
    // The change, with every slot but those of the opaque skins dimmed to the garage alpha:
    // faded over a second the first time after a plain change, at once after that.
    static void ChangeSkinWithAlphaControl(SkeletonViewComponent& view, const std::vector<std::string>& skinNames,
                                           const std::vector<std::string>& opaqueSkinNames);
    // Every slot not in the set gets the alpha; its colour stays.
    static void ChangeSkinWithAlpha(const std::set<int>& opaqueSlots, Platform::Skeleton& skeleton, float alpha);
    // The unit row's base car with its idle animation looped.
    static void LoadSkinByUnitId(Platform::SkeletonGraphic& graphic, int32_t unitId);
    static KivTask<> ChangeSkeletonData(Platform::SkeletonGraphic* graphic, Ref<Unit> unit);
    static void UISkeletonPlayAnim(Platform::SkeletonGraphic& graphic, const std::string& name, float timeScale, bool loop);

private:
    static void KillFade(SkeletonViewComponent& view);
};

} // namespace Quarvel
