/*
 * Builds the chapter views, then enters the chapter map and ties its nodes to them. Load has to
 * come before Show, because SetChild and RefreshLine do nothing until it has set data. Show stores
 * the map object that SetChild searches and the scenery layer that MoveScenery shifts on each
 * Update. Hide lets go of the layer alone, which stops the shifting and leaves the chapters bound.
 */
#include "stages/view/ChapterComponentView.h"

#include "blocks/items/ItemHelper.h"
#include "core/EntitySceneHelper.h"
#include "platform/BoxCollider2D.h"
#include "stages/Chapter.h"
#include "stages/ChapterComponent.h"
#include "stages/MapHelper.h"
#include "stages/view/CameraHelper.h"
#include "stages/view/ChapterView.h"
#include "tables/Tables.h"

namespace Quarvel {

void ChapterComponentViewSystem::Load(ChapterComponentView& self) {
    auto* chapters = self.GetParent<ChapterComponent>();
    if (chapters == nullptr) return;
    self.data = Ref<ChapterComponent>(*chapters);
    for (auto& [id, chapter] : chapters->childDict) {
        // Chapters that already have a view are passed over, so a repeated Load adds only those
        // still lacking one.
        if (!chapter || chapter->GetComponent<ChapterView>() != nullptr) continue;
        ChapterViewSystem::Load(*chapter->AddComponent<ChapterView>());
    }
}

void ChapterComponentViewSystem::LoadOf(EntityScene& scene) {
    auto* chapters = scene.GetComponent<ChapterComponent>();
    // A second call for the same scene returns here and does not load again.
    if (chapters == nullptr || chapters->GetComponent<ChapterComponentView>() != nullptr) return;
    Load(*chapters->AddComponent<ChapterComponentView>());
}

KivTask<> ChapterComponentViewSystem::Show(Ref<ChapterComponentView> self) {
    Ref<EntityScene> scene(EntitySceneHelper::RequireDomainScene(*self, "ChapterComponentViewSystem.Show"));
    // Taken before the wait for the map, during which the view can go away. If the id differs
    // afterwards, nothing is bound and the camera is left alone.
    const int64_t viewId = self->InstanceId();
    KivTask<> entered = MapHelper::EnterMap(scene, ItemHelper::LoadedTables().TbStageConfig.ChapterMapId);
    co_await std::move(entered);
    if (self->InstanceId() != viewId) co_return;
    Platform::Node* object = MapViewSystem::GetCurrentObject(*scene);
    self->templateObjTransform = object;
    // Needs templateObjTransform set just above, since it looks for the chapters' parent node
    // there.
    SetChild(*self);
    Platform::Node* box = object == nullptr ? nullptr : object->Find(ChapterComponentView::BoxPath);
    // A map without the box node passes null, which puts the camera back to perspective with no
    // bounding shape.
    CameraHelper::SetBox(box == nullptr ? nullptr : box->GetComponent<Platform::BoxCollider2D>());
    Platform::Node* scenery = object == nullptr ? nullptr : object->Find(ChapterComponentView::SceneryPath);
    // The layer that shifts is the first child of the scenery node, not the node itself.
    self->map = scenery == nullptr ? nullptr : scenery->Child(0);
    // Places the layer now rather than at the next Update.
    MoveScenery(*self);
}

void ChapterComponentViewSystem::SetChild(ChapterComponentView& self) {
    if (!self.data) return;
    Platform::Node* object = self.templateObjTransform.Get();
    Platform::Node* parent = object == nullptr ? nullptr : object->Find(ChapterComponentView::ChaptersPath);
    for (auto& [id, chapter] : self.data->childDict)
        if (auto* view = chapter ? chapter->GetComponent<ChapterView>() : nullptr) ChapterViewSystem::Show(*view, parent);
    // Comes after the loop because a line runs to the previous chapter's button, so each chapter
    // goes through Show before any line is refreshed.
    RefreshLine(self);
}

void ChapterComponentViewSystem::RefreshLine(ChapterComponentView& self) {
    if (!self.data) return;
    for (auto& [id, chapter] : self.data->childDict)
        if (auto* view = chapter ? chapter->GetComponent<ChapterView>() : nullptr) ChapterViewSystem::RefreshLine(*view);
}

void ChapterComponentViewSystem::MoveScenery(ChapterComponentView& self) {
    Platform::Node* layer = self.map.Get();
    if (layer == nullptr) return;
    EntityScene* scene = EntitySceneHelper::DomainScene(self);
    Map* current = scene == nullptr ? nullptr : MapHelper::GetCurrent(*scene);
    if (current == nullptr) return;
    const Vector3& first = current->DocData().CameraFirstPos;
    const Platform::Vec3 rig = CameraHelper::GetPos();
    // The offset is zero with the rig at CameraFirstPos. With first.x at 3 and the rig at 9, the
    // layer's x becomes (9 - 3) / 3 = 2; z stays 0.
    layer->SetLocalPosition(Platform::Vec3{(rig.x - first.x) / ChapterComponentView::DepthDivisor,
                                           (rig.y - first.y) / ChapterComponentView::DepthDivisor, 0});
}

void ChapterComponentViewSystem::ChapterComponentViewDestroySystem::Destroy(ChapterComponentView& self) {
    // Only the references are dropped; the map's nodes are not touched.
    self.templateObjTransform.Reset();
    self.map.Reset();
    self.data = nullptr;
}

} // namespace Quarvel
