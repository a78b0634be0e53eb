#pragma once
// The host: our headless stand-in for the engine's player loop.
//
// One Host exists at a time (Host::Instance()); it owns the scenes and their nodes, drives the
// frames and raises the device signals. Destroying it destroys every scene node (OnDisable and
// OnDestroy run) and frees everything, so a second Host can boot in the same process.
//
// Scenes: RegisterScene(name, builder) files a builder; LoadScene(name) only records the request
// and returns an AsyncOperation. At the start of the next frame step the roots of the old scenes
// (all but those marked DontDestroyOnLoad) are destroyed, the builder creates the new scene's
// nodes with CreateNode, and then every behaviour of the new scene wakes (Awake, OnEnable) in
// hierarchy order; after that the operation completes and its callbacks run. Nodes created
// before any scene load belong to the scene "Default".
//
// One frame step (RunFrames calls it n times), in this fixed order:
//   0. pending scene loads, then asset loads and catalog operations that are due (the asset
//      store's policy);
//   1. input: queued touches are dispatched; then the Input frame hooks;
//   1a. the fixed steps that are due (below);
//   2. Update of every enabled, active behaviour, ascending executionOrder, then wake order (the
//      game's entry object uses Behaviour::kGameExecutionOrder, so the game's update runs last);
//   3. tweens and animators: the tween runner (Tweens()), the Tweens frame hooks, then UI
//      animators;
//   4. LateUpdate in the same order (the game's late update last); then the LateFrame hooks;
//   5. UI layout: every layout group and size fitter of the active UI is rebuilt;
//   6. deferred destruction: the memory of everything destroyed so far is freed.
// Fixed steps: every frame adds its delta, in whole microseconds, to an accumulator, and each
// FixedDeltaTime() (0.02 s) of it runs one fixed step, so frames of exactly 0.02 s run one step
// each and a seed plays out alike at any frame rate. A frame runs at most 1/3 s of steps (16); the
// rest is dropped and logged. One fixed step, in this order:
//   a. bodies whose node was moved (through its transform) take the node's pose;
//   b. FixedUpdate of every enabled, active behaviour, in the order of step 2; positions and
//      velocities read here are those the step began with;
//   c. pending MovePosition / MoveRotation are applied (the last call of the step wins), Bullet
//      steps the dynamic bodies by 0.02 s, and every body's pose goes back to its node;
//   d. trigger callbacks (enter, stay, exit), then collision callbacks, pair by pair in the
//      order of the colliders' registration (Physics.h).
// A model-only step (SetFrameMode(FrameMode::ModelOnly), for fast-forwards) skips what only
// shows: in 2 and 4 only the game's entry object and behaviours ordered after it run; tweens keep
// their time and callbacks but move no node (custom setters still run); 5 is left out. The
// animators and the fixed steps still run whole: without them the outcome differs.
// DeltaTime() is the step's delta; FrameCount() counts steps from 1. When the clock is fake
// (Clock::SetFake) every step advances it by the delta. Behaviours woken during a step's update
// pass update from the next step on; destroyed ones are skipped at once.
//
// Signals: SetFocus and SetPause call OnApplicationFocus / OnApplicationPause of every enabled,
// active behaviour at once. Quit calls OnApplicationQuit at once (at the end of the current step
// when raised inside a frame) and ends RunFrames; a host that quit runs no more frames.
#include "platform/AsyncOperation.h"
#include "platform/Math.h"
#include "platform/Node.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class PointerRouter;
class AssetStore;
class AssetCatalog;
class Haptics;
class UIAnimator;
class TweenRunner;
class PhysicsWorld;

enum class FramePhase { Input, Tweens, LateFrame };

// What a frame step runs: everything, or only what changes the game's model.
enum class FrameMode { Full, ModelOnly };

// Screen sleep settings as the device understands them.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

// System language numbers of the device (the subset the game uses is English = 10).
struct SystemLanguage {
    static constexpr int ChineseSimplified = 40;
    static constexpr int English = 10;
};

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The live host, or nullptr.
    static Host* Instance();
    // The live host; throws std::logic_error when there is none.
    static Host& Get();

    // ---- scenes
    using SceneBuilder = std::function<void(Host&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // The load happens at the next frame step. An unknown name logs an error and returns an
    // operation that has already failed.
    std::shared_ptr<AsyncOperation> LoadScene(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    // Keeps a root node (and its subtree) alive across scene loads.
    void DontDestroyOnLoad(Node* node);

    // ---- nodes
    // A root of the active scene, or the last child of `parent`.
    Node* CreateNode(std::string name, Node* parent = nullptr);
    // Takes a detached tree as a root of the active scene (or under `parent`) and wakes it.
    Node* Adopt(std::unique_ptr<Node> tree, Node* parent = nullptr);
    std::vector<Node*> Roots() const;
    std::vector<Node*> Roots(const std::string& scene) const;
    // The first node active in the hierarchy with that tag, depth-first over the roots.
    Node* FindWithTag(std::string_view tag) const;
    // Walks the roots without a copy, for passes that do not add or remove roots.
    size_t RootCount() const { return roots_.size(); }
    Node* RootAt(size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
    // "/Global/Child" or "Global/Child": the first name is a root (of any loaded scene).
    Node* Find(std::string_view path) const;
    void Destroy(Node* node);
    void Destroy(Component* component);
    // Frees at once what was destroyed (the frame step does this at its end).
    void FlushDestroyed();

    // ---- frames
    // Runs up to n frame steps; stops early on quit. dtSeconds < 0 uses FrameDelta().
    // Returns the number of steps run. Not allowed from inside a frame (logs an error, runs none).
    int RunFrames(int n, double dtSeconds = -1);
    void SetFrameDelta(double dtSeconds) { frameDelta_ = dtSeconds; }
    void SetFrameMode(FrameMode mode) { frameMode_ = mode; }
    FrameMode GetFrameMode() const { return frameMode_; }
    double FrameDelta() const { return frameDelta_; }
    double DeltaTime() const { return deltaTime_; }
    // The engine has no time scale of its own (the game scales its time), so this equals DeltaTime.
    double UnscaledDeltaTime() const { return deltaTime_; }
    int64_t FrameCount() const { return frameCount_; }
    double Time() const { return time_; } // seconds of frames run so far
    bool InFrame() const { return inFrame_; }
    static constexpr int64_t kFixedStepMicros = 20000;
    static constexpr int64_t kMaxFixedMicrosPerFrame = 333333;
    static constexpr double FixedDeltaTime() { return kFixedStepMicros / 1e6; }
    int64_t FixedStepCount() const { return fixedStepCount_; } // fixed steps run so far
    bool InFixedStep() const { return inFixedStep_; }

    using FrameHook = std::function<void()>;
    int AddFrameHook(FramePhase phase, FrameHook hook);
    void RemoveFrameHook(int id);

    // ---- signals
    void SetFocus(bool hasFocus);
    bool HasFocus() const { return focus_; }
    void SetPause(bool paused);
    bool IsPaused() const { return paused_; }
    void Quit();
    bool HasQuit() const { return quit_; }

    // ---- device settings
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int TargetFrameRate() const { return targetFrameRate_; } // -1: the platform's default
    void SetSleepTimeout(int value) { sleepTimeout_ = value; }
    int GetSleepTimeout() const { return sleepTimeout_; }
    void SetSystemLanguage(int language) { systemLanguage_ = language; }
    // The decimal separator of the device's number format ("." or "," and the like).
    void SetDecimalSeparator(std::string separator) { decimalSeparator_ = std::move(separator); }
    const std::string& DecimalSeparator() const { return decimalSeparator_; }
    int GetSystemLanguage() const { return systemLanguage_; }
    void SetScreenSize(float width, float height) { screen_ = {width, height}; }
    Vec2 ScreenSize() const { return screen_; }

    // ---- services
    PointerRouter& Pointers() { return *pointers_; }
    AssetStore& Assets() { return *assets_; }
    AssetCatalog& Catalog() { return *catalog_; }
    Haptics& GetHaptics() { return *haptics_; }
    TweenRunner& Tweens() { return *tweens_; }
    TweenRunner* TweensOrNull() { return tweens_.get(); }
    PhysicsWorld& GetPhysicsWorld() { return *physics_; }

private:
    friend struct detail::Lifecycle;
    friend class Node;
    friend class UIAnimator;

    void Step(double dt);
    void ProcessSceneLoads();
    void LoadNow(const std::string& name, const std::shared_ptr<AsyncOperation>& op);
    void UpdatePass(bool late);
    void RunFixedSteps(double dt);
    void FixedStep();
    void RunHooks(FramePhase phase);
    void Broadcast(const char* what, const std::function<void(Behaviour&)>& call);
    void AdvanceClock(double dt);
    void StepAnimators(double dt);
    void RegisterBehaviour(Behaviour* behaviour);
    void AddRoot(std::unique_ptr<Node> root, size_t index = SIZE_MAX);
    std::unique_ptr<Node> TakeRoot(Node* root);
    size_t RootIndex(const Node* root) const;
    void MoveRoot(Node* root, size_t index);
    void FinishQuit();

    std::map<std::string, SceneBuilder> builders_;
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> op;
    };
    std::vector<PendingLoad> pendingLoads_;
    std::string activeScene_ = "Default";
    bool wakeSuspended_ = false;

    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<std::unique_ptr<Node>> deadNodes_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    bool destroyedSinceFlush_ = false; // a Destroy call may have killed a woken behaviour
    std::vector<Behaviour*> behaviours_; // woken, sorted by executionOrder, then wake order
    std::vector<Behaviour*> snapshot_;

    struct Hook {
        int id;
        FramePhase phase;
        FrameHook hook;
    };
    std::vector<Hook> hooks_;
    std::vector<FrameHook> hookSnapshot_; // the hooks of the phase being run (kept for its capacity)
    int nextHookId_ = 1;

    double frameDelta_ = 1.0 / 60.0;
    FrameMode frameMode_ = FrameMode::Full;
    double deltaTime_ = 0;
    double time_ = 0;
    int64_t frameCount_ = 0;
    int64_t clockMicros_ = 0;
    int64_t fixedMicros_ = 0; // frame time not yet run as fixed steps
    int64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    bool inFrame_ = false;
    bool focus_ = true;
    bool paused_ = false;
    bool quit_ = false;
    bool quitPending_ = false;
    int targetFrameRate_ = -1;
    int sleepTimeout_ = SleepTimeout::SystemSetting;
    int systemLanguage_ = SystemLanguage::English;
    std::string decimalSeparator_ = ".";
    Vec2 screen_{1242, 2688};

    std::vector<UIAnimator*> animators_; // enabled ones
    std::unique_ptr<PointerRouter> pointers_;
    std::unique_ptr<AssetStore> assets_;
    std::unique_ptr<AssetCatalog> catalog_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<TweenRunner> tweens_;
    std::unique_ptr<PhysicsWorld> physics_;
};

} // namespace Platform
