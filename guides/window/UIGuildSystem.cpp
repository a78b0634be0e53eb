/*
 * Runs the guide dialog from typed line to next step. Load stores the row, has SetText type it and
 * wait, and then decides whether Next appears. A click on Next either opens the first-equip panel,
 * whose Get button leads on, or goes straight to OnNext, which hides the window and advances the
 * guide. The isShow flag and the stored row gate Refresh and OnTap, so both do nothing before a
 * show and a load.
 */
#include "guides/window/UIGuild.h"

#include "blocks/items/ItemHelper.h"
#include "core/TimeScaleComponent.h"
#include "core/ScaleTimerComponent.h"
#include "guides/GuideComponent.h"
#include "platform/Node.h"
#include "platform/Tweens.h"
#include "tables/L10NHelper.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/widget/UIClickFeedback.h"
#include "ui/window/UIWindowClose.h"

#include <algorithm>
#include <cmath>

namespace Quarvel {

namespace {

void Show(Platform::Component* element, bool active) {
    if (element != nullptr) element->GetNode().SetActive(active);
}

void ShowNext(UIGuild& self, bool active) {
    if (UIGuildViewComponent* view = UIGuildSystem::View(self)) Show(view->E_ButtonButton(), active);
}

} // namespace

void UIGuildSystem::RegisterUIEvent(UIGuild& self) {
    UIGuildViewComponent* view = View(self);
    if (view == nullptr) return;
    Ref<UIGuild> window(self);
    if (Platform::Button* next = view->E_ButtonButton()) {
        // Clearing first leaves one handler per button however often registration runs; a doubled
        // Next would advance the guide twice.
        next->onClick.RemoveAllListeners();
        next->onClick.AddListener([window] {
            if (!window->IsDisposed()) OnClick(*window);
        });
    }
    if (Platform::Button* box = view->E_BoxButtonButton()) {
        box->onClick.RemoveAllListeners();
        box->onClick.AddListener([window] {
            if (!window->IsDisposed()) OnBox(*window);
        });
    }
    if (ESGetBtn* get = view->ESGetBtn())
        ESGetBtnSystem::AddListener(*get, [window] {
            if (!window->IsDisposed()) OnNext(*window);
        });
}

KivTask<> UIGuildSystem::ShowWindowAsync(Ref<UIGuild> self, Entity*) {
    self->isShow = true;
    UIGuildViewComponent* view = View(*self);
    if (view == nullptr) co_return;
    // The first-equip panel starts hidden on each show; only ShowFistEquip turns it on.
    Show(view->EG_FirstEquip(), false);
    if (ESTapProgress* bar = view->ESTapProgress()) co_await ESTapProgressSystem::ShowWindowAsync(*bar);
}

KivTask<> UIGuildSystem::Load(Ref<UIGuild> self, const DocGuide* guide, bool showNext) {
    // Stored before the wait, because the check after it compares this field with the parameter to
    // learn whether another line has taken over.
    self->guild = guide;
    ShowNext(*self, false);
    std::string text;
    if (guide != nullptr) text = L10NHelper::GetValueParam(guide->Desc, {});
    KivTask<> typing = SetText(self, std::move(text));
    co_await std::move(typing);
    // The wait also ends early when a newer SetText cancels it. If line B is loaded while A is
    // typing, A resumes here, finds B stored and leaves Next alone.
    if (self->IsDisposed() || self->guild != guide) co_return;
    ShowNext(*self, showNext);
}

size_t UIGuildSystem::Utf16Length(const std::string& text) {
    size_t units = 0;
    for (unsigned char c : text) {
        // Two bytes C3 A9 count as one unit: C3 adds 1 and A9 is skipped. Four bytes F0 9F 98 80
        // count as two, all from the first byte.
        if ((c & 0xC0) == 0x80) continue; // a continuation byte
        units += c >= 0xF0 ? 2 : 1;       // four-byte sequences lie beyond the 16-bit plane
    }
    return units;
}

float UIGuildSystem::TypingSeconds(const std::string& text) {
    // 100 units take 1.6 s. The floor holds up to 31 units (0.496 s), so an empty text also takes
    // half a second.
    return std::max(static_cast<float>(Utf16Length(text)) * 0.016f, 0.5f);
}

KivTask<> UIGuildSystem::SetText(Ref<UIGuild> self, std::string text) {
    UIGuildViewComponent* view = View(*self);
    Platform::TextLabel* label = view != nullptr ? view->E_DescText() : nullptr;
    // Cancelled before the label check, so the earlier wait ends even when there is no label to
    // type into.
    if (self->typing) self->typing->Cancel();
    if (label == nullptr) co_return;
    // A tween left from the previous text would go on writing into the same label.
    Platform::Tweens::KillAll(label);
    label->SetText("");
    label->richText = true;
    const float seconds = TypingSeconds(text);
    // Runs on unscaled time, like the timer awaited below, so typing and wait stay in step when
    // the game's time scale changes.
    Platform::Tweens::DoText(label, text, seconds).SetEase(Platform::Ease::Linear).SetUpdate(true);
    auto token = std::make_unique<KivCancellationToken>();
    // Taken before the move empties the local pointer; the token itself stays at the same address,
    // now owned by the window.
    KivCancellationTokenRef wait(*token);
    self->typing = std::move(token);
    TimeScaleComponent* time = TimeScaleComponent::Instance;
    // Without the timer there is no wait, and Load goes on to Next at once.
    if (time == nullptr || !time->UnscaleTimerComponent) co_return;
    co_await ScaleTimerComponentSystem::WaitAsync(time->UnscaleTimerComponent, static_cast<int64_t>(std::lround(seconds * 1000)), wait);
}

KivTask<> UIGuildSystem::Refresh(Ref<UIGuild> self) {
    // Fetches the text again from the stored row and types it from the start; Next is not touched
    // here.
    if (!self->isShow || self->guild == nullptr) co_return;
    std::string text = L10NHelper::GetValueParam(self->guild->Desc, {});
    KivTask<> typing = SetText(self, std::move(text));
    co_await std::move(typing);
}

void UIGuildSystem::SetUIPosition(UIGuild& self, int32_t posY, int32_t left) {
    UIGuildViewComponent* view = View(self);
    Platform::Node* root = view != nullptr ? view->uiTransform.Get() : nullptr;
    Platform::Node* node = root != nullptr ? root->Find("Panel") : nullptr;
    Platform::RectTransform* panel = node != nullptr ? node->GetComponent<Platform::RectTransform>() : nullptr;
    if (panel == nullptr) return;
    const Platform::Vec2 anchored = panel->anchoredPosition;
    const float dy = std::fabs(static_cast<float>(posY) - anchored.y);
    const float dx = std::fabs(static_cast<float>(left) - panel->OffsetMin().x);
    // With dy 300 and dx 100 the vertical move takes 0.75 s and the horizontal 0.25 s. When the
    // panel is already in place the division is skipped, giving 0 and 1.
    const float yTime = dx + dy > 0 ? dy / (dx + dy) : 0;
    const float xTime = 1 - yTime;
    Platform::Tweens::KillAll(node);
    self.tween.Kill();
    Ref<UIGuild> window(self);
    Platform::Handle<Platform::RectTransform> rect(panel);
    // Reads x afresh at each step and writes it back, so this tween changes only the height.
    Platform::Tweens::To<float>([rect] { return rect ? static_cast<Platform::Vec2>(rect->anchoredPosition).y : 0.f; },
                                [rect](float y) {
                                    if (rect) rect->anchoredPosition = Platform::Vec2{static_cast<Platform::Vec2>(rect->anchoredPosition).x, y};
                                },
                                static_cast<float>(posY), yTime)
        .SetEase(Platform::Ease::OutQuad)
        .SetLink(node)
        .OnComplete([window, rect, left, xTime] {
            // The horizontal move starts only once the vertical one completes, so the bottom
            // offset it captures is the settled one. Window and panel are checked again because
            // either may have gone in the meantime.
            if (window->IsDisposed() || !rect) return;
            window->tween = Platform::Tweens::To<float>([rect] { return rect ? rect->OffsetMin().x : 0.f; },
                                                        [rect, y = rect->OffsetMin().y](float x) {
                                                            if (rect) rect->SetOffsetMin(Platform::Vec2{x, y});
                                                        },
                                                        static_cast<float>(left), xTime)
                                .SetEase(Platform::Ease::OutQuad)
                                .SetLink(&rect->GetNode());
        });
}

bool UIGuildSystem::IsFirst(const UIGuild& self) {
    return self.guild != nullptr && self.guild->Id == ItemHelper::LoadedTables().TbGuideConfig.GuideFirstId;
}

// Only the first line is held back: its click opens the panel and the window stays up until Get
// calls OnNext. Other lines leave the click sound to OnNext, so it plays once.
void UIGuildSystem::OnClick(UIGuild& self) {
    if (!IsFirst(self)) {
        OnNext(self);
        return;
    }
    UIClickFeedback::ButtonSound();
    ShowFistEquip(Ref<UIGuild>(self)).Coroutine();
}

KivTask<> UIGuildSystem::ShowFistEquip(Ref<UIGuild> self) {
    UIGuildViewComponent* view = View(*self);
    if (view == nullptr) co_return;
    // Hidden before the panel appears, so Get is not seen during the half second before it is
    // turned on.
    if (ESGetBtn* get = view->ESGetBtn()) ESGetBtnSystem::SetActive(*get, false);
    Show(view->EG_FirstEquip(), true);
    co_await UIUtil::WaitUnscaled(500);
    if (self->IsDisposed()) co_return;
    // The view is looked up again after the wait instead of reusing the pointer from before it.
    if (ESGetBtn* get = View(*self) != nullptr ? View(*self)->ESGetBtn() : nullptr) ESGetBtnSystem::SetActive(*get, true);
}

void UIGuildSystem::OnNext(UIGuild& self) {
    UIClickFeedback::ButtonSound();
    // Hides before advancing; the other way round, this call would hide a dialog that GuildNext
    // had just opened for the next line.
    HideOwnWindow(self);
    if (GuideComponent* guide = GuideComponentSystem::Of(self)) GuideComponentSystem::GuildNext(*guide);
}

void UIGuildSystem::OnBox(UIGuild& self) {
    UIClickFeedback::ButtonSound();
    UIGuildViewComponent* view = View(self);
    // Only the animation changes here. Get appears on ShowFistEquip's timer, whether or not the
    // box was opened.
    if (Platform::UIAnimator* animator = view != nullptr ? view->EG_FirstEquipAnimator() : nullptr) animator->SetBool("Open", true);
}

void UIGuildSystem::OnTap(UIGuild& self) {
    // World taps arrive whatever the dialog is doing, so those made while it is hidden, has no
    // line or shows another line are dropped.
    if (!self.isShow || self.guild == nullptr || (self.guild->Id != 8 && self.guild->Id != 9)) return;
    UIGuildViewComponent* view = View(self);
    if (ESTapProgress* bar = view != nullptr ? view->ESTapProgress() : nullptr) ESTapProgressSystem::OnTap(*bar);
}

KivTask<> IdleOnTapEventUIGuildRefresh::Run(EntityScene& scene, IdleOnTapEvent) {
    UIComponent* windows = UIClickFeedback::WindowManager(scene);
    if (UIGuild* window = windows != nullptr ? UIComponentSystem::GetWindow<UIGuild>(*windows) : nullptr) UIGuildSystem::OnTap(*window);
    co_return;
}

} // namespace Quarvel
