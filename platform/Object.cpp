#include "platform/Object.h"

#include <unordered_map>

namespace Platform {

namespace {
int64_t NextInstanceId() {
    static int64_t next = 0;
    return ++next;
}

std::unordered_map<int64_t, Object*>& Instances() {
    static std::unordered_map<int64_t, Object*> instances;
    return instances;
}
} // namespace

Object::Object() : instanceId_(NextInstanceId()), life_(std::make_shared<detail::Life>()) { Instances().emplace(instanceId_, this); }

Object::~Object() {
    life_->alive = false;
    Instances().erase(instanceId_);
}

Object* Object::FindInstance(int64_t instanceId) {
    auto& instances = Instances();
    auto it = instances.find(instanceId);
    return it != instances.end() && it->second->IsAlive() ? it->second : nullptr;
}

} // namespace Platform
