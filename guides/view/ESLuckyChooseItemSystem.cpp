/*
 * Fills one slice of the wheel from its table entry. Load finds the wheel through the client
 * scene, copies the entry's reward and works out the current income, then writes the readout and
 * the amount before it waits for any picture. The icon and then the background load one after the
 * other, and the instance id is compared after each wait so that a disposed slice isn't touched.
 * AmountText and PrizeText build the strings from the reward and the income alone.
 */
#include "guides/view/ESLuckyChooseItem.h"

#include "blocks/values/NumericHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/EntityScene.h"
#include "core/EntitySceneHelper.h"
#include "guides/LuckyTurntable.h"
#include "guides/TurntableComponent.h"
#include "guides/view/LuckyTurntableReadout.h"
#include "tables/NumberUnitConversion.h"
#include "ui/assets/AssetManagementHelper.h"

#include <charconv>
#include <stdexcept>

namespace Quarvel {

namespace {

constexpr float MoneyFontSize = 45;
constexpr float GemFontSize = 55;
constexpr const char* MoneyBackground = "LuckySpin_Part1";
constexpr const char* GemBackground = "LuckySpin_Part2";

// Without a format, to_chars writes the fewest digits that read back as the same float: 5 gives
// "5" and 2.5 gives "2.5". The fallback to_string would print six decimals.
std::string Shortest(float value) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// The key is taken by value because the coroutine outlives the caller's string. A missing sprite
// throws, even when the slice has been disposed meanwhile; a null image still loads the sprite but
// shows nothing.
KivTask<> LoadSprite(Ref<ESLuckyChooseItem> self, Platform::Image* image, std::string key) {
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "ESLuckyChooseItem.Load"));
    const int64_t instanceId = self->InstanceId();
    Platform::Sprite* sprite = co_await AssetManagementHelper::LoadAssetAsync<Platform::Sprite>(scene, self->Id, key, false);
    if (sprite == nullptr) throw std::runtime_error("ESLuckyChooseItem: no sprite at " + key);
    // A slice disposed during the load keeps nothing.
    if (self->InstanceId() != instanceId || image == nullptr) co_return;
    image->sprite = sprite;
}

// On the amount's node, which it reads for.
void MarkSlice(ESLuckyChooseItemViewComponent& view, int32_t index, std::string prize) {
    Platform::TextLabel* label = view.E_ItemTextText();
    if (label == nullptr) return;
    Platform::Node& node = label->GetNode();
    auto* mark = node.GetComponent<LuckyTurntableReadout>();
    // An existing readout is reused, so loading a slice again updates it instead of adding a
    // second.
    if (mark == nullptr) mark = node.AddComponent<LuckyTurntableReadout>();
    mark->role = LuckyTurntableReadout::Role::Slice;
    mark->slice = index;
    mark->prize = std::move(prize);
}

} // namespace

std::string ESLuckyChooseItemSystem::AmountText(const DocTurntableReward& reward, double perSecond) {
    switch (reward.Type) {
    // Count is seconds of income here: 4 per second and a Count of 60 put 240 into ToUnit.
    case TurntableRewardType::Money: return NumberUnitConversion::ToUnit(perSecond * reward.Count, 1000, 3);
    case TurntableRewardType::Diamond: return Shortest(reward.Count);
    default: return {};
    }
}

std::string ESLuckyChooseItemSystem::PrizeText(const DocTurntableReward& reward, double perSecond) {
    switch (reward.Type) {
    case TurntableRewardType::Money: return "$ " + AmountText(reward, perSecond);
    case TurntableRewardType::Diamond: return "gems " + AmountText(reward, perSecond);
    default: return "nothing";
    }
}

KivTask<> ESLuckyChooseItemSystem::Load(Ref<ESLuckyChooseItem> self, int32_t index) {
    EntityScene* client = ClientSceneManagerComponentSystem::ClientScene(*self);
    TurntableComponent* turntable = client == nullptr ? nullptr : TurntableComponentSystem::Of(*client);
    LuckyTurntable* wheel = turntable == nullptr ? nullptr : TurntableComponentSystem::GetLuckyTurntable(*turntable);
    if (wheel == nullptr) throw std::logic_error("ESLuckyChooseItem: no turntable wheel");
    // A negative index turns into a huge size_t, so at() throws std::out_of_range for it as for
    // one past the end. The reward is copied, since it is still needed after the waits below.
    const DocTurntableReward reward = wheel->DocData().Rewards.at(static_cast<size_t>(index)).Reward;
    // Income is read from the slice's own domain scene, while the wheel came from the client
    // scene.
    const double perSecond = NumericHelper::GetPerSecondIncome(EntitySceneHelper::RequireDomainScene(*self, "ESLuckyChooseItem.Load"));
    ESLuckyChooseItemViewComponent* view = View(*self);
    // A slice without a bound view is left as it is, with no error.
    if (view == nullptr || !view->uiTransform) co_return;
    MarkSlice(*view, index, PrizeText(reward, perSecond));
    if (Platform::TextLabel* label = view->E_ItemTextText()) {
        if (reward.Type == TurntableRewardType::Money) label->fontSize = MoneyFontSize;
        if (reward.Type == TurntableRewardType::Diamond) label->fontSize = GemFontSize;
        // Other types keep the text and font size the label already has.
        if (reward.Type == TurntableRewardType::Money || reward.Type == TurntableRewardType::Diamond)
            label->SetText(AmountText(reward, perSecond));
    }
    const int64_t instanceId = self->InstanceId();
    KivTask<> icon = LoadSprite(self, view->E_ItemIconImage(), reward.SpritePath);
    co_await std::move(icon);
    // The slice may have been disposed while the icon loaded; its view must not be looked up then.
    if (self->InstanceId() != instanceId) co_return;
    if (reward.Type == TurntableRewardType::Money || reward.Type == TurntableRewardType::Diamond) {
        // Fetched again rather than trusting the pointer from before the wait.
        view = View(*self);
        KivTask<> background = LoadSprite(self, view == nullptr ? nullptr : view->E_ItemBgImage(),
                                          reward.Type == TurntableRewardType::Money ? MoneyBackground : GemBackground);
        co_await std::move(background);
    }
}

} // namespace Quarvel
