#include "platform/Object.h"

namespace Platform {

namespace {
int64_t NextInstanceId() {
    static int64_t next = 0;
    return ++next;
}
} // namespace

Object::Object() : instanceId_(NextInstanceId()), life_(std::make_shared<detail::Life>()) {}

Object::~Object() { life_->alive = false; }

} // namespace Platform
