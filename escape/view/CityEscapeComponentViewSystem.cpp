/*
 * Attaches the chase's views to its model and binds the entry on the chapter map. LoadOf puts one
 * entry view on the chase component and Load gives each level its scene view; both add only what
 * is missing, so they can be repeated. Show later finds the map's nodes once and starts LoadBtn,
 * and from then on a visit comes down to Refresh.
 */
#include "escape/view/CityEscapeComponentView.h"

#include "core/EntityScene.h"
#include "core/LogPrinter.h"
#include "escape/CityEscape.h"
#include "escape/CityEscapeComponent.h"
#include "escape/CityEscapeHelper.h"
#include "escape/view/CityEscapeView.h"
#include "escape/view/ESEscapeBtn.h"
#include "platform/Canvas.h"
#include "ui/window/WrapCanvas.h"

namespace Quarvel {

void CityEscapeComponentViewSystem::LoadOf(EntityScene& currentScene) {
    CityEscapeComponent* chase = CityEscapeHelper::GetComponent(currentScene);
    if (chase == nullptr) return;
    auto* view = chase->GetComponent<CityEscapeComponentView>();
    if (view == nullptr) view = chase->AddComponent<CityEscapeComponentView>();
    Load(*view);
}

void CityEscapeComponentViewSystem::Load(CityEscapeComponentView& self) {
    // The view works through its parent, so it does nothing unless it sits on a chase component.
    auto* chase = dynamic_cast<CityEscapeComponent*>(self.Parent());
    if (chase == nullptr) return;
    for (const auto& [id, level] : chase->childDict)
        if (level && level->GetComponent<CityEscapeView>() == nullptr) level->AddComponent<CityEscapeView>();
}

KivTask<> CityEscapeComponentViewSystem::Show(Ref<CityEscapeComponentView> self, Platform::Node* chapterMap) {
    if (!self->isLoad && chapterMap != nullptr) {
        // Set before the lookups, so binding is attempted once, whatever the map turns out to
        // contain.
        self->isLoad = true;
        self->templateObjTransform = chapterMap->Find("逃脱/Escape");
        self->canvas = self->templateObjTransform ? self->templateObjTransform->Find("3DCanvas") : nullptr;
        Platform::Canvas* canvas = self->canvas ? self->canvas->GetComponent<Platform::Canvas>() : nullptr;
        if (canvas != nullptr) self->wrapCanvas = Ref<WrapCanvas>(*self->AddChild<WrapCanvas>(canvas));
        // Started without waiting for it; Refresh below therefore has to cope with a button that
        // is not there yet.
        LoadBtn(self).Coroutine();
    }
    Refresh(*self);
    co_return;
}

KivTask<> CityEscapeComponentViewSystem::LoadBtn(Ref<CityEscapeComponentView> self) {
    // Without a wrapped canvas the search falls back to the plain canvas node, and a missing node
    // ends in the logged error.
    Platform::Node* root = self->wrapCanvas ? self->wrapCanvas->transform.Get() : self->canvas.Get();
    Platform::Node* node = root == nullptr ? nullptr : root->Find("ES_EscapeBtn");
    if (node == nullptr) {
        LogPrinter::Error("the chapter map's chase entry has no ES_EscapeBtn under its 3DCanvas");
        co_return;
    }
    ESEscapeBtn* button = self->AddChild<ESEscapeBtn>();
    // The view component receives the scene node before events are registered and the button is
    // shown.
    button->AddComponent<ESEscapeBtnViewComponent>(node);
    self->esEscapeBtn = Ref<ESEscapeBtn>(*button);
    ESEscapeBtnSystem::RegisterUIEvent(*button);
    auto* chase = dynamic_cast<CityEscapeComponent*>(self->Parent());
    KivTask<> shown = ESEscapeBtnSystem::ShowWindowAsync(*button, chase);
    co_await std::move(shown);
}

void CityEscapeComponentViewSystem::Refresh(CityEscapeComponentView& self) {
    // The button may be unbound or already disposed, and in both cases there is nothing to
    // refresh.
    if (self.esEscapeBtn && !self.esEscapeBtn->IsDisposed()) ESEscapeBtnSystem::Refresh(*self.esEscapeBtn);
}

void CityEscapeComponentViewSystem::CityEscapeComponentViewDestroySystem::Destroy(CityEscapeComponentView& self) {
    self.wrapCanvas = {};
    self.esEscapeBtn = {};
    self.templateObjTransform = {};
    self.canvas = {};
}

} // namespace Quarvel
