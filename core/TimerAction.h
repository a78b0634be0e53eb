#pragma once
// The timer records of the two kinds of clock and the step they share.
#include "core/EntityCore.h"
#include "core/KivCancellationToken.h"
#include "core/KivTask.h"
#include "core/LogPrinter.h"
#include "core/NumberFormat.h"
#include "core/ObjectPool.h"
#include "core/Ref.h"
#include "core/Systems.h"
#include "core/WeakRef.h"

#include <cstdint>
#include <string>
#include <algorithm>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quarvel {

enum class TimerClass : int {
    None = 0,
    OnceTimer = 1,
    OnceWaitTimer = 2,
    RepeatedTimer = 3,
};

// One timer; taken from the object pool, reset and returned to it when it has run or is removed.
// What a timer carries is held in two typed fields: the callback argument in Object, the task a
// wait completes in Tcs. The timer does not own its argument: once that entity is disposed (or
// its pooled object serves another entity) the handler receives null.
template <class TTime>
struct TimerActionOf {
    int64_t Id = 0;
    Quarvel::TimerClass TimerClass = Quarvel::TimerClass::None;
    WeakRef<Entity> Object;       // the argument handed to the timer handler
    KivTaskCompleter<> Tcs;       // the wait to complete (OnceWaitTimer)
    TTime StartTime = 0;          // when the delay or period started
    TTime Time = 0;               // the delay or the period, in milliseconds
    int Type = 0;                 // the timer number (TimerInvokeType)

    void Reset() {
        Id = 0;
        TimerClass = Quarvel::TimerClass::None;
        Object = nullptr;
        Tcs.Reset();
        StartTime = 0;
        Time = 0;
        Type = 0;
    }
};

// The timers of a clock by id. Nodes of timers that ran or were removed are kept for the next
// new timers, so filing and running timers allocates nothing once the clock is warm.
template <class Action>
class TimerActionMap : public std::unordered_map<int64_t, Action*> {
    using Base = std::unordered_map<int64_t, Action*>;

public:
    static constexpr std::size_t KeepNodes = 64;

    // The spare list takes its room at once: handing a node back never grows it.
    TimerActionMap() { spares_.reserve(KeepNodes); }

    // Files `action` under `id` (replacing what was there).
    void Put(int64_t id, Action* action) {
        auto it = Base::find(id);
        if (it != Base::end()) {
            it->second = action;
            return;
        }
        if (spares_.empty()) {
            Base::emplace(id, action);
            return;
        }
        typename Base::node_type node = std::move(spares_.back());
        spares_.pop_back();
        node.key() = id;
        node.mapped() = action;
        Base::insert(std::move(node));
    }
    // Erases the entry at `it`, keeping its node.
    void Take(typename Base::iterator it) {
        if (spares_.size() >= KeepNodes) {
            Base::erase(it);
            return;
        }
        spares_.push_back(Base::extract(it));
    }

private:
    std::vector<typename Base::node_type> spares_;
};

// A timer of a virtual clock of the time-scale component (times in virtual milliseconds).
struct ScaleTimerAction : TimerActionOf<double> {};
// A timer of the real-time service (times in wall-clock milliseconds since 1970 UTC).
struct TimerAction : TimerActionOf<int64_t> {};

// Runs the handler registered for the timer number `type` with `args` (the invoke of a
// TimerCallback). An unknown number, and the handler's own exception, reach the caller.
void InvokeTimer(int type, Entity* args);

// The step both clocks share, over their fields TimeId, timeOutTime, timeOutTimerIds,
// timerActions and minTime. The scratch queues are rings that keep their storage and TimeId keeps
// the nodes of due times it took out, so timers falling due allocate nothing once warm.
struct TimerSteps {
    template <class Action>
    static Action* NewAction() {
        auto* action = PoolFetch<Action>();
        action->Reset();
        return action;
    }

    template <class Action>
    static void Recycle(Action* action) {
        action->Reset();
        PoolRecycle(action);
    }

    // A new timer of the clock, filed under its due time; returns its id.
    template <class Action, class Clock, class TTime>
    static int64_t NewTimer(Clock& self, Quarvel::TimerClass timerClass, TTime start, TTime time, int type,
                            WeakRef<Entity> args) {
        auto* action = NewAction<Action>();
        action->Id = ++self.idGenerator;
        action->TimerClass = timerClass;
        action->Object = std::move(args);
        action->StartTime = start;
        action->Time = time;
        action->Type = type;
        AddTimer(self, action);
        return action->Id;
    }

    // A once timer due at `tillTime`; one in the past is logged and runs at the next step.
    template <class Action, class Clock, class TTime>
    static int64_t NewOnceTimer(Clock& self, TTime start, TTime tillTime, int type, WeakRef<Entity> args) {
        if (tillTime < start) LogPrinter::Error("new once time too small: " + Format(tillTime));
        return NewTimer<Action>(self, Quarvel::TimerClass::OnceTimer, start, tillTime - start, type, std::move(args));
    }

    // Whether a repeated timer may have this period (100 ms at least); a shorter one is logged.
    template <class N>
    static bool ValidPeriod(N time) {
        if (time >= 100) return true;
        LogPrinter::Error("time too small: " + Format(time));
        return false;
    }

    // A wait timer that completes `tcs` when due; returns its id.
    template <class Action, class Clock, class TTime>
    static int64_t NewWaitTimer(Clock& self, TTime start, TTime time, KivTaskCompleter<> tcs) {
        auto* action = NewAction<Action>();
        action->Id = ++self.idGenerator;
        action->TimerClass = Quarvel::TimerClass::OnceWaitTimer;
        action->Tcs = std::move(tcs);
        action->StartTime = start;
        action->Time = time;
        AddTimer(self, action);
        return action->Id;
    }

    // With a token: cancelling it removes the wait timer `id` of the clock (held by `clock`, a
    // pointer or a Ref) and completes `done` at once. The returned handle withdraws that again.
    template <class Holder>
    static KivCancellationToken::Handle CancelWith(const KivCancellationTokenRef& token, Holder clock, int64_t id,
                                                   KivTaskCompleter<> done) {
        KivCancellationToken* live = token.Get();
        if (live == nullptr) return {};
        return live->Add([clock = std::move(clock), id, done = std::move(done)]() mutable {
            if (Remove(*clock, id)) done.SetResult();
        });
    }

    // Empties the clock (it is disposed or cleared): every pending wait completes as a cancelled
    // one does, in the order the waits began, so their routines go on and end; other timers are
    // dropped. Waits started meanwhile on the emptied clock are not affected.
    template <class Clock>
    static void Clear(Clock& self) {
        using Action = std::remove_pointer_t<typename decltype(self.timerActions)::mapped_type>;
        std::vector<Action*> actions;
        actions.reserve(self.timerActions.size());
        for (auto& [id, action] : self.timerActions) actions.push_back(action);
        self.timerActions.clear();
        self.TimeId.clear();
        self.timeOutTimerIds.Clear();
        self.minTime = std::numeric_limits<decltype(self.minTime)>::max();
        std::sort(actions.begin(), actions.end(), [](const Action* a, const Action* b) { return a->Id < b->Id; });
        for (Action* action : actions) {
            KivTaskCompleter<> tcs = std::move(action->Tcs);
            Recycle(action);
            if (tcs) CatchAndLog([&] { tcs.SetResult(); });
        }
    }

    // Files the action under its due time.
    template <class Clock, class Action>
    static void AddTimer(Clock& self, Action* action) {
        auto due = action->StartTime + action->Time;
        self.TimeId.Add(due, action->Id);
        self.timerActions.Put(action->Id, action);
        if (due < self.minTime) self.minTime = due;
    }

    template <class Clock>
    static bool Remove(Clock& self, int64_t id) {
        if (id == 0) return false;
        auto it = self.timerActions.find(id);
        if (it == self.timerActions.end()) return false;
        auto* action = it->second;
        self.timerActions.Take(it);
        Recycle(action);
        return true;
    }

    // Moves the ids due at `now` (ascending due time, then the order they were added) to
    // timeOutTimerIds, and notes the first due time still ahead in minTime.
    template <class Clock, class TTime>
    static void CollectDue(Clock& self, TTime now) {
        for (const auto& [due, ids] : self.TimeId) {
            if (due > now) {
                self.minTime = due;
                break;
            }
            self.timeOutTime.Enqueue(due);
        }
        // The collected due times are the first keys of TimeId, in order: take them from the front.
        while (self.timeOutTime.Count() != 0) {
            self.timeOutTime.Dequeue();
            auto it = self.TimeId.begin();
            for (int64_t id : it->second) self.timeOutTimerIds.Enqueue(id);
            self.TimeId.Recycle(it);
        }
    }

    // Runs every collected timer that was not removed meanwhile. A timer whose handler throws
    // ends only its own call: the error is logged and the next due timer runs.
    template <class Clock, class Run>
    static void RunDue(Clock& self, Run&& run) {
        while (self.timeOutTimerIds.Count() != 0) {
            int64_t id = self.timeOutTimerIds.Dequeue();
            auto it = self.timerActions.find(id);
            if (it == self.timerActions.end()) continue;
            auto* action = it->second;
            // A repeated timer keeps its entry: its clock files it again before anything runs.
            if (action->TimerClass != Quarvel::TimerClass::RepeatedTimer) self.timerActions.Take(it);
            run(*action);
        }
    }

    // What once and wait timers do; the repeated one is re-filed by its clock before this.
    template <class Action>
    static void RunOnceOrWait(Action& action) {
        switch (action.TimerClass) {
        case Quarvel::TimerClass::OnceWaitTimer: {
            KivTaskCompleter<> tcs = std::move(action.Tcs);
            Recycle(&action);
            CatchAndLog([&] { tcs.SetResult(); });
            break;
        }
        case Quarvel::TimerClass::OnceTimer: {
            int type = action.Type;
            WeakRef<Entity> args = std::move(action.Object);
            Recycle(&action);
            CatchAndLog([&] { InvokeTimer(type, args.Get()); });
            break;
        }
        default:
            Recycle(&action);
            break;
        }
    }

    // Runs the handler of a repeated timer that has been filed again already. The action may be
    // removed (and recycled) by the handler, so its fields are copied first.
    template <class Action>
    static void InvokeRepeated(const Action& action) {
        int type = action.Type;
        WeakRef<Entity> args = action.Object;
        CatchAndLog([&] { InvokeTimer(type, args.Get()); });
    }

    // A number as the log shows it: "1500", "99.9".
    template <class N>
    static std::string Format(N value) {
        if constexpr (std::is_floating_point_v<N>) return NumberFormat::ToShortestText(value);
        else return std::to_string(value);
    }
};

} // namespace Quarvel
