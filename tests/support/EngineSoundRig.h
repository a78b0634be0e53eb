#pragma once
// A car's engine sound for tests on a booted game: the sound setting on, the engine clip, and a
// controller on a node of its own whose every layer is a silent looping source of that clip,
// mixed by its rev ratios rather than its curves.
#include "core/EntityScene.h"
#include "core/Root.h"
#include "core/SettingComponent.h"
#include "platform/AssetStore.h"
#include "platform/AudioSource.h"
#include "platform/Host.h"
#include "platform/Node.h"

#include <string>

namespace TestSupport {

struct EngineSoundRig {
    // The game's settings with the sound on; null when the game has none.
    static Quarvel::SettingComponent* SoundOn() {
        auto* settings = Quarvel::Root::Instance()->EntityScene()->GetComponent<Quarvel::SettingComponent>();
        if (settings != nullptr) settings->soundOn = true;
        return settings;
    }

    static Platform::Handle<Platform::AudioClip> EngineClip(Platform::Host& host) {
        return host.Assets().Load<Platform::AudioClip>("ui/audio/SFX_Engine");
    }

    static Platform::AudioSource* Source(Platform::Host& host, Platform::Node* node, const std::string& name,
                                         const Platform::Handle<Platform::AudioClip>& clip) {
        auto* source = host.CreateNode(name, node)->AddComponent<Platform::AudioSource>();
        source->clip = clip;
        source->loop = true;
        source->volume = 0;
        return source;
    }

    template <class Controller>
    static Controller* Build(Platform::Host& host, const std::string& nodeName, const Platform::Handle<Platform::AudioClip>& clip) {
        Platform::Node* node = host.CreateNode(nodeName);
        auto* engine = node->AddComponent<Controller>();
        engine->idleAudio = Source(host, node, "Idle", clip);
        engine->startAudio = Source(host, node, "Start", clip);
        engine->finishAudio = Source(host, node, "Finish", clip);
        engine->lowDrive = Source(host, node, "Low", clip);
        engine->medDrive = Source(host, node, "Med", clip);
        engine->highDrive = Source(host, node, "High", clip);
        engine->maxRPM = Source(host, node, "Max", clip);
        engine->useOriginalCurve = false;
        return engine;
    }
};

} // namespace TestSupport
