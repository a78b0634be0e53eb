/*
 * Dresses skeletons by merging the skins of separate parts into one skin, and fades or dims the
 * slots that are not to stand out. Every skin change ends in the renderer overload of ChangeSkin,
 * which fills one static skin shared by all callers, so two threads must not be in it at once. For
 * a view, hasChange carries state between calls: a plain change clears it, and a dimmed change
 * sets it and uses it to choose between a fade and an instant dim. Any fade still running is
 * killed before new skins go on.
 */
#include "ui/media/SkeletonViewHelper.h"

#include "blocks/items/ItemHelper.h"
#include "cars/EquipmentHelper.h"
#include "cars/Unit.h"
#include "core/EntitySceneHelper.h"
#include "core/LogPrinter.h"
#include "core/WeakRef.h"
#include "platform/Tweens.h"
#include "tables/Tables.h"
#include "ui/assets/AssetManagementHelper.h"
#include "ui/media/SkeletonViewComponent.h"

#include <algorithm>
#include <stdexcept>

namespace Quarvel {

namespace {
// The kinds are walked by casting 0 to 13, so the enum values must stay contiguous from 0, and a
// further kind needs a larger count here.
constexpr int EquipmentTypeCount = 14; // Frame 0 to Global 13

// The skin of the row's base part of each kind, in kind order; empty where the kind has none.
std::vector<std::string> BaseSkinNames(const DocUnit& row) {
    // Sized up front so that the index equals the kind. A row with parts for two kinds gives 14
    // entries, 12 of them empty, which ChangeSkin skips.
    std::vector<std::string> names(EquipmentTypeCount);
    for (int kind = 0; kind < EquipmentTypeCount; ++kind) {
        const int32_t itemId = EquipmentHelper::GetUnitBaseEquipItemId(row, static_cast<EquipmentType>(kind));
        if (const DocEquipment* part = itemId != 0 ? ItemHelper::GetItemEquipmentDoc(itemId) : nullptr)
            names[kind] = part->SkinPath;
    }
    return names;
}
} // namespace

// A running fade writes alpha to the slots on each step, so left alive it would dim the pose that
// a new skin has just reset.
void SkeletonViewHelper::KillFade(SkeletonViewComponent& view) {
    view.tween.Kill(false);
    view.tween = {};
}

void SkeletonViewHelper::ChangeSkin(SkeletonViewComponent& view, const std::vector<std::string>& skinNames) {
    view.hasChange = false;
    KillFade(view);
    ChangeSkin(SkeletonViewComponentSystem::Animation(view), skinNames);
}

void SkeletonViewHelper::ChangeSkin(Platform::SkeletonRenderer& renderer, const std::vector<std::string>& skinNames) {
    Platform::Skeleton* skeleton = renderer.GetSkeleton();
    if (skeleton == nullptr) throw std::logic_error("SkeletonViewHelper.ChangeSkin: no skeleton");
    // The combined skin is built in one kept buffer: the skeleton copies it.
    static Platform::Skin base(BaseSkinName);
    // The static skin still holds the entries of the last call, perhaps for another car; without
    // this they would mix into the new one.
    base.Clear();
    for (const std::string& name : skinNames) {
        if (name.empty()) continue;
        if (const Platform::Skin* skin = skeleton->FindSkin(name)) base.AddSkin(*skin);
    }
    renderer.SetSkin(base);
    // Must follow SetSkin: ChangeSkinWithAlphaControl reads the attachments that the slots hold
    // after this pose.
    renderer.SetSlotsToSetupPose();
}

void SkeletonViewHelper::ChangeSkinWithAlphaControl(SkeletonViewComponent& view, const std::vector<std::string>& skinNames,
                                                    const std::vector<std::string>& opaqueSkinNames) {
    const float alpha = ItemHelper::LoadedTables().TbWorkShopConfig.UnitSkinAlpha;
    Platform::SkeletonAnimation& animation = SkeletonViewComponentSystem::Animation(view);
    KillFade(view);
    // Calls the renderer overload on purpose: the view overload clears hasChange, and then every
    // dimmed change would fade from full alpha again.
    ChangeSkin(animation, skinNames);
    Platform::Skeleton& skeleton = *animation.GetSkeleton();
    std::set<int> opaque;
    for (const std::string& name : skinNames) {
        // A name must be in both lists to count, so an opaque skin that is not being worn keeps no
        // slot bright.
        if (name.empty() || std::find(opaqueSkinNames.begin(), opaqueSkinNames.end(), name) == opaqueSkinNames.end()) continue;
        const Platform::Skin* skin = skeleton.FindSkin(name);
        if (skin == nullptr) continue;
        for (const Platform::Skin::Entry& entry : skin->Entries()) {
            const Platform::Slot& slot = skeleton.Slots()[static_cast<size_t>(entry.slotIndex)];
            // A slot stays bright only if it now shows the attachment of the opaque skin. If two
            // worn skins fill slot 5 and the other one's attachment is showing, slot 5 is dimmed.
            if (slot.attachment && *slot.attachment == entry.attachment) opaque.insert(entry.slotIndex);
        }
    }
    if (view.hasChange) {
        ChangeSkinWithAlpha(opaque, skeleton, alpha);
        return;
    }
    view.hasChange = true;
    view.fadeAlpha = 1;
    // The tween outlives this call, so it holds weak handles and its own copy of the slot set;
    // once the view or the animation is gone, a step does nothing.
    WeakRef<SkeletonViewComponent> weak(view);
    Platform::Handle<Platform::SkeletonAnimation> target(&animation);
    // Linear from 1 to the table's alpha: with a target of 0.4, the slots stand at 0.7 after half
    // a second.
    view.tween = Platform::Tweens::To<float>(
        [weak] { SkeletonViewComponent* v = weak.Get(); return v != nullptr ? v->fadeAlpha : 1.0f; },
        [weak, target, opaque](float value) {
            SkeletonViewComponent* v = weak.Get();
            Platform::SkeletonAnimation* a = target.Get();
            if (v == nullptr || a == nullptr || a->GetSkeleton() == nullptr) return;
            v->fadeAlpha = value;
            ChangeSkinWithAlpha(opaque, *a->GetSkeleton(), value);
        },
        alpha, FadeSeconds);
    view.tween.SetEase(Platform::Ease::Linear).SetLink(&animation);
}

// Compares slot.index with the set, which was filled from positions in Slots(), so a slot's index
// must equal its position there.
void SkeletonViewHelper::ChangeSkinWithAlpha(const std::set<int>& opaqueSlots, Platform::Skeleton& skeleton, float alpha) {
    for (Platform::Slot& slot : skeleton.Slots())
        if (opaqueSlots.count(slot.index) == 0) slot.color.a = alpha;
}

// The graphic must already have a skeleton, or ChangeSkin throws. A missing animation row throws
// only after the skins are on.
void SkeletonViewHelper::LoadSkinByUnitId(Platform::SkeletonGraphic& graphic, int32_t unitId) {
    const DocUnit& row = ItemHelper::LoadedTables().TbUnit.Get(unitId);
    ChangeSkin(graphic, BaseSkinNames(row));
    const DocAnim* anim = ItemHelper::GetAnimDoc(row.BaseFrame);
    if (anim == nullptr) throw std::out_of_range("no animation row for the base frame " + std::to_string(row.BaseFrame));
    graphic.SetAnimation(0, anim->IdleAnimation, true);
}

KivTask<> SkeletonViewHelper::ChangeSkeletonData(Platform::SkeletonGraphic* graphic, Ref<Unit> unit) {
    // The graphic may be destroyed while the asset loads, so only the handle is used after the
    // wait.
    Platform::Handle<Platform::SkeletonGraphic> handle(graphic);
    EntityScene& scene = EntitySceneHelper::RequireDomainScene(*unit, "SkeletonViewHelper.ChangeSkeletonData");
    Platform::SkeletonData* data = co_await AssetManagementHelper::LoadAssetAsync<Platform::SkeletonData>(
        Ref<EntityScene>(scene), unit->Id, unit->DocData().SkeletonDataPath, false);
    if (Platform::SkeletonGraphic* g = handle.Get()) {
        g->skeletonData = data;
        g->Initialize(true);
    }
}

void SkeletonViewHelper::UISkeletonPlayAnim(Platform::SkeletonGraphic& graphic, const std::string& name, float timeScale, bool loop) {
    if (name.empty()) return;
    // A table naming an animation the graphic's data lacks costs that animation, not the screen.
    const Platform::SkeletonData* data = graphic.skeletonData.Get();
    // A negative duration marks an unknown animation; one of zero length still plays.
    if (data == nullptr || data->AnimationDuration(name) < 0) {
        LogPrinter::Error("UISkeletonPlayAnim: " + graphic.GetNode().Name() + " has no animation " + name);
        return;
    }
    // Set only after the checks, so a refused call leaves the graphic's speed and animation as
    // they were.
    graphic.SetTimeScale(timeScale);
    graphic.SetAnimation(0, name, loop);
}

} // namespace Quarvel
