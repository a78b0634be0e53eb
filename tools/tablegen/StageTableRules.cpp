/*
 * Checks the loaded chapter, stage, sub-stage, stage config and race config tables against each
 * other and adds a line to the report for each broken rule. Building the Rules object first walks
 * every chapter's stage chain and notes which chapter holds each stage; the stage rule reads that
 * map, while the Novice rule walks a chain again. CheckStageTables then runs the rules one after
 * another. A finding in one rule does not stop the next, so one run can list problems from all of
 * them.
 */
#include "tools/tablegen/StageTableRules.h"

#include "tables/Tables.h"
#include "tools/tablegen/RowPlace.h"

#include <map>
#include <set>
#include <sstream>
#include <string>

namespace Quarvel::Tablegen {

namespace {

// The stage chain of a chapter; a loop (reported by the chain check) ends it.
template <class Visit>
void WalkStages(const Tables& t, int32_t startId, Visit&& visit) {
    // Ids already visited. The insert fails on a repeat, so a chain 1 -> 2 -> 1 visits 1 and 2
    // once each and stops; without it a loop would never end. An id that has no row ends the walk
    // too, and a start id without a row visits nothing.
    std::set<int32_t> seen;
    for (const DocStage* row = t.TbStage.GetOrDefault(startId); row != nullptr && seen.insert(row->Id).second;
         row = t.TbStage.GetOrDefault(row->NextId))
        visit(*row);
}

class Rules : public CrossTableRules {
public:
    // The map must be filled before StagePreIds runs, so it is done here. emplace keeps the first
    // entry, so a stage reached from two chapters belongs to the one that comes first in the
    // chapter table.
    Rules(const Tables& tables, const std::filesystem::path& dir, SourceReport& report) : CrossTableRules(tables, dir, report) {
        for (const DocChapter& chapter : t_.TbChapter.DataList())
            WalkStages(t_, chapter.StartId, [&](const DocStage& stage) { chapterOf_.emplace(stage.Id, chapter.Id); });
    }

    void StagePreIds();
    void ChapterPreIds();
    void Opponents();
    void SubStageRows();
    void Config();
    void Gears();
    void StartGauge();

private:
    // False for an unknown chapter as well as for a chain without a Novice stage. The walk has no
    // early exit, so found keeps its value once it is set.
    bool HasNovice(int32_t chapterId) const {
        const DocChapter* chapter = t_.TbChapter.GetOrDefault(chapterId);
        if (chapter == nullptr) return false;
        bool found = false;
        WalkStages(t_, chapter->StartId, [&](const DocStage& stage) {
            found = found || stage.StageType == StageType::Novice;
        });
        return found;
    }
    // Gives 0 for a stage that no chapter's chain reaches.
    int32_t ChapterOf(int32_t stageId) const {
        auto it = chapterOf_.find(stageId);
        return it == chapterOf_.end() ? 0 : it->second;
    }

    std::map<int32_t, int32_t> chapterOf_; // stage -> the chapter whose chain holds it
};

// A stage opens with a stage of its own chapter.
void Rules::StagePreIds() {
    for (const DocStage& row : t_.TbStage.DataList()) {
        // A PreId of 0 or less names no stage, so there is nothing to compare.
        if (row.PreId <= 0 || t_.TbStage.GetOrDefault(row.PreId) == nullptr) continue; // the reference check names it
        // If stage 12 is in chapter 2's chain and its PreId 7 is in chapter 1's, 1 differs from 2
        // and row 12 is reported. A PreId stage outside every chain compares as 0 and is reported
        // for stage 12 as well.
        if (ChapterOf(row.PreId) != ChapterOf(row.Id))
            Add(At(t_.TbStage, row.Id, "PreId"), "stage " + std::to_string(row.PreId) + " is not of the same chapter as stage " +
                                                     std::to_string(row.Id));
    }
}

// A chapter opens once the first Novice stage of the chapter it names is complete.
void Rules::ChapterPreIds() {
    for (const DocChapter& row : t_.TbChapter.DataList()) {
        if (row.PreId <= 0 || t_.TbChapter.GetOrDefault(row.PreId) == nullptr) continue;
        if (!HasNovice(row.PreId))
            Add(At(t_.TbChapter, row.Id, "PreId"), "chapter " + std::to_string(row.PreId) +
                                                       " has no Novice stage, so this chapter could never open");
    }
}

// The opponent of a race is driven by a unit AI.
void Rules::Opponents() {
    for (const DocSubStage& row : t_.TbSubStage.DataList()) {
        const DocUnit* unit = t_.TbUnit.GetOrDefault(row.EnemyId);
        // An EnemyId without a unit row is passed over here; whether ids name rows is checked with
        // the field declarations.
        if (unit != nullptr && unit->AIId <= 0)
            Add(At(t_.TbSubStage, row.Id, "EnemyId"), "unit " + std::to_string(row.EnemyId) + " is no bot (its AIId is " +
                                                          std::to_string(unit->AIId) + ")");
    }
}

// A race has a track, and its first win and loss rewards are the race coins shown and paid.
void Rules::SubStageRows() {
    for (const DocSubStage& row : t_.TbSubStage.DataList()) {
        // The negated test also catches a NaN, which a plain "<= 0" would let through.
        if (!(row.TrackLength > 0))
            Add(At(t_.TbSubStage, row.Id, "TrackLength"), "must be above 0, is " + std::to_string(row.TrackLength));
        // Only the first reward is bound to Gem; later entries may be of other types. The empty
        // test has to come first, as front() on an empty list is undefined.
        if (!row.WinRewards.empty() && row.WinRewards.front().Type != ERewardType::Gem)
            Add(At(t_.TbSubStage, row.Id, "WinRewards"), "the first reward is paid as race coins, so it must be Gem, is " +
                                                             TableEnumText(row.WinRewards.front().Type));
        if (!row.LoseRewards.empty() && row.LoseRewards.front().Type != ERewardType::Gem)
            Add(At(t_.TbSubStage, row.Id, "LoseRewards"), "the first reward is paid as race coins, so it must be Gem, is " +
                                                              TableEnumText(row.LoseRewards.front().Type));
    }
}

void Rules::Config() {
    const std::vector<int32_t>& physical = t_.TbStageConfig.StagePhysical;
    if (physical.size() != 4)
        Add(One<TbStageConfig>("StagePhysical"), "holds " + std::to_string(physical.size()) +
                                                     " entries; it must hold four, for Novice, Pro, Elite and Inferno");
    // Runs over the entries that are there, even when their number is wrong, so a short list with
    // a negative cost gets both messages.
    for (size_t i = 0; i < physical.size(); ++i)
        if (physical[i] < 0)
            Add(One<TbStageConfig>("StagePhysical"), "entry " + std::to_string(i) + " is " + std::to_string(physical[i]) +
                                                         "; a petrol cost must be 0 or more");
    const DocRaceConfig& race = t_.TbRaceConfig;
    // Pairing each field name with its value lets one loop check all six and name the field at
    // fault. A cool-down of exactly 0 passes.
    const std::pair<const char*, int64_t> coolDowns[] = {
        {"NoviceCoolDown", race.NoviceCoolDown},   {"ProCoolDown", race.ProCoolDown},
        {"EliteCoolDown", race.EliteCoolDown},     {"InfernoCoolDown", race.InfernoCoolDown},
        {"InfernoRepeatCoolDown", race.InfernoRepeatCoolDown}, {"WatchAdReduceCoolDown", race.WatchAdReduceCoolDown},
    };
    for (const auto& [field, value] : coolDowns)
        if (value < 0) Add(One<TbRaceConfig>(field), "is " + std::to_string(value) + "; a cool-down must be 0 ms or more");
}

// Stream output keeps six significant digits and drops trailing zeros, so a float 0.35 reads
// "0.35" in a message, where std::to_string would give "0.350000".
std::string Num(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The gauge and gear rows the drag race reads: caps that rise, a red zone below the top of every
// gear a bot must leave, needles that start before the gauge's first band, times that pass.
void Rules::Gears() {
    const DocStageConfig& c = t_.TbStageConfig;
    // Starting from 0 makes the first cap subject to the same test: it must be above 0.
    float last = 0;
    for (size_t i = 0; i < c.GearRangeList.size(); ++i) {
        float v = c.GearRangeList[i];
        if (v <= last || v > 1)
            Add(One<TbStageConfig>("GearRangeList"), "entry " + std::to_string(i) + " is " + Num(v) +
                                                         "; the caps must rise strictly within (0, 1]");
        // The entry becomes the new floor even when it was reported. With 0.5, 0.3, 0.4 only 0.3
        // is named, because 0.4 is then compared with 0.3.
        last = v;
    }
    // Total width of the orange, green and orange bands that follow a gear's start. With widths
    // 0.1, 0.2 and 0.1 it is 0.4: a gear starting at 0.5 ends its bands at 0.9 and passes, one
    // starting at 0.65 ends them at 1.05 and is reported.
    const double stretch = static_cast<double>(c.OrangeFirstRange) + c.GreenRange + c.OrangeSecondRange;
    // Entry 0 is skipped and the check stops after gear 5; a shorter list is checked as far as it
    // goes.
    for (size_t g = 1; g <= 5 && g < c.GearStartList.size(); ++g)
        if (c.GearStartList[g] + stretch >= 1)
            Add(One<TbStageConfig>("GearStartList"), "gear " + std::to_string(g) + " leaves no red below 1 (its bands end at " +
                                                         Num(c.GearStartList[g] + stretch) + "), so a bot would never shift");
    // Compares only the gears that both lists hold, again from 1 on, so neither index can run past
    // its list. Equal positions are reported too.
    for (size_t g = 1; g < c.GearStartPositionList.size() && g < c.GearStartList.size(); ++g)
        if (c.GearStartPositionList[g] >= c.GearStartList[g])
            Add(One<TbStageConfig>("GearStartPositionList"), "gear " + std::to_string(g) + " starts its needle at " +
                                                                 Num(c.GearStartPositionList[g]) + ", not below its first band at " +
                                                                 Num(c.GearStartList[g]));
    // Entry 1 is read only when the list has at least two entries.
    if (c.GearStartList.size() > 1 && c.GuildStartPosition >= c.GearStartList[1])
        Add(One<TbStageConfig>("GuildStartPosition"), "is " + Num(c.GuildStartPosition) + ", not below the first gear's band at " +
                                                          Num(c.GearStartList[1]));
    for (const auto& [zone, time] : c.ShiftColorTimeDict)
        if (time <= 0) Add(One<TbStageConfig>("ShiftColorTimeDict"), TableEnumText(zone) + " is " + Num(time) + "; a shift time must be above 0");
    for (size_t i = 0; i < c.GearSpeedUpTimeList.size(); ++i)
        if (c.GearSpeedUpTimeList[i] <= 0)
            Add(One<TbStageConfig>("GearSpeedUpTimeList"), "entry " + std::to_string(i) + " is " + Num(c.GearSpeedUpTimeList[i]) +
                                                               "; a time must be above 0");
    if (c.AiTimeMul <= 0) Add(One<TbStageConfig>("AiTimeMul"), "is " + Num(c.AiTimeMul) + "; it must be above 0");
    // Run from here, so CheckStageTables does not call it separately.
    StartGauge();
}

// Perfect start holds the start gauge within 0.01 of the launch band's centre and may overshoot
// by one frame's rise (at 60 frames a second): all of that must stay in the green.
void Rules::StartGauge() {
    const DocStageConfig& c = t_.TbStageConfig;
    if (c.StartTurnReduceMul <= 0)
        Add(One<TbStageConfig>("StartTurnReduceMul"), "is " + Num(c.StartTurnReduceMul) + "; it must be above 0");
    if (c.StartTurnAddMul <= 0) {
        Add(One<TbStageConfig>("StartTurnAddMul"), "is " + Num(c.StartTurnAddMul) + "; it must be above 0");
        // The width test below needs a positive rise per second; with 0 or less its result would
        // mean nothing, so only this problem is reported.
        return;
    }
    const double halfWidth = static_cast<double>(c.GreenRange) / 2;
    // With StartTurnAddMul 0.6 one frame adds 0.6 / 60 = 0.01, so the half width must exceed 0.02.
    // A GreenRange of 0.05 gives 0.025 and passes; 0.03 gives 0.015 and is reported. An exact tie
    // is reported as well, apart from rounding.
    if (halfWidth <= 0.01 + c.StartTurnAddMul / 60.0)
        Add(One<TbStageConfig>("StartTurnAddMul"), "is " + Num(c.StartTurnAddMul) + "; the launch band's half width " +
                                                       Num(halfWidth) + " must exceed 0.01 + " + Num(c.StartTurnAddMul) + " / 60");
}

} // namespace

// The order of the calls sets the order of the lines in the report. The chapter map is complete
// once the constructor returns.
void CheckStageTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    Rules rules(tables, sourceDir, report);
    rules.StagePreIds();
    rules.ChapterPreIds();
    rules.Opponents();
    rules.SubStageRows();
    rules.Config();
    rules.Gears();
}

} // namespace Quarvel::Tablegen
