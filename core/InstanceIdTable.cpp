/*
 * The first id of a run brings a page into the directory, and the last to leave sends it to the
 * free list. The directory stays at most half full, so a probe for an absent key meets an empty
 * slot and ends. chunks_ owns the pages, which never move.
 */
#include "core/InstanceIdTable.h"

#include <utility>

namespace Quarvel {

// Id 35 has key 2 and cell 3. The entity must not be null, since a null cell means absent.
bool InstanceIdTable::Add(int64_t id, Entity* entity) {
    uint64_t key = KeyOf(id);
    Page* page = FindPage(key);
    if (page == nullptr) page = AddPage(key);
    Entity*& cell = page->cells[CellOf(id)];
    if (cell != nullptr) return false;
    cell = entity;
    ++page->live;
    ++count_;
    return true;
}

bool InstanceIdTable::Remove(int64_t id) {
    uint64_t key = KeyOf(id);
    Page* page = FindPage(key);
    if (page == nullptr) return false;
    Entity*& cell = page->cells[CellOf(id)];
    if (cell == nullptr) return false;
    cell = nullptr;
    --count_;
    // Comes after the cell is cleared: TakeFreePage hands pages out without wiping them.
    if (--page->live == 0) RemovePage(key);
    return true;
}

InstanceIdTable::Page* InstanceIdTable::TakeFreePage() {
    if (freePages_ == nullptr) {
        chunks_.push_back(std::make_unique<Page[]>(PagesPerChunk));
        Page* chunk = chunks_.back().get();
        for (size_t i = PagesPerChunk; i-- > 0;) {
            chunk[i].nextFree = freePages_;
            freePages_ = &chunk[i];
        }
    }
    Page* page = freePages_;
    freePages_ = page->nextFree;
    page->nextFree = nullptr;
    return page;
}

InstanceIdTable::Page* InstanceIdTable::AddPage(uint64_t key) {
    // At 64 slots the 33rd page gives 66 > 64, which doubles the directory before a slot is
    // chosen.
    if (2 * (pages_ + 1) > directory_.size()) GrowDirectory();
    Page* page = TakeFreePage();
    InsertSlot(key, page);
    ++pages_;
    return page;
}

void InstanceIdTable::InsertSlot(uint64_t key, Page* page) {
    size_t mask = directory_.size() - 1;
    size_t i = Hash(key) & mask;
    while (directory_[i].page != nullptr) i = (i + 1) & mask;
    directory_[i] = Slot{key, page};
}

// The page's cells are all empty again; it goes back to the free list.
void InstanceIdTable::RemovePage(uint64_t key) {
    size_t mask = directory_.size() - 1;
    size_t i = Hash(key) & mask;
    while (directory_[i].key != key || directory_[i].page == nullptr) i = (i + 1) & mask;
    Page* page = directory_[i].page;
    page->nextFree = freePages_;
    freePages_ = page;
    --pages_;
    // Backward-shift deletion: pull later cells of the probe run into the hole.
    size_t hole = i;
    for (size_t j = (i + 1) & mask; directory_[j].page != nullptr; j = (j + 1) & mask) {
        size_t home = Hash(directory_[j].key) & mask;
        // True when home lies cyclically in (hole, j]: moved ahead of its home, the slot would be
        // lost to FindPage. With hole 62 and j 1, home 63 stays and home 62 moves.
        bool between = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (between) continue;
        directory_[hole] = directory_[j];
        hole = j;
    }
    directory_[hole] = Slot{};
}

void InstanceIdTable::GrowDirectory() {
    std::vector<Slot> old = std::move(directory_);
    // Sizes stay powers of two, as the probe masks need.
    directory_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    for (const Slot& slot : old)
        if (slot.page != nullptr) InsertSlot(slot.key, slot.page);
}

} // namespace Quarvel
