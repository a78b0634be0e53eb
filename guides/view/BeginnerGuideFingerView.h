#pragma once
// The guides' pointing finger. Stand-in until the guides are built: it loads no object, so it
// shows and animates nothing.
#include "core/Entity.h"
#include "core/KivTask.h"
#include "core/Ref.h"

namespace Platform {
class Node;
}

namespace Quarvel {

class BeginnerGuideFingerView final : public Entity {
    KIV_ENTITY(BeginnerGuideFingerView)

public:
    Platform::Node* follow = nullptr;
};

class BeginnerGuideFingerViewSystem {
public:
    static KivTask<> Load(Ref<BeginnerGuideFingerView> self, Platform::Node* parent, Platform::Node* follow);
    static void SetPos(BeginnerGuideFingerView& self, Platform::Node* target);
    static void SetFollow(BeginnerGuideFingerView& self, Platform::Node* target);
    static void PlayAnim(BeginnerGuideFingerView& self);
};

} // namespace Quarvel
