#include "core/KivTask.h"

#include "core/KivQuit.h"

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
    // A routine the quit stopped did not fail.
    if (ExceptionHandler && !KivQuit::IsCancelled(e)) ExceptionHandler(std::move(e));
}

namespace TaskDetail {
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

} // namespace TaskDetail
} // namespace Quarvel
