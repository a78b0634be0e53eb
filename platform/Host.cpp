/*
 * Owns the root nodes and the subsystems and drives them through one fixed order of work per
 * frame. Behaviours sit in a list sorted by execution order, and each pass runs over a copy of it,
 * as callbacks may create or destroy objects. Destroyed objects leave the tree at once but stay
 * allocated until the flush at the end of the frame, so pointers in such a copy remain readable.
 * Scene loads wait for the next frame step, and a quit asked for inside a frame waits for its end.
 */
#include "platform/Host.h"

#include "platform/AssetCatalog.h"
#include "platform/AssetStore.h"
#include "platform/Clock.h"
#include "platform/PointerRouter.h"
#include "platform/Haptics.h"
#include "platform/PhysicsWorld.h"
#include "platform/Layout.h"
#include "platform/TextSpriteSet.h"
#include "platform/TweenRunner.h"
#include "platform/UIAnimator.h"
#include "platform/Lifecycle.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform {

namespace {
Host* g_host = nullptr;
const char* kDontDestroyScene = "DontDestroyOnLoad";
} // namespace

Host::Host() {
    if (g_host != nullptr) throw std::logic_error("a host is already running");
    // From here on Instance() finds this host, while the subsystems below are still null until
    // their line has run.
    g_host = this;
    pointers_ = std::make_unique<PointerRouter>(*this);
    assets_ = std::make_unique<AssetStore>();
    catalog_ = std::make_unique<AssetCatalog>(*assets_);
    haptics_ = std::make_unique<Haptics>();
    tweens_ = std::make_unique<TweenRunner>();
    physics_ = std::make_unique<PhysicsWorld>();
}

Host::~Host() {
    inFrame_ = false;
    pendingLoads_.clear();
    physics_->MuteCallbacks();
    // OnDestroy callbacks may create nodes; destroy those too (a few rounds at most).
    for (int round = 0; round < 8 && !roots_.empty(); ++round) {
        // Destroy takes the node out of roots_, so the loop runs over the copy that Roots()
        // returns.
        for (Node* root : Roots()) Destroy(root);
        FlushDestroyed();
    }
    behaviours_.clear();
    animators_.clear();
    hooks_.clear();
    // The subsystems outlast the nodes, whose OnDestroy may still use them. The catalog was built
    // on the asset store and goes before it; g_host is cleared last, so Get() works throughout.
    pointers_.reset();
    catalog_.reset();
    assets_.reset();
    haptics_.reset();
    tweens_.reset();
    physics_.reset();
    TextSpriteSet::Clear();
    g_host = nullptr;
}

Host* Host::Instance() { return g_host; }

Host& Host::Get() {
    if (g_host == nullptr) throw std::logic_error("no host is running");
    return *g_host;
}

// ---- scenes

void Host::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool Host::HasScene(const std::string& name) const { return builders_.count(name) != 0; }

std::shared_ptr<AsyncOperation> Host::LoadScene(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    // An unknown name yields an operation that has already failed, never a null pointer, so
    // callers can treat both cases alike.
    if (!HasScene(name)) {
        std::string message = "Scene '" + name + "' couldn't be loaded: no scene of that name is registered";
        Log(LogLevel::Error, message);
        op->Fail(message);
        return op;
    }
    // Only queued: the old scene stays until ProcessSceneLoads runs in the next step, and the
    // operation completes there.
    pendingLoads_.push_back({name, op});
    return op;
}

void Host::ProcessSceneLoads() {
    // Loads requested while these run wait for the next step.
    std::vector<PendingLoad> loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& load : loads) LoadNow(load.name, load.op);
}

void Host::LoadNow(const std::string& name, const std::shared_ptr<AsyncOperation>& op) {
    // Only roots marked by DontDestroyOnLoad outlive the load. The others are freed by the flush
    // at the end of this frame.
    for (Node* root : Roots())
        if (!root->dontDestroyOnLoad_) Destroy(root);
    // The new scene starts in a fresh world: a second run replays the first.
    physics_->Reset();
    activeScene_ = name;
    std::string failure;
    // Holds back waking while the builder runs, so no behaviour wakes in a half-built scene. It
    // must be cleared on the failure path too, which is why the exception is caught here.
    wakeSuspended_ = true;
    try {
        builders_[name](*this);
    } catch (const std::exception& e) {
        failure = "building scene '" + name + "' failed: " + e.what();
        Log(LogLevel::Error, failure);
    }
    wakeSuspended_ = false;
    // Every root built (also those the builder marked to survive loads); woken ones are skipped.
    for (Node* root : Roots())
        if (root->IsAlive() && root->ActiveSelf()) detail::Lifecycle::Activate(*root);
    // After a failed build the roots made so far stay and have been woken, and the new name is
    // already the active scene; only the operation tells of the failure.
    if (failure.empty())
        op->Complete();
    else
        op->Fail(failure);
}

void Host::DontDestroyOnLoad(Node* node) {
    if (node == nullptr || node->IsDestroyed()) return;
    if (node->Parent() != nullptr || !node->inScene_) {
        Log(LogLevel::Warning, "DontDestroyOnLoad only works for root nodes: " + node->Path());
        return;
    }
    node->dontDestroyOnLoad_ = true;
    // Roots(scene) compares this name, so the node no longer counts among those of the scene it
    // came from.
    node->sceneName_ = kDontDestroyScene;
}

// ---- nodes

Node* Host::CreateNode(std::string name, Node* parent) {
    if (parent != nullptr) return parent->AddChild(std::move(name));
    auto node = std::unique_ptr<Node>(new Node(std::move(name)));
    Node* raw = node.get();
    AddRoot(std::move(node));
    return raw;
}

// Takes ownership of a detached tree. Unlike the empty node CreateNode makes, it may already carry
// components, so an active root is activated here.
Node* Host::Adopt(std::unique_ptr<Node> tree, Node* parent) {
    if (!tree) return nullptr;
    if (parent != nullptr) return parent->AdoptChild(std::move(tree));
    if (tree->Parent() != nullptr || tree->inScene_) throw std::invalid_argument("Adopt: the node is not detached");
    Node* raw = tree.get();
    AddRoot(std::move(tree));
    if (raw->ActiveSelf()) detail::Lifecycle::Activate(*raw);
    return raw;
}

void Host::AddRoot(std::unique_ptr<Node> root, size_t index) {
    // A root that is added again starts afresh: it joins the active scene and loses its mark to
    // survive loads.
    root->parent_ = nullptr;
    root->inScene_ = true;
    root->dontDestroyOnLoad_ = false;
    root->sceneName_ = activeScene_;
    // An index past the end appends.
    index = std::min(index, roots_.size());
    Node* raw = root.get();
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(root));
    LayoutRebuilder::MarkLayoutForRebuild(*raw);
}

std::unique_ptr<Node> Host::TakeRoot(Node* root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [root](const auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    // Ownership passes to the caller. The scene fields are reset so that Adopt accepts the node
    // again.
    std::unique_ptr<Node> owned = std::move(*it);
    roots_.erase(it);
    owned->inScene_ = false;
    owned->dontDestroyOnLoad_ = false;
    owned->sceneName_.clear();
    return owned;
}

size_t Host::RootIndex(const Node* root) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == root) return i;
    // 0 also stands for "not found", so a caller that needs certainty must compare the pointer, as
    // MoveRoot does.
    return 0;
}

void Host::MoveRoot(Node* root, size_t index) {
    size_t from = RootIndex(root);
    if (from >= roots_.size() || roots_[from].get() != root) return;
    // The index is the position after the removal: in A, B, C, moving A to 2 gives B, C, A.
    index = std::min(index, roots_.size() - 1);
    std::unique_ptr<Node> owned = std::move(roots_[from]);
    roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(from));
    roots_.insert(roots_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
}

std::vector<Node*> Host::Roots() const {
    std::vector<Node*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) out.push_back(r.get());
    return out;
}

std::vector<Node*> Host::Roots(const std::string& scene) const {
    std::vector<Node*> out;
    for (const auto& r : roots_)
        if (r->sceneName_ == scene) out.push_back(r.get());
    return out;
}

Node* Host::Find(std::string_view path) const {
    // The leading slash is optional: "/a/b/c" and "a/b/c" both look for the root "a" and then for
    // "b/c" below it.
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->Name() != rootName) continue;
        if (slash == std::string_view::npos) return r.get();
        // The first root of that name decides; a later one with the same name is not searched.
        return r->Find(path.substr(slash + 1));
    }
    return nullptr;
}

Node* Host::FindWithTag(std::string_view tag) const {
    Node* found = nullptr;
    // Depth first, a node before its children. An inactive node hides its whole subtree. The
    // lambda receives itself as `self` because it cannot name itself.
    auto visit = [&](auto& self, Node& n) -> bool {
        if (!n.ActiveSelf()) return false;
        if (n.CompareTag(tag)) {
            found = &n;
            return true;
        }
        for (size_t i = 0; i < n.ChildCount(); ++i)
            if (self(self, *n.Child(i))) return true;
        return false;
    };
    for (const auto& r : roots_)
        if (visit(visit, *r)) break;
    return found;
}

void Host::Destroy(Node* node) {
    if (node == nullptr || node->IsDestroyed()) return;
    // The lifecycle calls come before the detaching, while the node still has its place in the
    // tree. The memory is then parked in deadNodes_, as the caller may be a method of an object in
    // this very node.
    detail::Lifecycle::DestroyNode(*node);
    destroyedSinceFlush_ = true;
    std::unique_ptr<Node> owned = node->Detach();
    if (owned) deadNodes_.push_back(std::move(owned));
}

void Host::Destroy(Component* component) {
    if (component == nullptr || component->IsDestroyed()) return;
    detail::Lifecycle::DestroyComponent(*component);
    destroyedSinceFlush_ = true;
    std::unique_ptr<Component> owned = component->GetNode().DetachComponent(component);
    if (owned) deadComponents_.push_back(std::move(owned));
}

void Host::FlushDestroyed() {
    // A woken behaviour dies only through Destroy: without a call since the last flush there is
    // nothing to drop, and the frame skips the pass over every behaviour.
    if (!destroyedSinceFlush_) return;
    // Reset before the work, so a Destroy during it is noticed by the next flush.
    destroyedSinceFlush_ = false;
    // Must come before the objects are freed, since IsAlive reads the object.
    std::erase_if(behaviours_, [](Behaviour* b) { return !b->IsAlive(); });
    while (!deadComponents_.empty() || !deadNodes_.empty()) {
        // Each list is moved out before its objects are freed, so additions made meanwhile go to
        // the member list and are handled in the next round.
        auto components = std::move(deadComponents_);
        deadComponents_.clear();
        components.clear();
        auto nodes = std::move(deadNodes_);
        deadNodes_.clear();
        nodes.clear();
    }
}

void Host::RegisterBehaviour(Behaviour* behaviour) {
    // upper_bound puts a behaviour behind those of equal order, so equals run in the order they
    // registered. With orders 0, 0, 5 a new 0 goes to index 2. UpdatePass relies on this sorting
    // for its search.
    auto at = std::upper_bound(behaviours_.begin(), behaviours_.end(), behaviour->executionOrder,
                               [](int order, const Behaviour* b) { return order < b->executionOrder; });
    behaviours_.insert(at, behaviour);
}

// ---- frames

int Host::RunFrames(int n, double dtSeconds) {
    // A nested run would overwrite snapshot_ while a pass is still walking it.
    if (inFrame_) {
        Log(LogLevel::Error, "RunFrames was called from inside a frame; no frame was run");
        return 0;
    }
    // A negative step means the host's own frame length; zero is a valid step that moves no time.
    if (dtSeconds < 0) dtSeconds = frameDelta_;
    int ran = 0;
    // A quit ends the run early, so the result may be less than n.
    while (ran < n && !quit_) {
        Step(dtSeconds);
        ++ran;
    }
    return ran;
}

void Host::Step(double dt) {
    inFrame_ = true;
    ++frameCount_;
    deltaTime_ = dt;
    time_ += dt;
    AdvanceClock(dt);
    // Loads come before input and the passes, so a new scene takes part in the same frame.
    ProcessSceneLoads();
    assets_->Step();
    catalog_->Step();
    pointers_->ProcessQueue(dt);
    RunHooks(FramePhase::Input);
    RunFixedSteps(dt);
    const bool full = frameMode_ == FrameMode::Full;
    tweens_->SetAppliesViews(full);
    UpdatePass(false);
    // Tweens and animators move between Update and LateUpdate: LateUpdate sees this frame's
    // animated values.
    tweens_->Step(dt);
    RunHooks(FramePhase::Tweens);
    StepAnimators(dt);
    UpdatePass(true);
    RunHooks(FramePhase::LateFrame);
    // Comes after LateUpdate, so marks made anywhere in the frame are settled in the same frame.
    if (full) LayoutRebuilder::RebuildAll();
    FlushDestroyed();
    assets_->FlushUnloaded();
    inFrame_ = false;
    // inFrame_ is already false here, and the flush is done, so quit handlers meet no dead
    // behaviours from this frame.
    if (quitPending_) FinishQuit();
}

void Host::RunFixedSteps(double dt) {
    // Time is kept in whole microseconds, and what is short of a full step carries over. If a step
    // were 20000, two frames of 15000 would run no step and then one, leaving 10000.
    fixedMicros_ += static_cast<int64_t>(std::llround(dt * 1e6));
    int64_t due = fixedMicros_ / kFixedStepMicros;
    const int64_t most = kMaxFixedMicrosPerFrame / kFixedStepMicros;
    if (due > most) {
        Log(LogLevel::Warning, "a frame of " + std::to_string(std::llround(dt * 1000)) + " ms ran " + std::to_string(most) +
                                   " fixed steps and dropped " + std::to_string(due - most));
        // The time of the dropped steps goes as well, otherwise they would come due again in the
        // next frame. The part below one step is kept.
        fixedMicros_ -= (due - most) * kFixedStepMicros;
        due = most;
    }
    for (int64_t i = 0; i < due && !quitPending_; ++i) {
        fixedMicros_ -= kFixedStepMicros;
        FixedStep();
    }
}

void Host::FixedStep() {
    inFixedStep_ = true;
    ++fixedStepCount_;
    physics_->BeginStep();
    if (snapshot_.capacity() < behaviours_.size()) snapshot_.reserve(behaviours_.capacity());
    snapshot_.assign(behaviours_.begin(), behaviours_.end());
    // FixedUpdate runs before the simulation, so what it changes counts in this step, and
    // collision callbacks follow with the result. An earlier behaviour may have destroyed or
    // disabled a later one, hence the test for each.
    for (Behaviour* b : snapshot_)
        if (b->IsAlive() && b->IsActiveAndEnabled()) detail::Lifecycle::Call(*b, "FixedUpdate", [b] { b->FixedUpdate(); });
    snapshot_.clear();
    physics_->Simulate(static_cast<float>(FixedDeltaTime()));
    physics_->DispatchCallbacks();
    inFixedStep_ = false;
}

void Host::StepAnimators(double dt) {
    // No copy: a step only moves the animator's clock, it calls out to nothing.
    for (UIAnimator* a : animators_)
        if (a->IsAlive() && a->IsActiveAndEnabled()) a->Step(dt);
}

void Host::AdvanceClock(double dt) {
    // A real clock moves by itself; only a fake one has to be pushed.
    if (!Clock::IsFake()) return;
    int64_t before = clockMicros_ / 1000;
    clockMicros_ += static_cast<int64_t>(std::llround(dt * 1e6));
    // The difference of two whole millisecond totals loses no fractions: three frames of 16667
    // microseconds advance the clock by 16, 17 and 17 ms, 50 in all.
    int64_t delta = clockMicros_ / 1000 - before;
    if (delta != 0) Clock::Advance(delta);
}

void Host::UpdatePass(bool late) {
    // Copy assignment would size the snapshot exactly, so every new behaviour would cost an
    // allocation; grown with the list instead, it reallocates only when the list does.
    if (snapshot_.capacity() < behaviours_.size()) snapshot_.reserve(behaviours_.capacity());
    // The list is sorted by order, so a model-only pass starts at the game's entry object.
    auto from = behaviours_.begin();
    if (frameMode_ == FrameMode::ModelOnly)
        from = std::lower_bound(behaviours_.begin(), behaviours_.end(), Behaviour::kGameExecutionOrder,
                                [](const Behaviour* b, int order) { return b->executionOrder < order; });
    // A behaviour registered during the pass is not in the copy and first runs in the next one.
    snapshot_.assign(from, behaviours_.end());
    for (Behaviour* b : snapshot_) {
        if (!b->IsAlive() || !b->IsActiveAndEnabled()) continue;
        if (late)
            detail::Lifecycle::Call(*b, "LateUpdate", [b] { b->LateUpdate(); });
        else
            detail::Lifecycle::Call(*b, "Update", [b] { b->Update(); });
    }
    snapshot_.clear();
}

int Host::AddFrameHook(FramePhase phase, FrameHook hook) {
    // Ids count up and are not reused here, so removing an old id cannot hit a newer hook.
    int id = nextHookId_++;
    hooks_.push_back({id, phase, std::move(hook)});
    return id;
}

void Host::RemoveFrameHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Host::RunHooks(FramePhase phase) {
    // Copies of this phase's hooks: hooks added or removed by a hook count from the next run.
    hookSnapshot_.clear();
    for (const Hook& h : hooks_)
        if (h.phase == phase) hookSnapshot_.push_back(h.hook);
    for (FrameHook& hook : hookSnapshot_) {
        // A hook that throws is logged and the rest still run.
        try {
            hook();
        } catch (const std::exception& e) {
            Log(LogLevel::Error, std::string("frame hook failed: ") + e.what());
        }
    }
    hookSnapshot_.clear();
}

// ---- signals

void Host::Broadcast(const char* what, const std::function<void(Behaviour&)>& call) {
    // A copy of its own, not snapshot_: a behaviour may set focus or pause from inside a pass that
    // is walking that one.
    std::vector<Behaviour*> targets = behaviours_;
    for (Behaviour* b : targets) {
        if (!b->IsAlive() || !b->IsActiveAndEnabled()) continue;
        detail::Lifecycle::Call(*b, what, [&] { call(*b); });
    }
}

void Host::SetFocus(bool hasFocus) {
    if (focus_ == hasFocus) return;
    // Stored before the broadcast, so a handler that sets the same value again returns at once
    // instead of recursing.
    focus_ = hasFocus;
    Broadcast("OnApplicationFocus", [hasFocus](Behaviour& b) { b.OnApplicationFocus(hasFocus); });
}

void Host::SetPause(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    Broadcast("OnApplicationPause", [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Host::Quit() {
    if (quit_ || quitPending_) return;
    if (inFrame_) {
        quitPending_ = true;
        return;
    }
    FinishQuit();
}

void Host::FinishQuit() {
    quitPending_ = false;
    // Set before the handlers run, so a Quit() call from one of them does nothing and the signal
    // goes out once.
    quit_ = true;
    Broadcast("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
}

} // namespace Platform
