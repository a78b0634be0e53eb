/*
 * Adds the terminal's currency and chase values to the status, then registers the two handlers
 * that react to window events.
 */
#include "frontend/terminal/RegisterTerminal.h"

#include "core/TypeRegistry.h"
#include "frontend/terminal/TerminalFrontEnd.h"
#include "frontend/terminal/TerminalStatus.h"

namespace Quarvel {

void RegisterTerminal(TypeRegistry& r) {
    TerminalStatus::AddCurrencies();
    TerminalStatus::AddChase();
    r.Event<ShowWindowEventTerminalShow>();
    r.Event<HideWindowEventTerminalShow>();
}

} // namespace Quarvel
