/*
 * Derives playback from the host's clock instead of advancing it: Play stores a start time, and
 * position and end are worked out from it when asked. A pause freezes the time that is read, and
 * resuming shifts the start by the pause's length. While recording is on, controls that take
 * effect also reach the shared recorder, stamped with time and node path.
 */
#include "platform/AudioSource.h"

#include "platform/Host.h"
#include "platform/Node.h"

#include <cmath>

namespace Platform {

const char* AudioEventName(AudioEvent event) {
    switch (event) {
    case AudioEvent::Play: return "play";
    case AudioEvent::Pause: return "pause";
    case AudioEvent::UnPause: return "unpause";
    case AudioEvent::Stop: return "stop";
    }
    return "?";
}

AudioRecorder& AudioRecorder::Instance() {
    static AudioRecorder recorder;
    return recorder;
}

size_t AudioRecorder::Count(AudioEvent event, const std::string& clip) const {
    size_t n = 0;
    for (const Entry& e : entries_)
        if (e.event == event && (clip.empty() || e.clip == clip)) ++n;
    return n;
}

double AudioSource::Now() {
    Host* host = Host::Instance();
    return host != nullptr ? host->Time() : 0;
}

void AudioSource::Record(AudioEvent event) const {
    if (!AudioRecorder::Instance().Recording()) return;
    const AudioClip* c = clip.Get();
    AudioRecorder::Instance().Record({Now(), NodePtr() != nullptr ? GetNode().Path() : std::string(), c ? c->Path() : std::string(), event});
}

void AudioSource::Play() {
    started_ = true;
    paused_ = false;
    startedAt_ = Now();
    Record(AudioEvent::Play);
}

void AudioSource::Pause() {
    // A source whose clip has run out or is missing counts as not playing, so it can't be paused.
    if (!IsPlaying()) return;
    paused_ = true;
    pausedAt_ = Now();
    Record(AudioEvent::Pause);
}

void AudioSource::UnPause() {
    if (!started_ || !paused_) return;
    paused_ = false;
    // Leaves the pause out of the position: started at 10, paused at 12 and resumed at 15, the
    // start becomes 13 and the position is still 2.
    startedAt_ += Now() - pausedAt_;
    Record(AudioEvent::UnPause);
}

void AudioSource::Stop() {
    bool was = started_;
    started_ = false;
    paused_ = false;
    if (was) Record(AudioEvent::Stop);
}

double AudioSource::PlayTime() const {
    if (!started_) return 0;
    double played = (paused_ ? pausedAt_ : Now()) - startedAt_;
    const AudioClip* c = clip.Get();
    double length = c != nullptr ? c->length : 0;
    // Also keeps fmod below from dividing by zero.
    if (length <= 0) return 0;
    if (loop) return std::fmod(played, length);
    return played < length ? played : length;
}

bool AudioSource::IsPlaying() const {
    if (!started_ || paused_) return false;
    const AudioClip* c = clip.Get();
    if (c == nullptr) return false;
    return loop || Now() - startedAt_ < c->length;
}

} // namespace Platform
