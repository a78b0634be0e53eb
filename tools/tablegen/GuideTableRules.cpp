/*
 * Checks the guide tables against the names of the registered handlers and against the rows their
 * numbers point to. For a step the path runs from its Script to the handler's entry, then to the
 * entry's params, a sequence of one-letter kinds that tells Param how to test each number in the
 * row. The other checks cover the number of guides, the chain of dialog lines, the tap bar's times
 * and the quest pictures. Each finding goes into the report and the run carries on, so one pass
 * shows the problems of all these tables.
 */
#include "tools/tablegen/GuideTableRules.h"

#include "tables/Tables.h"
#include "tools/tablegen/BeginnerGuideHandlerNames.h"
#include "tools/tablegen/RowChecks.h"
#include "tools/tablegen/RowPlace.h"

#include <algorithm>
#include <set>
#include <string>

namespace Quarvel::Tablegen {

namespace {

// Joins the registered names for the error text. The separator is added before a name once the
// text has content, so two names come out as "a, b" and one stays bare.
std::string GuideNames() {
    std::string text;
    for (std::string_view name : BeginnerGuideHandlerNames) text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

std::string StepNames() {
    std::string text;
    for (const auto& handler : BeginnerGuideStepHandlerNames) text += (text.empty() ? "" : ", ") + std::string(handler.name);
    return text;
}

// Looks for an exact match of the script's name. The loop takes entries by reference, so the
// returned pointer leads into the handler list itself and stays usable after the return; null
// means that no handler has this name.
const BeginnerGuideStepHandlerName* StepHandler(const std::string& script) {
    for (const auto& handler : BeginnerGuideStepHandlerNames)
        if (handler.name == script) return &handler;
    return nullptr;
}

class Rules : public CrossTableRules {
public:
    using CrossTableRules::CrossTableRules;

    void Guides() {
        const auto& rows = t_.TbBeginnerGuide.DataList();
        // The second row stands for all the extra ones, so three guides still give one problem
        // here.
        if (rows.size() > 1)
            Add(At(t_.TbBeginnerGuide, rows[1].Id, "Id"),
                "at most one guide row: the steps of two guides would wait on the one step wait at once");
        for (const DocBeginnerGuide& row : rows)
            if (std::find(BeginnerGuideHandlerNames.begin(), BeginnerGuideHandlerNames.end(), row.Script) ==
                BeginnerGuideHandlerNames.end())
                Add(At(t_.TbBeginnerGuide, row.Id, "Script"), "no guide handler is registered as \"" + row.Script +
                                                                  "\" (there is " + GuideNames() + "): the guide would never start");
    }

    void Steps() {
        for (const DocBeginnerGuideStep& row : t_.TbBeginnerGuideStep.DataList()) {
            const BeginnerGuideStepHandlerName* handler = StepHandler(row.Script);
            if (handler == nullptr) {
                Add(At(t_.TbBeginnerGuideStep, row.Id, "Script"), "no step handler is registered as \"" + row.Script +
                                                                      "\" (there is " + StepNames() + "): the guide would stop at this step");
                // Without a handler the parameter kinds are unknown, so the row's numbers cannot
                // be checked.
                continue;
            }
            // Just a shortage is reported. If the handler reads two parameters and the row has
            // three, the third is not looked at. Leaving the row here matters, as Param indexes
            // row.Params without a check of its own.
            if (row.Params.size() < handler->params.size()) {
                Add(At(t_.TbBeginnerGuideStep, row.Id, "Params"),
                    row.Script + " reads " + std::to_string(handler->params.size()) + " parameters, the row has " +
                        std::to_string(row.Params.size()));
                continue;
            }
            for (size_t i = 0; i < handler->params.size(); ++i) Param(row, i, handler->params[i]);
        }
    }

    // A loaded game resumes at a line's LoadId: one off the chain from GuideFirstId would start
    // a guide that skips its lines or never ends.
    void DialogLines() {
        // Collects the ids reached by following NextId from GuideFirstId. The insert fails on an
        // id already seen, which ends the walk if the lines form a loop: 1, 2, 3 and back to 2
        // leaves the set 1, 2, 3. A NextId without a row ends it too. If the first line is
        // missing, the set is empty and each LoadId above 0 is reported.
        std::set<int32_t> chain;
        for (const DocGuide* line = t_.TbGuide.GetOrDefault(t_.TbGuideConfig.GuideFirstId); line != nullptr && chain.insert(line->Id).second;
             line = t_.TbGuide.GetOrDefault(line->NextId)) {
        }
        for (const DocGuide& row : t_.TbGuide.DataList())
            if (row.LoadId > 0 && chain.count(row.LoadId) == 0)
                Add(At(t_.TbGuide, row.Id, "LoadId"), "line " + std::to_string(row.LoadId) + " is not on the chain from GuideFirstId " +
                                                          std::to_string(t_.TbGuideConfig.GuideFirstId));
    }

    void TapBar() {
        const DocGuideConfig& c = t_.TbGuideConfig;
        // Both tests are negated so that NaN fails them. A TapMaxTime of exactly 0.5 passes, and
        // 0.4 does not.
        if (!(c.TapReduceTime > 0)) Add(One<TbGuideConfig>("TapReduceTime"), "the tap bar drains one tap per this many seconds, above 0");
        if (!(c.TapMaxTime >= 0.5f))
            Add(One<TbGuideConfig>("TapMaxTime"), "the full bar drains over TapMaxTime - 0.5 s, so it is at least 0.5");
    }

    // The quest bar loads the reward's picture by its Image.
    void Quests() {
        for (const DocQuest& row : t_.TbQuest.DataList())
            if (!IsAssetKey(row.Reward.Image))
                Add(At(t_.TbQuest, row.Id, "Reward"), "the reward's Image \"" + row.Reward.Image +
                                                          "\" is no asset key (data/ui/keys): the quest bar would show no picture");
    }

private:
    // The index i must be below the length of row.Params, which Steps makes sure of before it
    // calls.
    void Param(const DocBeginnerGuideStep& row, size_t i, char kind) {
        const int32_t value = row.Params[i];
        const std::string which = row.Script + "'s Params[" + std::to_string(i) + "] ";
        const SourcePlace place = At(t_.TbBeginnerGuideStep, row.Id, "Params");
        switch (kind) {
        // An 'F' value needs a row in both tables, a 'P' value just the one in TbItem. The else
        // reports a part missing from both once, for TbItem.
        case 'P':
        case 'F':
            if (t_.TbItem.GetOrDefault(value) == nullptr)
                Add(place, which + "names part " + std::to_string(value) + ", which has no TbItem row");
            else if (kind == 'F' && t_.TbEquipment.GetOrDefault(value) == nullptr)
                Add(place, which + "names part " + std::to_string(value) + " to fit, which has no TbEquipment row");
            break;
        case 'C':
            if (t_.TbMergeGrid.GetOrDefault(value) == nullptr)
                Add(place, which + "names cell " + std::to_string(value) + ", which has no TbMergeGrid row");
            break;
        case 'L':
            if (value < 1) Add(place, which + "is an income level of at least 1, is " + std::to_string(value));
            break;
        // A kind without a case passes unchecked, so a new letter in a handler's params needs its
        // own case here.
        default: break;
        }
    }
};

} // namespace

void CheckGuideTables(const Tables& tables, const std::filesystem::path& sourceDir, SourceReport& report) {
    Rules rules(tables, sourceDir, report);
    rules.Guides();
    rules.Steps();
    rules.DialogLines();
    rules.TapBar();
    rules.Quests();
}

} // namespace Quarvel::Tablegen
