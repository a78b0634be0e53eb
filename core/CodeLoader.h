#pragma once
// Hands every class of the game to the event system and starts the start-up chain.
#include "core/KivTask.h"
#include "core/Singleton.h"
#include "core/TypeRegistry.h"

#include <vector>

namespace Quarvel {

class CodeLoader final : public Singleton<CodeLoader> {
public:
    using Registration = void (*)(TypeRegistry&);

    // The registration functions of the folders above core, in subsystem order. The game sets
    // them before it boots; core's own come first without being listed.
    static void SetRegistrations(std::vector<Registration> registrations);
    static const std::vector<Registration>& Registrations();

    // The registry of core's classes followed by those of `registrations`, in order. A class
    // listed twice is a start-up error (debug builds) and keeps its first listing otherwise.
    static TypeRegistry GetAssemblyTypes(const std::vector<Registration>& registrations);

    // Called once by the entry object right after registering the loader: the event system's
    // tables, then the start task, fire-and-forget.
    void Start();
    // Registers the root singleton (the root scene), then publishes CodeLoadCompleteEvent and
    // waits for its handler, which runs the rest of the chain.
    KivTask<> StartAsync();
};

} // namespace Quarvel
