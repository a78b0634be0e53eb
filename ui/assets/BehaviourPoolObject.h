#pragma once
// The mark on every pooled instance: the key it was fetched by and whether it lies in its pool.
#include "platform/Component.h"

#include <string>

namespace Platform {
class Node;
}

namespace Quarvel {

class BehaviourPoolObject final : public Platform::Behaviour {
public:
    std::string Key;
    bool IsPooled = false;
    Platform::Node* Trans = nullptr;

    void OnAttached() override { Trans = NodePtr(); }
};

} // namespace Quarvel
