/*
 * Rolls three reels to given or drawn symbols and lights boxes where they match. A roll takes a
 * new number and starts the reels with separate durations; their stops come back through
 * OnReelStop, which drops those of an earlier roll and counts the rest. The third stop ends the
 * roll and hands the results to the caller, who may then use SpinToThreeSame to turn a pair into
 * three of a kind.
 */
#include "guides/view/SlotMachine.h"

#include "core/LogPrinter.h"
#include "core/RandomGenerator.h"
#include "tables/TableConfigComponent.h"
#include "tables/Tables.h"
#include "ui/UIUtil.h"
#include "ui/media/AudioPlayerViewComponent.h"

#include <string>

namespace Quarvel {

namespace {

void StopLoopSound() {
    AudioPlayerViewComponent* player = AudioPlayerViewComponent::Instance;
    const TableConfigComponent* tables = TableConfigComponent::Instance;
    if (player == nullptr || tables == nullptr || tables->tables == nullptr) return;
    AudioPlayerViewComponentSystem::StopLoopSound(*player, tables->tables->TbAudioConfig.TigerMachineSound, false);
}

void SetShown(Platform::Node* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}

} // namespace

SlotReel* SlotMachine::Reel(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= reels.size()) return nullptr;
    return reels[static_cast<size_t>(index)].Get();
}

void SlotMachine::RollWithLuckyMatch(RollCallback callback, std::optional<TigerResult> results) {
    ResetBox();
    // The number must be new before a reel starts, because a reel that cannot scroll calls back
    // from inside StartSpinWithDuration. The count and the callback are set before the loop for
    // the same reason.
    const uint64_t roll = ++roll_;
    for (int k = 0; k < ReelCount; ++k)
        results_[static_cast<size_t>(k)] = results ? (*results)[static_cast<size_t>(k)] : TigerMachineHelper::GetUniformIndex();
    callback_ = std::move(callback);
    stopCount_ = 0;
    spinning_ = true;
    const float times[ReelCount] = {firstStopTime, secondStopTime, thirdStopTime};
    // The machine can be destroyed while a reel still turns, so the callbacks hold a handle and
    // test it.
    Platform::Handle<SlotMachine> self(this);
    for (int k = 0; k < ReelCount; ++k) {
        SlotReel* reel = Reel(k);
        if (reel == nullptr) {
            LogPrinter::Error("SlotMachine " + GetNode().Path() + ": no reel " + std::to_string(k));
            // A missing reel counts as stopped at once; otherwise the count would never reach
            // three and the caller would wait for good.
            OnReelStop(roll, k);
            continue;
        }
        reel->StartSpinWithDuration(results_[static_cast<size_t>(k)], times[k], spinSpeed, yOffset, offsetReturnDuration,
                                    [self, roll, k](int) {
                                        if (SlotMachine* machine = self.Get()) machine->OnReelStop(roll, k);
                                    });
    }
}

void SlotMachine::OnReelStop(uint64_t roll, int reel) {
    // A stop that belongs to an earlier roll must not count towards the current one.
    if (roll != roll_) return;
    if (++stopCount_ == ReelCount) {
        spinning_ = false;
        // The caller may start the next roll from here: keep this one's results.
        const TigerResult results = results_;
        // Moved out and cleared before the call, so that a new roll started inside it can store
        // its own callback without losing it here.
        RollCallback callback = std::move(callback_);
        callback_ = nullptr;
        if (callback) callback(results);
        // The callback has started another roll, so the boxes now belong to that one.
        if (roll != roll_) return;
    }
    // Chosen by the reel's position, not by the number of stops. With the default times of 2, 3
    // and 4 seconds the middle reel is the second to stop.
    if (reel == 1) {
        StopLoopSound();
        RefreshBox(results_, 2);
    } else if (reel == 2) {
        RefreshBox(results_, 3);
    }
}

void SlotMachine::ResetBox() {
    for (int k = 0; k < ReelCount; ++k)
        if (SlotReel* reel = Reel(k)) SetShown(reel->box.Get(), false);
    SetShown(box.Get(), false);
}

bool SlotMachine::Pays(int32_t index) {
    const DocTigerMachine* row = TigerMachineHelper::GetDocTigerMachine(index);
    return row != nullptr && row->RewardType != TigerRewardType::None;
}

void SlotMachine::ShowReelBox(int reel) {
    if (SlotReel* r = Reel(reel)) SetShown(r->box.Get(), true);
}

void SlotMachine::RefreshBox(const TigerResult& results, int count) {
    ResetBox();
    if (count == 2) {
        // Symbols 4, 4 light the first two boxes while the third reel still turns, but only if
        // symbol 4 has a reward.
        if (results[0] == results[1] && Pays(results[0])) {
            ShowReelBox(0);
            ShowReelBox(1);
        }
        return;
    }
    if (count != 3) return;
    const DuplicateResult check = TigerMachineHelper::CheckDuplicates(results);
    // Three of a kind lights the machine's own box whether or not the symbol pays; a pair needs a
    // paying symbol.
    if (check.DuplicateType == DuplicateType::AllSame) {
        SetShown(box.Get(), true);
    } else if (check.DuplicateType == DuplicateType::TwoSame && Pays(check.DuplicateNumber)) {
        ShowReelBox(check.index1);
        ShowReelBox(check.index2);
    }
}

KivTask<> SlotMachine::SpinToThreeSame(DuplicateResult result) { return SpinToThreeSameAsync(Platform::Handle<SlotMachine>(this), result); }

// Static with a handle in place of this, so that the coroutine can find out after its wait that
// the machine is gone.
KivTask<> SlotMachine::SpinToThreeSameAsync(Platform::Handle<SlotMachine> self, DuplicateResult result) {
    const DocTigerMachine* row = TigerMachineHelper::GetDocTigerMachine(result.DuplicateMulNumber);
    if (row == nullptr) {
        LogPrinter::Error("SlotMachine: no symbol row of Index " + std::to_string(result.DuplicateMulNumber) +
                          " to turn the pair into");
        co_return;
    }
    const int target = row->Index;
    for (int reel : {result.index1, result.index2})
        if (SlotReel* r = self->Reel(reel)) r->SpinToTarget(target, 0.5f);
    // The pair turns for 0.5 seconds and the return duration is added as a pause: with the default
    // 0.5 that makes 1000 ms.
    const auto settle = static_cast<int64_t>((self->offsetReturnDuration + 0.5f) * 1000);
    co_await UIUtil::WaitUnscaled(settle);
    if (!self) {
        LogPrinter::Error("SlotMachine: destroyed while its pair turned; three of a kind not shown");
        co_return;
    }
    self->ResetBox();
    SetShown(self->box.Get(), true);
    // The caller's await ends only after the lit box has been on show for 1.5 seconds.
    co_await UIUtil::WaitUnscaled(1500);
}

} // namespace Quarvel
