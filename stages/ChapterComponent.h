#pragma once
// The chapters of the current scene. Stand-in until the map and chapters are built: the chapter
// gate is a plain flag (closed at first) and the venue-card timer does not exist.
#include "core/Entity.h"
#include "core/PackHelper.h"

#include <cstdint>

namespace Quarvel {

class ChapterComponent final : public Entity {
    KIV_ENTITY(ChapterComponent)

public:
    int32_t currentChapterId = 0;
    bool isActive = false; // the chapter gate; not saved in this form

    KIV_SAVED(9057, &ChapterComponent::componentsDB, &ChapterComponent::currentChapterId,
              &ChapterComponent::childrenDB, &ChapterComponent::Id)
};

class ChapterComponentSystem {
public:
    static bool IsActive(const ChapterComponent& self) { return self.isActive; }
    // Opens the chapter gate (the race's feature row) when the level reaches the row's first
    // parameter; true only for the call that opened it, which publishes ActiveChapterComponentEvent.
    static bool Activate(ChapterComponent& self, int32_t equipLevel);
    // Stand-in: the venue-card timer comes with the chapters; logs and adds nothing (false).
    static bool StartAction(ChapterComponent& self, int64_t milliseconds);
    // Stand-in: no chapter has a cool-down yet.
    static void ContinueCoolDownTimer(ChapterComponent& self);
};

class ChapterHelper {
public:
    // The ChapterComponent of the entity's current scene, or null.
    static ChapterComponent* GetChapterComponent(const Entity& anyEntity);
};

} // namespace Quarvel
