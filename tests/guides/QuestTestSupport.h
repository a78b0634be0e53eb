#pragma once
// The quests on the booted game, on the shipped data or on a data folder whose quest rows are
// the test's own.
#include "blocks/items/ItemHelper.h"
#include "cars/Unit.h"
#include "cars/UnitHelper.h"
#include "core/ClientSceneManagerComponent.h"
#include "core/CurrentScenesComponent.h"
#include "core/EntityEventSystem.h"
#include "guides/QuestComponent.h"
#include "guides/QuestHelper.h"
#include "support/HeadlessGame.h"
#include "support/TableAssets.h"
#include "support/TempFolder.h"
#include "tables/Tables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace questtest {

// A quest row of the test's chain; its reward a few gems.
inline Quarvel::DocQuest Row(int32_t id, int32_t next, Quarvel::QuestType type, int32_t count, int32_t param = 0) {
    Quarvel::DocQuest row;
    row.Id = id;
    row.NextId = next;
    row.Type = type;
    row.Info = "Quest/Info/Race";
    row.Count = count;
    row.Param = param;
    row.Reward.Id = 1;
    row.Reward.Type = Quarvel::ERewardType::Gem;
    row.Reward.Image = "Icon/Reward/Gem";
    row.Reward.Count = 3;
    return row;
}

// The shipped data folder but for the quest rows and the chain's first id (copied: the
// resource folder reads no links).
class QuestData {
public:
    QuestData(const std::vector<Quarvel::DocQuest>& rows, int32_t first) {
        namespace fs = std::filesystem;
        const fs::path shipped(TestSupport::DataDir());
        const fs::path root(folder_.Path());
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.path().filename() != "Configs") fs::copy(entry.path(), root / entry.path().filename(), fs::copy_options::recursive);
        fs::create_directories(root / "Configs");
        Quarvel::DocQuestConfig config;
        config.FirstQuest = first;
        config.QuestPopulateCount = 1;
        for (const auto& entry : fs::directory_iterator(shipped / "Configs")) {
            const std::string name = entry.path().filename().string();
            if (name == "tbquest.bytes") Write(root / "Configs" / name, TestSupport::AssetOf(rows));
            else if (name == "tbquestconfig.bytes")
                Write(root / "Configs" / name, TestSupport::AssetOf(std::vector<Quarvel::DocQuestConfig>{config}));
            else fs::copy_file(entry.path(), root / "Configs" / name);
        }
    }
    const std::string& Path() const { return folder_.Path(); }

private:
    static void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    TestSupport::TempFolder folder_{"vorlane-quest-data"};
};

class QuestGame {
public:
    bool Start(const std::string& dataFolder = {}) {
        if (!dataFolder.empty()) game.dataFolder = dataFolder;
        // The guides run, so the quests stay locked until a test opens them (with the guides
        // switched off, the dialog guide's end opens them at start-up).
        game.beginnerGuide = guides;
        game.dialogGuide = guides;
        if (!game.Boot()) return false;
        game.RunUntilStarted();
        return game.Finished();
    }
    bool Restart() {
        if (!game.Restart()) return false;
        game.RunUntilStarted();
        return game.Finished();
    }
    Quarvel::EntityScene& Client() { return *Quarvel::ClientSceneManagerComponentSystem::Get(1); }
    Quarvel::EntityScene& Current() { return *Quarvel::CurrentScenesComponentSystem::CurrentScene(Client()); }
    Quarvel::QuestComponent& Quests() { return *Quarvel::QuestHelper::GetComponent(Current()); }
    Quarvel::Quest* Cur() { return Quarvel::QuestHelper::GetCurQuest(Current()); }
    Quarvel::Quest& QuestOf(int32_t id) { return *Quarvel::QuestComponentSystem::Get(Quests(), id); }
    template <class E>
    void Publish(E e) { Quarvel::EntityEventSystem::Instance()->Publish(Current(), std::move(e)); }
    // Claims the quest and lets the claim's handlers run.
    void Claim(int32_t id) {
        Quarvel::QuestHelper::GetQuestReward(Current(), id);
        game.RunFrames(1);
    }

    TestSupport::HeadlessGame game;
    bool guides = true; // false: no guide mask, the quests open as the first window shows
};

// The part of that kind with the highest level in the tables.
inline int32_t TopPart(Quarvel::EquipmentType type, int32_t* level = nullptr) {
    int32_t best = 0, bestLevel = -1;
    for (const Quarvel::DocItem& row : Quarvel::ItemHelper::LoadedTables().TbItem.DataList()) {
        const Quarvel::DocEquipment* part = Quarvel::ItemHelper::GetItemEquipmentDoc(row.Id);
        if (part != nullptr && part->Type == type && part->Level > bestLevel) {
            best = row.Id;
            bestLevel = part->Level;
        }
    }
    if (level != nullptr) *level = bestLevel;
    return best;
}

} // namespace questtest
