#pragma once
// Applies unlock rules to an owner's unlock flag. The rules return a result and publish nothing;
// the owner tells the rest of the game.
#include "blocks/unlocks/UnlockCondition.h"
#include "blocks/unlocks/WrapUnlockComponent.h"

namespace Quarvel {

struct DocUnlock;

class UnlockHelper {
public:
    static UnlockCondition New(const DocUnlock& row);

    // For a fresh owner: the flag becomes the rule's AutoUnlock, which is returned.
    static bool CheckAutoUnlock(WrapUnlockComponent& self, const UnlockCondition& condition);
    // The flag becomes the rule's IsFree.
    static void CheckFree(WrapUnlockComponent& self, const UnlockCondition& condition);
    // An advert rule while adverts are enabled.
    static bool GetAdValue(const UnlockCondition& condition);
    // Whether the price can be paid now, in the component's scene.
    static bool CheckCurrency(WrapUnlockComponent& self, const UnlockCondition& condition);

    // Not unlocked yet, and free, offered for an advert, or affordable.
    static bool CanUnlock(WrapUnlockComponent& self, const UnlockCondition& condition);
    // Unlocks when CanUnlock allows: a free rule, or an advert rule after the advert (`onAd`),
    // without payment; otherwise against the price. False, with nothing changed, when not
    // unlockable or the payment fails.
    static bool Unlock(WrapUnlockComponent& self, const UnlockCondition& condition, bool onAd);
    // The owner decides: false when already unlocked, else unlocks.
    static bool DoUnlock(WrapUnlockComponent& self);
};

} // namespace Quarvel
