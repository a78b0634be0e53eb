#include "core/KivTask.h"

namespace Quarvel {

void KivTaskBase::AddExceptionHandler(Handler handler) {
    if (!handler) return;
    if (!ExceptionHandler) {
        ExceptionHandler = std::move(handler);
        return;
    }
    Handler combined = [first = std::move(ExceptionHandler), second = std::move(handler)](std::exception_ptr e) {
        first(e);
        second(e);
    };
    ExceptionHandler = std::move(combined);
}

void KivTaskBase::ReportException(std::exception_ptr e) {
    if (ExceptionHandler) ExceptionHandler(std::move(e));
}

namespace TaskDetail {
namespace {
// The coroutine the innermost Resume loop runs now, and the slot where it may park the next one.
std::coroutine_handle<> g_running;
std::coroutine_handle<>* g_next = nullptr;
} // namespace

void ThrowAlreadyCompleted() { throw KivTaskInvalidOperation(AlreadyCompletedText); }

void ThrowNotCompleted(bool hasValue) {
    // The two task kinds report this with slightly different texts.
    if (hasValue)
        throw KivTaskNotSupported(
            "Kivask does not allow call GetResult directly when task not completed. Please use 'await'.");
    throw KivTaskNotSupported(
        "KivTask does not allow call GetResult directly when task not completed. Please use 'await'.");
}

void ThrowEmptyHandle() { throw std::logic_error("KivTask handle is empty (moved from or already awaited)"); }

void ReportCompletedTwice() {
    KivTaskBase::ReportException(std::make_exception_ptr(KivTaskInvalidOperation(AlreadyCompletedText)));
}

void AnyTask::await_resume() {
    KivTaskStateBase* s = std::exchange(s_, nullptr);
    std::exception_ptr failure = std::exchange(s->exception, nullptr);
    release_(s);
    if (failure) std::rethrow_exception(failure);
}

namespace {
// Out of line on purpose: one routine serves every result type.
KivVoid Forget(AnyTask task) { co_await std::move(task); }
} // namespace

void AwaitAndForget(AnyTask task) { Forget(std::move(task)); }

void Resume(std::coroutine_handle<> continuation) {
    struct Restore {
        std::coroutine_handle<> running;
        std::coroutine_handle<>* next;
        ~Restore() {
            g_running = running;
            g_next = next;
        }
    } restore{g_running, g_next};

    std::coroutine_handle<> pending = continuation;
    while (pending) {
        std::coroutine_handle<> current = std::exchange(pending, nullptr);
        g_running = current;
        g_next = &pending;
        current.resume();
    }
}

bool IsResumedByLoop(std::coroutine_handle<> routine) noexcept {
    return g_next != nullptr && g_running == routine;
}

void Continue(bool resumedByLoop, std::coroutine_handle<> continuation) {
    if (!continuation) return;
    if (resumedByLoop) {
        // The loop that resumed the finished routine runs the awaiter once the routine has
        // returned to it, one level up, instead of one level deeper.
        *g_next = continuation;
        return;
    }
    Resume(continuation);
}

} // namespace TaskDetail
} // namespace Quarvel
