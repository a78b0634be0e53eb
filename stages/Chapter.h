#pragma once
// One chapter of the chapter map; its stages are its StageComponent.
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Systems.h"

#include <cstdint>

namespace Quarvel {

struct DocChapter;
class ChapterComponent;
class Stage;
class StageComponent;

class Chapter final : public Entity, public IAwake<int32_t>, public ISerializeToEntity {
    KIV_ENTITY(Chapter)

public:
    int32_t configId = 0;

    // Its TbChapter row; throws the table's not-found error for an id without one.
    const DocChapter& DocData() const;

    KIV_SAVED(9058, &Chapter::componentsDB, &Chapter::configId, &Chapter::childrenDB, &Chapter::Id)
};

class ChapterSystem {
public:
    static StageComponent* GetStageComponent(const Chapter& self);
    static Stage* GetCurrent(const Chapter& self);
    // The chapter its row's PreId names, or null.
    static Chapter* GetPre(const Chapter& self);
    // Open: no previous chapter, or the previous chapter's first Novice stage is all complete. A
    // previous chapter without a Novice stage counts as open (the data check rejects it).
    static bool IsPreComplete(const Chapter& self);
    static bool IsAllNoviceComplete(const Chapter& self);
    static bool IsAllComplete(const Chapter& self);
    static void ContinueCoolDownTimer(Chapter& self);
    static void FinishCoolDownTimer(Chapter& self);
    static ChapterComponent* GetChapterComponent(const Chapter& self);

    class ChapterAwakeSystem final : public AwakeSystem<Chapter, int32_t> {
    protected:
        void Awake(Chapter& self, int32_t configId) override;
    };
};

} // namespace Quarvel
