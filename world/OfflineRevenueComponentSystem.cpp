/*
 * Turns the time since the last login into a waiting amount of money and pays it out on a claim.
 * GetRewardValue computes the amount when none waits, the window functions show it, and both
 * claims end in Pay, which clears it. Two scenes are involved: the role with its login time is
 * read from the root scene, while income, currency and windows belong to the player's client
 * scene. Either can be absent, so the functions check for null before they use one.
 */
#include "world/OfflineRevenueComponent.h"

#include "blocks/items/ItemHelper.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/unlocks/WrapFeatureComponent.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityScene.h"
#include "core/LogPrinter.h"
#include "core/LoginHelper.h"
#include "core/RoleComponent.h"
#include "core/Root.h"
#include "core/TimeInfo.h"
#include "tables/Tables.h"
#include "ui/window/UIComponent.h"
#include "world/window/UIOfflineRevenue.h"
#include "world/World.h"
#include "world/WorldComponent.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

namespace {

EntityScene* RootScene() {
    Root* root = Root::Instance();
    return root != nullptr ? root->EntityScene() : nullptr;
}

// The player's client scene; the root scene has none of its own.
EntityScene* PlayerScene() { return ClientSceneManagerComponentSystem::Get(LoginHelper::ClientZone); }

} // namespace

const OfflineRevenueConfig& OfflineRevenueComponentSystem::Config() { return ItemHelper::LoadedTables().TbOfflineRevenueConfig; }

int32_t OfflineRevenueComponentSystem::GetOfflineRevenueMaxDuration() { return Config().OfflineRevenueMaxDuration; }
int32_t OfflineRevenueComponentSystem::GetOfflineRevenueCalDuration() { return Config().OfflineRevenueCalDuration; }
int32_t OfflineRevenueComponentSystem::GetOfflineAdMul() { return Config().OfflineRevenueAdMul; }

OfflineRevenueComponent* OfflineRevenueComponentSystem::Current() {
    EntityScene* root = RootScene();
    return root != nullptr ? root->GetComponent<OfflineRevenueComponent>() : nullptr;
}

// Hands the condition to the feature gate; without a gate component nothing happens and IsActivate
// stays false.
void OfflineRevenueComponentSystem::Activate(OfflineRevenueComponent& self, int32_t condition) {
    if (auto* gate = self.GetComponent<WrapFeatureComponent>()) WrapFeatureComponentSystem::ActivateOnCondition(*gate, condition);
}

bool OfflineRevenueComponentSystem::IsActivate(const OfflineRevenueComponent& self) {
    const auto* gate = self.GetComponent<WrapFeatureComponent>();
    return gate != nullptr && gate->active;
}

// A positive amount is returned as it stands, so later changes of income do not alter a waiting
// reward. A closed gate prevents a new computation but does not hide an amount already kept.
double OfflineRevenueComponentSystem::GetRewardValue(OfflineRevenueComponent& self) {
    if (IsActivate(self) && self.cacheRewardValue <= 0) CalRewardValue(self);
    return self.cacheRewardValue;
}

void OfflineRevenueComponentSystem::CalRewardValue(OfflineRevenueComponent& self) {
    EntityScene* root = RootScene();
    const auto* role = root != nullptr ? root->GetComponent<RoleComponent>() : nullptr;
    // Without a role there is no login time to count from, and the kept amount is left unchanged.
    if (role == nullptr) return;
    const int64_t away = TimeHelper::ClientNowSeconds() - role->lastLoginTime;
    // The cap is applied before the division, so it limits the time and not the money. With a cap
    // of 7200 and a period of 60, 150 seconds away give 2 periods and 9000 seconds give 120.
    const int64_t capped = std::min<int64_t>(away, GetOfflineRevenueMaxDuration());
    const int64_t period = GetOfflineRevenueCalDuration();
    // A period of 0 in the tables would divide by zero, so it counts as no periods. The integer
    // division drops a started period.
    const int64_t periods = period == 0 ? 0 : capped / period;
    // A clock set back gives nothing, and nothing waits: the next check computes again.
    self.cacheRewardValue = std::max(0.0, GetOfflineRevenue(self) * static_cast<double>(periods));
}

// Income is read at the moment of the computation, not as it was when the game closed. Without a
// client scene the result is 0, so CalRewardValue leaves nothing waiting.
double OfflineRevenueComponentSystem::GetOfflineRevenue(const OfflineRevenueComponent&) {
    EntityScene* scene = PlayerScene();
    return scene != nullptr ? NumericHelper::GetInCome(*scene) * Config().OfflineRevenueMul : 0;
}

void OfflineRevenueComponentSystem::Pay(OfflineRevenueComponent& self, double amount) {
    EntityScene* scene = PlayerScene();
    if (scene == nullptr) {
        // Kept for later rather than lost.
        LogPrinter::Error("OfflineRevenueComponent: no client scene to pay the offline reward to");
        // Returning before the amount is cleared is what keeps the claim open for another try.
        return;
    }
    // An amount of 0 adds no currency, yet the claim still counts as done below.
    if (amount > 0) NumericHelper::AddCurrency(*scene, CurrencyInfo{CurrencyType::Money, amount, 0});
    self.cacheRewardValue = 0;
}

void OfflineRevenueComponentSystem::ClaimReward(OfflineRevenueComponent& self) { Pay(self, self.cacheRewardValue); }

// The multiplied amount replaces the plain one: 500 waiting with a factor of 3 pays 1500 in one
// go, and the whole 500 is cleared.
void OfflineRevenueComponentSystem::ClaimAdReward(OfflineRevenueComponent& self) { Pay(self, GetAdRewardValue(self)); }

void OfflineRevenueComponentSystem::OfflineRevenueComponentAwakeSystem::Awake(OfflineRevenueComponent& self) {
    self.cacheRewardValue = 0;
    self.AddComponent<WrapFeatureComponent>(Config().OfflineRevenueFeatureId);
}

void OfflineRevenueComponentSystem::OfflineRevenueComponentDeserializeSystem::Deserialize(OfflineRevenueComponent& self) {
    // NaN fails the comparison in GetRewardValue, so it would never be computed anew, and an
    // infinite amount would be paid into the currency as it is.
    if (!std::isfinite(self.cacheRewardValue) || self.cacheRewardValue < 0) {
        LogPrinter::Error("OfflineRevenueComponent: the saved offline reward is no amount; it is dropped");
        self.cacheRewardValue = 0;
    }
    // The gate is added here only when the load brought none, so an opened gate from the save is
    // not replaced by a fresh one.
    if (self.GetComponent<WrapFeatureComponent>() == nullptr)
        self.AddComponent<WrapFeatureComponent>(Config().OfflineRevenueFeatureId);
}

KivTask<> OfflineRevenueViewComponentSystem::ShowOfflineRevenue(Ref<OfflineRevenueViewComponent> self) {
    EntityScene* client = PlayerScene();
    auto* windows = client != nullptr ? client->GetComponent<UIComponent>() : nullptr;
    auto* offline = self->GetParent<OfflineRevenueComponent>();
    if (windows == nullptr || offline == nullptr) co_return;
    // The visible copy is hidden before the amount is checked, so the window also goes away when
    // nothing waits any more.
    if (UIComponentSystem::IsWindowInVisible(*windows, &UIOfflineRevenue::StaticType()))
        UIComponentSystem::HideWindow(*windows, &UIOfflineRevenue::StaticType());
    if (OfflineRevenueComponentSystem::GetRewardValue(*offline) > 0)
        co_await UIComponentSystem::ShowWindow<UIOfflineRevenue>(Ref<UIComponent>(*windows));
}

KivTask<> UIOfflineIncomeHelper::ShowOfflineIncome(Ref<EntityScene> scene) {
    auto* offline = scene->GetComponent<OfflineRevenueComponent>();
    // This check may compute the reward. With no client scene a new computation gives 0 and ends
    // here, while an amount kept from before goes on to the next check.
    if (offline == nullptr || OfflineRevenueComponentSystem::GetRewardValue(*offline) <= 0) co_return;
    // Without a client scene (not logged in yet, or logged out) the reward waits for the next focus.
    EntityScene* client = PlayerScene();
    if (client == nullptr) co_return;
    EntityScene* current = CurrentScenesComponentSystem::CurrentScene(*client);
    World* world = current != nullptr ? WorldComponentSystem::GetCurrent(*current) : nullptr;
    auto* windows = client->GetComponent<UIComponent>();
    // The window needs a current world that is being shown; otherwise the amount stays kept and a
    // later focus can show it.
    if (world == nullptr || !world->isShow || windows == nullptr) co_return;
    co_await UIComponentSystem::ShowWindow<UIOfflineRevenue>(Ref<UIComponent>(*windows));
}

KivTask<> AppFocusEventOfflineIncomeShow::Run(EntityScene& scene, AppFocusEvent a) {
    // Losing the focus raises the same event with isFocus unset and is ignored.
    if (a.isFocus) co_await UIOfflineIncomeHelper::ShowOfflineIncome(Ref<EntityScene>(scene));
}

} // namespace Quarvel
