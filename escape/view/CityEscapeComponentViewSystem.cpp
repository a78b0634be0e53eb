#include "escape/view/CityEscapeComponentView.h"

#include "core/EntityScene.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeHelper.h"
#include "escape/view/CityEscapeView.h"

namespace Quarvel {

void CityEscapeComponentViewSystem::LoadOf(EntityScene& currentScene) {
    CityEscapeComponent* chase = CityEscapeHelper::GetComponent(currentScene);
    if (chase == nullptr) return;
    auto* view = chase->GetComponent<CityEscapeComponentView>();
    if (view == nullptr) view = chase->AddComponent<CityEscapeComponentView>();
    Load(*view);
}

void CityEscapeComponentViewSystem::Load(CityEscapeComponentView& self) {
    auto* chase = dynamic_cast<CityEscapeComponent*>(self.Parent());
    if (chase == nullptr) return;
    for (const auto& [id, level] : chase->childDict)
        if (level && level->GetComponent<CityEscapeView>() == nullptr) level->AddComponent<CityEscapeView>();
}

KivTask<> CityEscapeComponentViewSystem::Show(Ref<CityEscapeComponentView> self, Platform::Node* chapterMap) {
    if (!self->isLoad && chapterMap != nullptr) {
        self->isLoad = true;
        self->templateObjTransform = chapterMap->Find("逃脱/Escape");
        self->canvas = self->templateObjTransform ? self->templateObjTransform->Find("3DCanvas") : nullptr;
    }
    Refresh(*self);
    co_return;
}

// The entry button comes with its own window work; until then the entry has nothing to refresh.
void CityEscapeComponentViewSystem::Refresh(CityEscapeComponentView&) {}

} // namespace Quarvel
