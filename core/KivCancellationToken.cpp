#include "core/KivCancellationToken.h"

#include "core/KivTask.h"

#include <stdexcept>

namespace Quarvel {

KivCancellationToken::KivCancellationToken()
    : actions(std::in_place), life(std::make_shared<KivCancellationToken*>(this)) {}

KivCancellationToken::~KivCancellationToken() { *life = nullptr; }

KivCancellationToken::Handle KivCancellationToken::Add(Action action) {
    if (!actions) throw std::logic_error("KivCancellationToken is already cancelled");
    actions->push_back(Entry{++lastId, std::move(action)});
    return Handle{lastId};
}

void KivCancellationToken::Remove(Handle handle) {
    if (!actions) return;
    for (auto it = actions->begin(); it != actions->end(); ++it) {
        if (it->id == handle.id) {
            actions->erase(it);
            return;
        }
    }
}

void KivCancellationToken::Cancel() {
    if (!actions) return;
    Invoke();
}

void KivCancellationToken::Invoke() {
    // Taken out first: the token counts as cancelled while (and after) its actions run, and an
    // action that removes or adds on it finds it disposed.
    std::vector<Entry> taken = std::move(*actions);
    actions.reset();
    try {
        for (Entry& entry : taken) {
            if (entry.action) entry.action();
        }
    } catch (...) {
        // The remaining actions are not run.
        KivTaskBase::ReportException(std::current_exception());
    }
}

} // namespace Quarvel
