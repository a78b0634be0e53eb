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

void KivCancellationToken::Renew(std::shared_ptr<KivCancellationToken>& token) {
    // Held here: an action may empty or refill the slot.
    std::shared_ptr<KivCancellationToken> held = token;
    if (held) held->Cancel();
    const long holders = held.use_count() - (token == held ? 2 : 1);
    if (!held || holders != 0 || held->life.use_count() != 1) {
        token = std::make_shared<KivCancellationToken>();
        return;
    }
    held->actions.emplace(std::move(held->spare));
    token = std::move(held);
}

void KivCancellationToken::Invoke() {
    // Taken out first: the token counts as cancelled while (and after) its actions run, and an
    // action that removes or adds on it finds it disposed.
    std::vector<Entry> taken = std::move(*actions);
    actions.reset();
    // An action may destroy the token; its storage is kept only when it lives on.
    std::shared_ptr<KivCancellationToken*> alive = life;
    try {
        for (Entry& entry : taken) {
            if (entry.action) entry.action();
        }
    } catch (...) {
        // The remaining actions are not run.
        KivTaskBase::ReportException(std::current_exception());
    }
    taken.clear();
    if (KivCancellationToken* self = *alive) self->spare = std::move(taken);
}

} // namespace Quarvel
