#pragma once
namespace Quarvel {
class TypeRegistry;
// The race result and the leaderboard windows with their widgets and opening handlers.
void RegisterResultWindows(TypeRegistry& r);
} // namespace Quarvel
