#pragma once
// The events of the start-up chain and of the scene change. Each is published on the scene named
// beside it and, apart from SceneChangeStart, has exactly one handler (core/StartupHandlers.h).

namespace Quarvel {

// On the root scene, awaited by the code loader's start task.
struct CodeLoadCompleteEvent {};
// On the root scene, awaited once its process-wide components exist.
struct AfterCreateRootScene {};
// On the new client scene, fire-and-forget.
struct AfterCreateClientScene {};
// On the new current scene, fire-and-forget.
struct AfterCreateCurrentScene {};
// On the client scene when a scene change begins; nothing listens.
struct SceneChangeStart {};
// On the client scene once the current scene is set, fire-and-forget.
struct SceneChangeFinish {};

} // namespace Quarvel
