#pragma once
// Audio, headless: an audio source plays its clip on the host's clock, and every play, pause,
// unpause and stop is written to the audio recorder with the time it happened.
//
// Playing ends by itself once the clip's length has run on the host clock (Host::Time), unless
// the source loops; a pause holds the position, an unpause goes on from it. Nothing is heard: the
// recorder is what tests and the terminal read.
#include "platform/Asset.h"
#include "platform/Component.h"
#include "platform/Object.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Platform {

class ComponentRegistry;

enum class AudioEvent { Play, Pause, UnPause, Stop };
const char* AudioEventName(AudioEvent event);

class AudioRecorder {
public:
    struct Entry {
        double time = 0;      // host seconds
        std::string node;     // the node's path
        std::string clip;     // the clip's path, or "" without a clip
        AudioEvent event = AudioEvent::Play;
    };
    static AudioRecorder& Instance();
    void Record(Entry entry) {
        if (recording_) entries_.push_back(std::move(entry));
    }
    // Off: nothing is written (a test that counts allocations turns it off).
    void SetRecording(bool on) { recording_ = on; }
    bool Recording() const { return recording_; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // How many entries have this event (and this clip, when one is given).
    size_t Count(AudioEvent event, const std::string& clip = "") const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    bool recording_ = true;
};

class AudioSource final : public Component {
    PLATFORM_COMPONENT(AudioSource, Component)
public:
    Handle<AudioClip> clip;
    bool loop = false;
    float volume = 1;
    float pitch = 1;

    // From the start of the clip (a playing source starts over).
    void Play();
    // Holds the position; nothing when not playing.
    void Pause();
    // Goes on from a pause; nothing without one.
    void UnPause();
    // Back to the start, not playing.
    void Stop();
    // Playing and not yet at the end of a clip that does not loop.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    // Seconds played of the clip (wrapped for a loop).
    double PlayTime() const;

private:
    static double Now();
    void Record(AudioEvent event) const;
    bool started_ = false; // Play ran and no Stop since
    bool paused_ = false;
    double startedAt_ = 0; // host seconds at which position 0 was (moved by pauses)
    double pausedAt_ = 0;
};

// The audio and skeletal-view classes as templates name them.
void RegisterMediaComponents(ComponentRegistry& registry);

} // namespace Platform
