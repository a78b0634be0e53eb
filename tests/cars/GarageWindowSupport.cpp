/*
 * Drives the garage window in a booted game and turns what a spot's card shows into one short word
 * that a test can compare. Showing the window runs the frames its cards need; after that a card is
 * found by its spot id, and its state and price buttons are read from its view. Unlock rules are
 * changed in the loaded table rows themselves, so the old rule is noted at each change and written
 * back at tear-down, while the game still runs.
 */
#include "GarageWindowSupport.h"

#include "blocks/values/CurrencyComponent.h"
#include "blocks/values/NumericComponent.h"
#include "blocks/values/NumericHelper.h"
#include "blocks/values/NumericType.h"
#include "ui/widget/ESTextWithShadow.h"

using namespace Quarvel;

namespace GarageTest {

void GarageWindowFixture::SetUp() {
    WorldUiFixture::SetUp();
    Platform::Adverts::Instance().SetAvailable(true);
}

void GarageWindowFixture::TearDown() {
    // The rows are reached through the player's spots, so this has to come before the base
    // tear-down.
    for (auto& [id, rule] : savedRules_) const_cast<DocGarageSpot&>(Spot(id).DocData()).UnlockInfo = rule;
    savedRules_.clear();
    WorldUiFixture::TearDown();
}

void GarageWindowFixture::SetMoney(double value) { NumericHelper::GetMyCurrency(Client()).Money(value); }
double GarageWindowFixture::Money() { return NumericHelper::GetMoney(Client()); }
void GarageWindowFixture::SetGems(int64_t value) { NumericComponentSystem::Set(NumericHelper::GetMyNumeric(Client()), NumericType::Gem, value); }

// The window has to be open for the result to be valid, as the pointer is dereferenced; a load
// that takes more than three frames fails the expectation.
UIGarage& GarageWindowFixture::ShowGarage() {
    KivTask<UIWindow*> shown = UIComponentSystem::ShowWindow<UIGarage>(Ref<UIComponent>(Windows()));
    game.RunFrames(3);
    EXPECT_TRUE(shown.IsCompleted());
    return *Garage();
}

// Gives nullptr when the window isn't open or no live card holds the spot. Cards without data are
// passed over.
ESCarItem* GarageWindowFixture::Card(int32_t spotId) {
    UIGarage* window = Garage();
    if (window == nullptr) return nullptr;
    for (const Ref<ESCarItem>& card : window->esCarItemList)
        if (card && !card->IsDisposed() && card->data && card->data->configId == spotId) return card.get();
    return nullptr;
}

namespace {

// A widget that was never made counts as not shown, and so does one under a hidden parent.
template <class W>
bool WidgetShown(W* widget) {
    auto* view = widget != nullptr ? widget->template GetComponent<typename W::ViewComponent>() : nullptr;
    return view != nullptr && view->uiTransform && view->uiTransform->ActiveInHierarchy();
}

std::string MoneyText(ESMoneyBtn& button) {
    ESTextWithShadow* label = ESMoneyBtnSystem::View(button)->ESTextWithShadow();
    return ESTextWithShadowSystem::View(*label)->E_TextText()->Text();
}

} // namespace

// The groups exclude one another and are tested in that order: level condition, then unlocked,
// then locked with its price. Two groups at once give "?", and so do two price buttons, such as
// money and gem together.
std::string GarageWindowFixture::State(int32_t spotId) {
    ESCarItemViewComponent& v = CardView(spotId);
    if (Shown(v.EG_LevelConditionRect())) {
        if (Shown(v.EG_LockRect()) || Shown(v.EG_UnlockRect()) || Shown(v.EG_CarSkeletonRect())) return "?";
        return "level " + v.E_LevelConditionText()->Text();
    }
    if (!Shown(v.EG_CarSkeletonRect())) return "?";
    if (Shown(v.EG_UnlockRect())) {
        if (Shown(v.EG_LockRect())) return "?";
        const bool drive = Shown(v.E_DriveBtnButton()), inUse = Shown(v.E_InUseButton());
        // Equal values mean both buttons or neither, and an unlocked card must show exactly one.
        return drive == inUse ? "?" : drive ? "drive" : "inUse";
    }
    if (!Shown(v.EG_LockRect())) return "?";
    std::vector<std::string> shown;
    if (WidgetShown(v.ESAdGetBtn())) shown.push_back("ad");
    if (WidgetShown(v.ESGetBtn())) shown.push_back("free");
    if (WidgetShown(v.ESMoneyBtn())) shown.push_back("money " + MoneyText(*v.ESMoneyBtn()));
    if (WidgetShown(v.ESMoneyGrayBtn())) shown.push_back("moneyGray");
    if (WidgetShown(v.ESGemBtn())) shown.push_back("gem");
    if (WidgetShown(v.ESGemGrayBtn())) shown.push_back("gemGray");
    if (shown.empty()) return "none";
    return shown.size() == 1 ? shown[0] : "?";
}

// The button is returned whether it is shown or not, so a test can also check a hidden one. A name
// without a branch here gives nullptr.
Platform::Button* GarageWindowFixture::PriceButton(int32_t spotId, const std::string& which) {
    ESCarItemViewComponent& v = CardView(spotId);
    if (which == "ad") return ESAdGetBtnSystem::View(*v.ESAdGetBtn())->E_AdGetButtonButton();
    if (which == "free") return ESGetBtnSystem::View(*v.ESGetBtn())->E_GetButtonButton();
    if (which == "money") return ESMoneyBtnSystem::View(*v.ESMoneyBtn())->E_BuyButtonButton();
    if (which == "moneyGray") return ESMoneyGrayBtnSystem::View(*v.ESMoneyGrayBtn())->E_MoneyGrayButtonButton();
    if (which == "gem") return ESGemBtnSystem::View(*v.ESGemBtn())->E_GemButtonButton();
    return nullptr;
}

void GarageWindowFixture::SetRule(int32_t id, const DocUnlock& rule) {
    // The row is the one the game reads, so the new rule holds at once for whatever looks at it
    // next.
    auto& row = const_cast<DocGarageSpot&>(Spot(id).DocData());
    savedRules_.emplace_back(id, row.UnlockInfo);
    row.UnlockInfo = rule;
}

DocUnlock GarageWindowFixture::Rule(bool isAd, bool isFree, CurrencyType type, int32_t value) {
    DocUnlock rule;
    rule.IsAd = isAd;
    rule.IsFree = isFree;
    rule.Currency.Type = type;
    rule.Currency.Value = value;
    // Comes last, when type and value are set.
    rule.Currency.PostInit();
    return rule;
}

} // namespace GarageTest
