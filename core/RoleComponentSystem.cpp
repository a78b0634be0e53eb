/*
 * Stamps a role with the client clock in whole seconds.
 */
#include "core/RoleComponent.h"

#include "core/TimeInfo.h"

namespace Quarvel {

void RoleComponentSystem::RefreshLastLoginTime(RoleComponent& self) { self.lastLoginTime = TimeHelper::ClientNowSeconds(); }

} // namespace Quarvel
