#pragma once
// A progress image that fills level by level: each level it still has to pass fills to the end
// and starts again from empty, then it fills to the progress of the target level. Nothing in the
// game creates one yet.
#include "core/Entity.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/Tween.h"

#include <memory>

namespace Quarvel {

class WidgetLevelUpProgressImage final : public Entity, public IAwake<Platform::Image*, int, float>, public IDestroy {
    KIV_ENTITY(WidgetLevelUpProgressImage)

public:
    Platform::Handle<Platform::Image> image;
    int currentLevel = 0;
    int targetLevel = 0;
    float progress = 0;
    float duration = 0.45f;
    std::unique_ptr<KivCancellationToken> cancellationToken;
    Platform::Tween fillTween;
};

class WidgetLevelUpProgressImageSystem {
public:
    // One fill to `progress` over the duration on real time; false when a newer fill cut it short.
    static KivTask<bool> DoRefresh(Ref<WidgetLevelUpProgressImage> self, float progress);
    // Fills through the levels up to the target, then to the progress. A newer refresh takes
    // over: the older one leaves its loop.
    static KivTask<> RefreshProgress(Ref<WidgetLevelUpProgressImage> self, int targetLevel, float progress);

    class WidgetLevelUpProgressImageAwakeSystem final : public AwakeSystem<WidgetLevelUpProgressImage, Platform::Image*, int, float> {
    protected:
        void Awake(WidgetLevelUpProgressImage& self, Platform::Image* image, int currentLevel, float progress) override;
    };
    class WidgetLevelUpProgressImageDestroySystem final : public DestroySystem<WidgetLevelUpProgressImage> {
    protected:
        void Destroy(WidgetLevelUpProgressImage& self) override;
    };
};

} // namespace Quarvel
