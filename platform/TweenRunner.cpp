/*
 * Advances pooled tween records by frame time and writes the interpolated values to nodes,
 * graphics, labels or custom setters. Step waits out a record's delay, has Start capture the
 * starting value once, then lets Goto turn elapsed time into a share of the current loop for Apply
 * to write. A sequence goes through GotoSequence instead, which places its members on the
 * sequence's own clock, so Step skips owned members. End only marks a record dead; Compact returns
 * it to the free list, and waits while stepping_ is set so that slots stay put during the walk.
 */
#include "platform/TweenRunner.h"

#include "platform/Graphics.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

namespace {

// The counter is shared by all runners in the process, so a handle from one runner fails the check
// in another's Find even when slot and generation agree.
uint32_t NextSerial() {
    static uint32_t serial = 0;
    return ++serial;
}

constexpr double kEndless = std::numeric_limits<double>::infinity();
// Frame deltas summed in double miss round ends by a few ulps (ten steps of 0.1 s).
constexpr double kTimeSlack = 1e-7;

Vec3 ToVec3(const TweenValue& v) {
    return {static_cast<float>(v.v[0]), static_cast<float>(v.v[1]), static_cast<float>(v.v[2])};
}

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Shake point k of a seeded shake: a direction in the unit cube, fading towards the end.
Vec3 ShakePoint(const TweenRecord& r, int k, int count) {
    if (k <= 0 || k >= count) return {};
    // The hash depends only on the seed and k, so a point keeps its offset from frame to frame
    // while Apply moves between points.
    uint64_t h = SplitMix(r.seed ^ SplitMix(static_cast<uint64_t>(k)));
    auto unit = [](uint64_t bits) { return static_cast<float>((bits & 0xFFFFFF) / double(0xFFFFFF)) * 2.f - 1.f; };
    float fade = 1.f - static_cast<float>(k) / static_cast<float>(count);
    return Vec3{unit(h), unit(h >> 24), unit(h >> 48)} * (r.strength * fade);
}

// The point at share s (0 to 1) of a local path's length, at an even speed along its samples.
Vec3 LocalPathAt(const TweenRecord& r, float s) {
    const float total = r.pathLengths.empty() ? 0 : r.pathLengths.back();
    // Lengths that are zero in total or out of step with the samples fall back to the first
    // sample. The path must not be empty, which Apply checks before calling.
    if (total <= 0 || s <= 0 || r.pathLengths.size() != r.path.size()) return r.path.front();
    if (s >= 1) return r.path.back();
    const float want = s * total;
    // The first length is 0, so the search starts at 1, and it stops at the last index at the
    // latest. With lengths 0, 2, 6 and s 0.5, want is 3, i becomes 2 and f is (3 - 2) / 4 = 0.25.
    size_t i = 1;
    while (i < r.pathLengths.size() - 1 && r.pathLengths[i] < want) ++i;
    const float span = r.pathLengths[i] - r.pathLengths[i - 1];
    const float f = span > 0 ? (want - r.pathLengths[i - 1]) / span : 1;
    return Vec3::Lerp(r.path[i - 1], r.path[i], f);
}

int CodePoints(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first `count` code points of `text`.
size_t PrefixBytes(const std::string& text, int count) {
    int seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // The cut falls on the first byte of the next UTF-8 code point, so a multi-byte letter is
        // not split. A count beyond the text returns its whole size.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) return i;
            ++seen;
        }
    }
    return text.size();
}

} // namespace

TweenRunner::TweenRunner() : serial_(NextSerial()) {}
TweenRunner::~TweenRunner() = default;

TweenRunner* TweenRunner::Current() {
    Host* host = Host::Instance();
    return host ? host->TweensOrNull() : nullptr;
}

Tween TweenRunner::Create(TweenChannel channel, float duration) {
    uint32_t slot;
    // A released slot comes back with its fields reset but its generation advanced, so handles
    // from its earlier use stay stale.
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        // Records are held by pointer, so references to them survive when records_ grows, for
        // example when a callback creates a tween during Step.
        records_.push_back(std::make_unique<TweenRecord>());
    }
    TweenRecord& r = Rec(slot);
    r.inUse = true;
    r.dead = false;
    r.channel = channel;
    r.duration = std::max(0.f, duration);
    active_.push_back(slot);
    return Tween(slot, r.generation, serial_);
}

TweenRecord* TweenRunner::Find(const Tween& tween) {
    if (tween.runner_ != serial_ || tween.slot_ >= records_.size()) return nullptr;
    TweenRecord& r = Rec(tween.slot_);
    if (!r.inUse || r.dead || r.generation != tween.generation_) return nullptr;
    return &r;
}

size_t TweenRunner::ActiveCount() const {
    size_t n = 0;
    for (const auto& r : records_)
        if (r->inUse && !r->dead) ++n;
    return n;
}

double TweenRunner::Total(const TweenRecord& r) const {
    if (r.channel == TweenChannel::Sequence) return r.loops < 0 ? kEndless : r.length * r.loops;
    return r.loops < 0 ? kEndless : static_cast<double>(r.duration) * r.loops;
}

void TweenRunner::Call(std::function<void()>& callback, const char* what) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log(LogLevel::Error, std::string("tween ") + what + " callback failed: " + e.what());
    }
}

void TweenRunner::Step(double dt) {
    stepping_ = true;
    // The count is fixed up front: tweens created by callbacks are appended and first move in the
    // next step. Compact does nothing while stepping_ is set, so the indices stay valid.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenRecord& r = Rec(active_[i]);
        if (r.dead || r.ownedBySequence || r.paused) continue;
        if (TargetGone(r)) {
            End(r);
            continue;
        }
        double d = r.independent ? dt : dt * timeScale_;
        if (r.delayLeft > 0) {
            r.delayLeft -= d;
            if (r.delayLeft > kTimeSlack) continue;
            // Time past the delay counts as running time: with 0.25 s left and a step of 0.75 s,
            // the tween starts 0.5 s in.
            d = -r.delayLeft;
            r.delayLeft = 0;
        }
        if (!r.started) Start(r);
        r.elapsed += d;
        bool done = Goto(r, r.elapsed);
        // A custom setter may have killed the record inside Goto, and onUpdate may do so below,
        // hence the repeated checks.
        if (r.dead) continue;
        Call(r.onUpdate, "update");
        if (done && !r.dead) {
            Call(r.onComplete, "complete");
            if (!r.dead) End(r);
        }
    }
    stepping_ = false;
    Compact();
}

// Captures where the tween begins and works out where it ends. The node and graphic channels use
// the target without a null test, so Step, GotoSequence and Finish check TargetGone first.
void TweenRunner::Start(TweenRecord& r) {
    r.started = true;
    Object* o = r.target.Get();
    TweenValue& f = r.from;
    switch (r.channel) {
    case TweenChannel::Custom:
        if (r.getter) f = r.getter();
        break;
    case TweenChannel::Position:
    case TweenChannel::Path:
        f = TweenValue::Of(static_cast<Node*>(o)->Position());
        break;
    case TweenChannel::LocalPosition:
    case TweenChannel::Shake:
        f = TweenValue::Of(static_cast<Node*>(o)->LocalPosition());
        break;
    case TweenChannel::AnchoredPosition: {
        Node* node = static_cast<Node*>(o);
        f = TweenValue::Of(node->Rect() ? Vec3(node->Rect()->anchoredPosition) : node->LocalPosition());
        break;
    }
    case TweenChannel::Rotation: f = TweenValue::Of(static_cast<Node*>(o)->EulerAngles()); break;
    case TweenChannel::LocalRotation: f = TweenValue::Of(static_cast<Node*>(o)->LocalEulerAngles()); break;
    case TweenChannel::Scale: f = TweenValue::Of(static_cast<Node*>(o)->LocalScale()); break;
    case TweenChannel::GraphicAlpha: f = TweenValue::Of(static_cast<Graphic*>(o)->color.a); break;
    case TweenChannel::GroupAlpha: f = TweenValue::Of(static_cast<AlphaGroup*>(o)->alpha); break;
    case TweenChannel::FillAmount: f = TweenValue::Of(static_cast<Image*>(o)->FillAmount()); break;
    case TweenChannel::MaterialFloat:
        f = TweenValue::Of(static_cast<Graphic*>(o)->GetMaterialFloat(r.name));
        break;
    case TweenChannel::LocalPath:
        // Lengths from the first sample to each.
        r.pathLengths.clear();
        for (size_t k = 0; k < r.path.size(); ++k)
            r.pathLengths.push_back(k == 0 ? 0 : r.pathLengths[k - 1] + Vec3::Distance(r.path[k - 1], r.path[k]));
        return;
    case TweenChannel::Counter: // starts from the value it was given
    case TweenChannel::Typing:
    case TweenChannel::Callback:
    case TweenChannel::Sequence: return;
    }
    r.to = r.end;
    if (r.relative) {
        // A relative end is an offset: from 3 with end 2 gives to 5.
        for (int k = 0; k < 4; ++k) r.to.v[k] = f.v[k] + r.end.v[k];
        r.to.i = f.i + r.end.i;
    }
    if (r.channel == TweenChannel::Path) {
        r.pathLengths.clear();
        Vec3 prev = ToVec3(f);
        float sum = 0;
        for (Vec3 p : r.path) {
            sum += Vec3::Distance(prev, p);
            r.pathLengths.push_back(sum);
            prev = p;
        }
    }
}

bool TweenRunner::Goto(TweenRecord& r, double t) {
    if (r.channel == TweenChannel::Sequence) {
        double total = Total(r);
        bool done = t + kTimeSlack >= total;
        double local = r.length;
        if (!done && r.length > 0) {
            // With length 2 and t 2.5, loop is 1 and local is 0.5; a yoyo plays that odd loop
            // backwards and uses 1.5.
            double loop = std::floor(t / r.length);
            local = t - loop * r.length;
            if (r.loopType == LoopType::Yoyo && static_cast<int64_t>(loop) % 2 == 1) local = r.length - local;
        } else if (done && r.loopType == LoopType::Yoyo && r.loops % 2 == 0) {
            local = 0;
        }
        GotoSequence(r, local);
        return done;
    }
    if (r.channel == TweenChannel::Callback) return true;
    double total = Total(r);
    double frac;
    bool done = false;
    // A zero duration is done at once, even with endless loops, which also keeps it out of the
    // divisions below.
    if (r.duration <= 0 || t + kTimeSlack >= total) {
        done = true;
        frac = (r.loopType == LoopType::Yoyo && r.loops > 0 && r.loops % 2 == 0) ? 0 : 1;
    } else {
        double loop = std::floor(t / r.duration);
        frac = (t - loop * r.duration) / r.duration;
        if (r.loopType == LoopType::Yoyo && static_cast<int64_t>(loop) % 2 == 1) frac = 1 - frac;
    }
    // A model-only step moves no node: only custom setters see the value.
    if (appliesViews_ || r.channel == TweenChannel::Custom)
        Apply(r, r.channel == TweenChannel::Shake ? frac : Evaluate(r.ease, static_cast<float>(frac)));
    return done;
}

void TweenRunner::GotoSequence(TweenRecord& seq, double t) {
    for (size_t k = 0; k < seq.items.size(); ++k) {
        // Copied, because a callback may add to the sequence and reallocate items.
        const TweenRecord::Item item = seq.items[k];
        if (item.slot >= records_.size()) continue;
        TweenRecord& m = Rec(item.slot);
        if (!m.inUse || m.dead || m.generation != item.generation) continue;
        if (TargetGone(m)) {
            End(m);
            continue;
        }
        double ct = t - item.start;
        // Time lies before this member after a loop restart or in a reversed pass. A started
        // member is put back at its beginning, and clearing the flag lets its completion run again
        // when time reaches it.
        if (ct < 0) {
            if (m.started && m.channel != TweenChannel::Callback) Goto(m, 0);
            m.completeCalled = false;
            continue;
        }
        // Started only when reached, so a member picks up the value that earlier members left on
        // the same target.
        if (!m.started) Start(m);
        bool done = Goto(m, ct);
        if (m.dead) continue;
        if (m.channel != TweenChannel::Callback) Call(m.onUpdate, "update");
        // A finished member is not ended: later steps place it at its end again or rewind it. The
        // flag keeps its completion from repeating on each of them.
        if (done && !m.completeCalled) {
            m.completeCalled = true;
            Call(m.onComplete, "complete");
        }
    }
}

void TweenRunner::Apply(TweenRecord& r, double e) {
    Object* o = r.target.Get();
    TweenValue v;
    for (int k = 0; k < 4; ++k) v.v[k] = r.from.v[k] + (r.to.v[k] - r.from.v[k]) * e;
    // The integer part is rounded to the nearest: from 10 to 20 at e 0.26 gives 10 + 3 = 13.
    v.i = r.from.i + static_cast<int64_t>(std::llround(static_cast<long double>(r.to.i - r.from.i) * e));
    if (r.type == TweenValueType::Int || r.type == TweenValueType::Int64) v.v[0] = static_cast<double>(v.i);
    if (!appliesViews_ && r.channel != TweenChannel::Custom) return;
    switch (r.channel) {
    case TweenChannel::Custom:
        if (r.setter) r.setter(v);
        return;
    case TweenChannel::Position: static_cast<Node*>(o)->SetPosition(ToVec3(v)); return;
    case TweenChannel::LocalPosition: static_cast<Node*>(o)->SetLocalPosition(ToVec3(v)); return;
    case TweenChannel::AnchoredPosition: {
        Node* node = static_cast<Node*>(o);
        if (node->Rect())
            node->Rect()->anchoredPosition = ToVec3(v).xy();
        else
            node->SetLocalPosition(ToVec3(v));
        return;
    }
    case TweenChannel::Rotation: static_cast<Node*>(o)->SetEulerAngles(ToVec3(v)); return;
    case TweenChannel::LocalRotation: static_cast<Node*>(o)->SetLocalEulerAngles(ToVec3(v)); return;
    case TweenChannel::Scale: static_cast<Node*>(o)->SetLocalScale(ToVec3(v)); return;
    case TweenChannel::GraphicAlpha: static_cast<Graphic*>(o)->color.a = static_cast<float>(v.v[0]); return;
    case TweenChannel::GroupAlpha: static_cast<AlphaGroup*>(o)->alpha = static_cast<float>(v.v[0]); return;
    case TweenChannel::FillAmount: static_cast<Image*>(o)->SetFillAmount(static_cast<float>(v.v[0])); return;
    case TweenChannel::MaterialFloat:
        static_cast<Graphic*>(o)->SetMaterialFloat(r.name, static_cast<float>(v.v[0]));
        return;
    case TweenChannel::Counter: static_cast<TextLabel*>(o)->SetText(std::to_string(v.i)); return;
    case TweenChannel::Typing: {
        int shown = static_cast<int>(std::llround(CodePoints(r.text) * e));
        static_cast<TextLabel*>(o)->SetText(r.text.substr(0, PrefixBytes(r.text, shown)));
        return;
    }
    case TweenChannel::Path: {
        float total = r.pathLengths.empty() ? 0 : r.pathLengths.back();
        float want = static_cast<float>(e) * total;
        Vec3 prev = ToVec3(r.from);
        Vec3 at = r.path.empty() ? prev : r.path.back();
        float before = 0;
        for (size_t k = 0; k < r.path.size(); ++k) {
            float len = r.pathLengths[k] - before;
            // The first segment that reaches want holds the point; segments of zero length are
            // passed over, as they would divide by zero. With lengths 3 and 5 and e 0.8, want is
            // 4, halfway along the second segment.
            if (want <= r.pathLengths[k] && len > 0) {
                at = Vec3::Lerp(prev, r.path[k], (want - before) / len);
                break;
            }
            before = r.pathLengths[k];
            prev = r.path[k];
        }
        static_cast<Node*>(o)->SetPosition(at);
        return;
    }
    case TweenChannel::LocalPath:
        if (!r.path.empty()) static_cast<Node*>(o)->SetLocalPosition(LocalPathAt(r, r.pathEase ? r.pathEase(static_cast<float>(e)) : static_cast<float>(e)));
        return;
    case TweenChannel::Shake: {
        // Vibrato 10 over 0.5 s gives 5 segments between points 0 and 5. Goto passes the uneased
        // share here, so at e 0.5 seg is 2.5 and the offset is midway between points 2 and 3.
        int count = std::max(1, static_cast<int>(std::lround(r.vibrato * r.duration)));
        double seg = e * count;
        int k = std::min(count, static_cast<int>(std::floor(seg)));
        float f = static_cast<float>(seg - k);
        Vec3 offset = Vec3::Lerp(ShakePoint(r, k, count), ShakePoint(r, k + 1, count), f);
        static_cast<Node*>(o)->SetLocalPosition(ToVec3(r.from) + offset);
        return;
    }
    case TweenChannel::Callback:
    case TweenChannel::Sequence: return;
    }
}

// Without callbacks the record ends where it stands. With them the remaining delay is dropped, a
// tween that had not begun reads its start value, and a finite one is placed at its total time, so
// two yoyo loops finish at the start value.
void TweenRunner::Finish(TweenRecord& r, bool callbacks) {
    if (callbacks && !TargetGone(r)) {
        r.delayLeft = 0;
        if (!r.started) Start(r);
        double end = Total(r);
        if (std::isinf(end)) end = r.channel == TweenChannel::Sequence ? r.length : r.duration;
        Goto(r, end);
        if (!r.dead) Call(r.onUpdate, "update");
        if (!r.dead) Call(r.onComplete, "complete");
    }
    if (!r.dead) End(r);
}

void TweenRunner::End(TweenRecord& r) {
    r.dead = true;
    // Advancing the generation makes existing handles stale at once, before the slot is released.
    ++r.generation;
    if (r.generation == 0) r.generation = 1;
    // The members end with it; nothing is released while its member list is walked.
    const bool wasStepping = stepping_;
    stepping_ = true;
    for (size_t k = 0; k < r.items.size(); ++k) {
        TweenRecord& m = Rec(r.items[k].slot);
        if (m.inUse && !m.dead && m.generation == r.items[k].generation) End(m);
    }
    stepping_ = wasStepping;
    needsCompaction_ = true;
    // Outside a step the record is released and reset right here, so callers must not use it after
    // End.
    if (!stepping_) Compact();
}

// Fields are cleared in place rather than by assigning a new record, so the vectors keep their
// capacity for the next tween.
void TweenRunner::Release(uint32_t slot) {
    TweenRecord& r = Rec(slot);
    uint32_t generation = r.generation;
    r.getter = nullptr;
    r.setter = nullptr;
    r.onUpdate = nullptr;
    r.onComplete = nullptr;
    r.target.Reset();
    r.targetKey = nullptr;
    r.name.clear();
    r.text.clear();
    r.path.clear();
    r.pathLengths.clear();
    r.pathEase = nullptr;
    r.items.clear();
    r.from = r.to = r.end = TweenValue{};
    r.started = r.paused = r.ownedBySequence = r.independent = r.relative = r.linked = r.completeCalled = false;
    r.channel = TweenChannel::Custom;
    r.type = TweenValueType::Float;
    r.seed = 0;
    r.strength = 0;
    r.vibrato = 0;
    r.duration = r.delay = 0;
    r.loops = 1;
    r.loopType = LoopType::Restart;
    r.ease = kDefaultEase;
    r.delayLeft = r.elapsed = r.lastStart = r.length = 0;
    r.generation = generation;
    r.inUse = false;
    r.dead = false;
    free_.push_back(slot);
}

void TweenRunner::Compact() {
    if (!needsCompaction_ || stepping_) return;
    needsCompaction_ = false;
    // Members added to a sequence leave the active list but stay in use, as the sequence now
    // drives them.
    std::erase_if(active_, [this](uint32_t slot) { return Rec(slot).ownedBySequence && !Rec(slot).dead; });
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i]->inUse && records_[i]->dead) {
            std::erase(active_, static_cast<uint32_t>(i));
            Release(static_cast<uint32_t>(i));
        }
}

void TweenRunner::Kill(const Tween& tween, bool complete) {
    if (TweenRecord* r = Find(tween)) Finish(*r, complete);
}

void TweenRunner::Complete(const Tween& tween) { Kill(tween, true); }

int TweenRunner::KillAll(const Object* target, bool complete) {
    // Unlinked records keep a null targetKey, so a null target would otherwise match them.
    if (target == nullptr) return 0;
    int count = 0;
    // Scans records_, not active_, to reach sequence members too. The size is read anew each round
    // because callbacks may create tweens.
    for (size_t i = 0; i < records_.size(); ++i) {
        TweenRecord& r = *records_[i];
        if (!r.inUse || r.dead || r.targetKey != target) continue;
        Finish(r, complete);
        ++count;
    }
    return count;
}

void TweenRunner::SequenceAdd(const Tween& sequence, const Tween& member, bool join) {
    TweenRecord* s = Find(sequence);
    TweenRecord* m = Find(member);
    if (!s || !m || s == m || m->ownedBySequence || m->started) return;
    m->ownedBySequence = true;
    needsCompaction_ = true;
    double start = join ? s->lastStart : s->length;
    // An endless member has a negative loop count and is counted as one pass.
    double span = m->delay + (m->channel == TweenChannel::Sequence ? m->length : m->duration) * std::max(1, m->loops);
    // Appending a 1 s tween, then joining one of 2 s with a 0.5 s delay, gives starts 0 and 0.5,
    // lastStart 0 and length 2.5; the next append begins at 2.5.
    s->items.push_back({member.slot_, member.generation_, start + m->delay});
    s->lastStart = start;
    s->length = std::max(s->length, start + span);
    if (!stepping_) Compact();
}

void TweenRunner::SequenceInterval(const Tween& sequence, float seconds) {
    if (TweenRecord* s = Find(sequence)) {
        // The gap counts as the last entry: from length 2, an interval of 1 makes a later join
        // begin at 2 and an append at 3.
        s->lastStart = s->length;
        s->length += std::max(0.f, seconds);
    }
}

} // namespace Platform
