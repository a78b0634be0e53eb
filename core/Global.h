#pragma once
// The engine-side entry of the game: the launcher that loads the scene "Game", and the entry
// object `Global` at "/Global" in that scene, which registers the process-wide singletons on wake
// (the code loader last, which starts the game: core/CodeLoader.h) and forwards the frame,
// late-frame and quit callbacks to `Game`.
#include "platform/Component.h"
#include "platform/Host.h"
#include "platform/Node.h"

#include <string>

namespace Platform {
class Camera;
class PointerRouter;
} // namespace Platform

namespace Quarvel {

// An engine behaviour of which the first woken instance is the one: later ones do nothing.
template <class T>
class BehaviourSingleton : public Platform::Behaviour {
public:
    static T* Instance() { return _instance; }
    Platform::Node* SelfTransform = nullptr;

    void Awake() override {
        if (_instance != nullptr) return;
        // Survive the loading of other engine scenes.
        if (auto* host = Platform::Host::Instance()) host->DontDestroyOnLoad(GetNode().Root());
        _instance = static_cast<T*>(this);
        SelfTransform = &GetNode();
        OnAwake();
    }

    void OnDestroy() override {
        if (_instance == static_cast<T*>(this)) _instance = nullptr;
    }

protected:
    virtual void OnAwake() {}

private:
    inline static T* _instance = nullptr;
};

class Global final : public BehaviourSingleton<Global> {
public:
    Global();

    std::string gameShortenedName;
    int languageType = 10; // the engine's system-language number; English
    Platform::Behaviour* inputControl = nullptr;
    Platform::Behaviour* deviceControl = nullptr;
    Platform::Camera* mainCam = nullptr;
    Platform::Behaviour* cameraMove = nullptr;
    Platform::Behaviour* cameraControl = nullptr;
    Platform::Camera* uiCam = nullptr;
    Platform::PointerRouter* pointerRouter = nullptr;
    Platform::Node* raceCamRoot = nullptr;
    Platform::Node* uiRoot = nullptr;
    Platform::Node* uiUnderRoot = nullptr;
    Platform::Node* uiNormalRoot = nullptr;
    Platform::Node* uiFixedRoot = nullptr;
    Platform::Node* uiPopupRoot = nullptr;
    Platform::Node* uiOtherRoot = nullptr;
    Platform::Component* resourcesReferenceContainer = nullptr;

    // Logs an error when the short name is not configured, and returns it as it is.
    const std::string& GameShortenedName() const;

    // True when the wake failed (an exception escaped the start of the game).
    bool StartupFailed() const { return startupFailed_; }
    static void MarkStartupFailed();

    void Update() override;
    void LateUpdate() override;
    void OnApplicationQuit() override;

protected:
    void OnAwake() override;

private:
    bool startupFailed_ = false;
    bool closed_ = false;
};

// Sits in the first engine scene and only asks the engine to load the scene "Game".
class Launcher final : public Platform::Behaviour {
public:
    void Awake() override;
};

} // namespace Quarvel
