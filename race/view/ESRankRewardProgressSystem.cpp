/*
 * Plays the bar's change as a pair of tweens: one image leads to the new fill and a second trails
 * it, with the pair chosen by whether the rank rose or fell. After a wait the widget is checked
 * again before its images are touched. SetDoFillAmount is the short form, which takes no account
 * of rank.
 */
#include "race/view/ESRankRewardProgress.h"

#include "platform/Node.h"
#include "platform/Tweens.h"
#include "ui/RichTextHelper.h"
#include "ui/UIUtil.h"

namespace Quarvel {

namespace {

void SetShown(Platform::Image* image, bool shown) {
    if (image != nullptr) image->GetNode().SetActive(shown);
}

void Fill(Platform::Image* image, float value) {
    if (image != nullptr) image->SetFillAmount(value);
}

} // namespace

KivTask<> ESRankRewardProgressSystem::SetFillAmount(Ref<ESRankRewardProgress> self, Ref<Rank> player, bool first) {
    ESRankRewardProgressViewComponent* view = View(*self);
    if (view == nullptr || !player) co_return;
    if (auto* count = view->E_TextText()) count->SetText("x " + std::to_string(RankSystem::RewardCount(*player)));
    const int32_t need = RankSystem::GetCurNeedRank(*player);
    // With no place to reach (a need of 0 or less) the whole widget hides and nothing is played.
    ESWidgetHelper::SetRootActive(view, need > 0);
    if (need <= 0) co_return;
    RichTextHelper::SetTextByKey(view->E_ProgressDescText(), {need});
    const float fill = RankSystem::GetProgress(*player);
    const float start = first ? RankSystem::GetOldProgress(*player) : 0;
    // A smaller number is the better place: 3 to 5 fell, 5 to 3 rose.
    const bool fell = player->oldRank < player->rank;
    const bool rose = player->rank < player->oldRank;
    SetShown(view->E_ProgressRedImage(), fell);
    SetShown(view->E_ProgressBaiImage(), rose);
    Fill(view->E_ProgressBaiImage(), start);
    Fill(view->E_ProgressImage(), start);
    Fill(view->E_ProgressRedImage(), start);
    co_await UIUtil::WaitUnscaled(ESRankRewardProgress::StartDelayMs);
    if (self->IsDisposed()) co_return;
    // On a rise E_ProgressBai runs ahead and the main bar catches up; on a fall the main bar drops
    // first and the red one follows. An unchanged rank has no pair and ends here.
    Platform::Image* lead = rose ? view->E_ProgressBaiImage() : fell ? view->E_ProgressImage() : nullptr;
    Platform::Image* trail = rose ? view->E_ProgressImage() : fell ? view->E_ProgressRedImage() : nullptr;
    if (lead == nullptr || trail == nullptr) co_return;
    Platform::Tweens::DoFillAmount(lead, fill, 0.4f).SetEase(Platform::Ease::OutQuad).SetLink(lead);
    co_await UIUtil::WaitUnscaled(300);
    if (self->IsDisposed()) co_return;
    // The lead takes 0.4 s, so the trail starts 0.1 s before it lands. The last wait matches the
    // trail's 0.8 s, so the caller resumes as the bar settles.
    Platform::Tweens::DoFillAmount(trail, fill, 0.8f).SetEase(Platform::Ease::Linear).SetLink(trail);
    co_await UIUtil::WaitUnscaled(800);
}

void ESRankRewardProgressSystem::SetDoFillAmount(ESRankRewardProgress& self, float endValue) {
    ESRankRewardProgressViewComponent* view = View(self);
    if (view == nullptr) return;
    Platform::Image* lead = view->E_ProgressBaiImage();
    Platform::Image* bar = view->E_ProgressImage();
    if (lead != nullptr) {
        // Ends tweens still running on the image, such as those of SetFillAmount, which would
        // otherwise write the same fill.
        Platform::Tweens::KillAll(lead);
        Platform::Tweens::DoFillAmount(lead, endValue, 0.5f).SetLink(lead);
    }
    if (bar != nullptr) {
        Platform::Tweens::KillAll(bar);
        Platform::Tweens::DoFillAmount(bar, endValue, 0.5f).SetDelay(0.2f).SetLink(bar);
    }
}

void ESRankRewardProgressSystem::AddListener(ESRankRewardProgress& self, ESWidgetHelper::Callback action) {
    if (ESRankRewardProgressViewComponent* view = View(self)) ESWidgetHelper::ReplaceListener(view->E_ChestBtnButton(), std::move(action));
}

} // namespace Quarvel
