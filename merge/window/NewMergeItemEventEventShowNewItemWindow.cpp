/*
 * Passes the event's itemId to the main screen if one is found, and otherwise finishes at once.
 */
#include "merge/window/NewMergeItemEventEventShowNewItemWindow.h"

#include "world/window/UIMain.h"

namespace Quarvel {

KivTask<> NewMergeItemEventEventShowNewItemWindow::Run(EntityScene& scene, NewMergeItemEvent a) {
    if (UIMain* main = UIMainSystem::Find(scene)) UIMainSystem::CreateNewPartBtn(*main, a.itemId);
    co_return;
}

} // namespace Quarvel
