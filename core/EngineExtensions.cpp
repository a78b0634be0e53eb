/*
 * Helpers for nodes and components that test for missing objects before touching them, so callers
 * can pass pointers whose object may already be destroyed. They keep no state of their own;
 * changes go straight to the node or, for destruction, through the platform host.
 */
#include "core/EngineExtensions.h"

#include "platform/Host.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Quarvel {

using Platform::Node;

void BehaviourExtension::SetActive(Platform::Component* component, bool active) {
    if (IsMissing(component)) return;
    SetActiveEx(component->NodePtr(), active);
}

void BehaviourExtension::SetActiveEx(Node* node, bool active) {
    // An unchanged flag returns early, so SetActive isn't called again for nothing.
    if (IsMissing(node) || node->ActiveSelf() == active) return;
    node->SetActive(active);
}

Node* SceneObjectExtension::FindWithName(std::span<Node* const> nodes, std::string_view s) {
    for (Node* node : nodes)
        if (!IsMissing(node) && node->Name() == s) return node;
    return nullptr;
}

void RectTransformExtension::Stretch(Platform::RectTransform* rectTransform) {
    if (IsMissing(rectTransform)) return;
    rectTransform->SetAnchors({0, 0}, {1, 1});
    rectTransform->SetOffsetMin({0, 0});
    rectTransform->SetOffsetMax({0, 0});
}

int TransformSort::Compare(const Node* lhs, const Node* rhs) {
    const bool lhsMissing = IsMissing(lhs);
    const bool rhsMissing = IsMissing(rhs);
    // Two missing nodes must compare equal; were each placed before the other, the sort's ordering
    // would be broken.
    if (lhs == rhs || (lhsMissing && rhsMissing)) return 0;
    if (lhsMissing) return -1;
    if (rhsMissing) return 1;
    const int a = lhs->GetSiblingIndex();
    const int b = rhs->GetSiblingIndex();
    return a < b ? -1 : (a > b ? 1 : 0);
}

void TransformExtension::ResetLocal(Node* transform) {
    if (IsMissing(transform)) return;
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalRotation(Platform::Quat::Identity());
}

void TransformExtension::Follow(Node* transform, Node* target, float speed, float deltaTime) {
    if (IsMissing(transform) || IsMissing(target)) return;
    const Platform::Vec3 from = transform->Position();
    const Platform::Vec3 to = target->Position();
    const Platform::Vec3 d = to - from;
    if (Platform::Vec3::Dot(d, d) < 1e-10f) return;
    transform->SetPosition(Platform::Vec3::Lerp(from, to, Platform::Clamp01(speed * deltaTime)));
}

Node* TransformExtension::Clear(Node* transform) {
    if (IsMissing(transform)) return transform;
    Platform::Host* host = Platform::Host::Instance();
    for (Node* child : transform->Children()) {
        // Tested inside the loop, so a node without children needs no host.
        if (host == nullptr) throw std::logic_error("TransformExtension::Clear: no host to destroy the children");
        host->Destroy(child);
    }
    return transform;
}

void TransformExtension::SortBySiblingIndex(std::span<Node*> nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), TransformSort());
}

bool Vector3Extension::IsNan(Platform::Vec3 vector) {
    return std::isnan(vector.x) || std::isnan(vector.y) || std::isnan(vector.z);
}

} // namespace Quarvel
