#pragma once
// The tween runner of the host: pooled tween records, stepped once per frame in the tweens phase
// (Host.h). A record that ends goes back to the runner's free list and is reused by the next
// tween, so a warm runner creates and steps tweens without allocating (apart from what callbacks
// capture).
//
// Values are kept as four doubles (vectors and colours by component) and integers as int64, so an
// integer tween lands on its end value exactly; the int tweens round to the nearest integer.
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Node;

struct TweenValue {
    double v[4] = {0, 0, 0, 0};
    int64_t i = 0;

    static TweenValue Of(double x) {
        TweenValue t;
        t.v[0] = x;
        return t;
    }
    static TweenValue Of(Vec3 p) {
        TweenValue t;
        t.v[0] = p.x;
        t.v[1] = p.y;
        t.v[2] = p.z;
        return t;
    }
};

enum class TweenValueType { Float, Double, Int, Int64, Vec2, Vec3, Vec4 };

// What a record drives: a getter and setter, or a built-in channel of its target.
enum class TweenChannel {
    Custom,
    Position,
    LocalPosition,
    AnchoredPosition,
    Rotation,
    LocalRotation,
    Scale,
    GraphicAlpha,
    GroupAlpha,
    FillAmount,
    MaterialFloat,
    Counter,
    Typing,
    Path,
    LocalPath, // local position along `path` (its first point included), the share eased by pathEase
    Shake,
    Callback, // a sequence's callback entry: runs onComplete when reached
    Sequence,
};

struct TweenRecord {
    uint32_t generation = 1;
    bool inUse = false;
    bool dead = false; // ended; back to the free list at the next compaction
    bool started = false;
    bool paused = false;
    bool ownedBySequence = false;
    bool independent = false;
    bool relative = false;
    bool linked = false;
    bool completeCalled = false;

    TweenChannel channel = TweenChannel::Custom;
    TweenValueType type = TweenValueType::Float;
    Handle<Object> target;
    const Object* targetKey = nullptr;
    std::function<TweenValue()> getter;
    std::function<void(const TweenValue&)> setter;
    TweenValue from, to, end;
    std::string name;      // material property
    std::string text;      // typing: the full text
    std::vector<Vec3> path; // waypoints after the start
    std::vector<float> pathLengths;
    float (*pathEase)(float) = nullptr;
    uint64_t seed = 0;
    float strength = 0;
    int vibrato = 0;

    float duration = 0;
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    double delayLeft = 0;
    double elapsed = 0;
    std::function<void()> onUpdate, onComplete;

    struct Item {
        uint32_t slot;
        uint32_t generation;
        double start;
    };
    std::vector<Item> items; // sequence members
    double lastStart = 0;    // sequence: where the last appended member starts
    double length = 0;       // sequence: the end of its last member
};

class TweenRunner {
public:
    TweenRunner();
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // The runner of the live host, or nullptr.
    static TweenRunner* Current();

    // The multiplier of the scaled update (the game keeps it equal to its own time scale).
    void SetTimeScale(float scale) { timeScale_ = scale; }
    float TimeScale() const { return timeScale_; }

    // One frame: scaled tweens advance by dt times the time scale, independent ones by dt.
    void Step(double dt);

    // A fresh record of the given channel; its handle.
    Tween Create(TweenChannel channel, float duration);
    TweenRecord* Find(const Tween& tween);
    // Ends every tween linked to the target; with complete they jump to their ends first.
    // Returns how many ended.
    int KillAll(const Object* target, bool complete = false);
    void Kill(const Tween& tween, bool complete);
    void Complete(const Tween& tween);

    void SequenceAdd(const Tween& sequence, const Tween& member, bool join);
    void SequenceInterval(const Tween& sequence, float seconds);

    size_t ActiveCount() const;
    // Off: tweens keep their time and callbacks but leave what they animate on the screen as it is.
    void SetAppliesViews(bool applies) { appliesViews_ = applies; }
    size_t PooledCount() const { return free_.size(); }

private:
    TweenRecord& Rec(uint32_t slot) { return *records_[slot]; }
    void Start(TweenRecord& r);
    // Places the record at `t` seconds after its delay; true when it reached its end.
    bool Goto(TweenRecord& r, double t);
    void Apply(TweenRecord& r, double eased);
    void GotoSequence(TweenRecord& r, double t);
    void Finish(TweenRecord& r, bool callbacks);
    void End(TweenRecord& r);
    void Release(uint32_t slot);
    void Compact();
    bool TargetGone(const TweenRecord& r) const { return r.linked && !r.target; }
    double Total(const TweenRecord& r) const;
    void Call(std::function<void()>& callback, const char* what);

    std::vector<std::unique_ptr<TweenRecord>> records_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_; // slots stepped by the runner, in start order
    float timeScale_ = 1;
    bool stepping_ = false;
    bool appliesViews_ = true;
    bool needsCompaction_ = false;
    uint32_t serial_;
};

} // namespace Platform
