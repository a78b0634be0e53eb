/*
 * Holds the checks that the templated row walk calls for single values: references, keys, signs,
 * placeholders, timer periods and reward rows. Each one reports through the context, which carries
 * the path to the current field and the key sets of the tables. The asset key table is the
 * exception: it is a file-wide pointer that must be set before fields holding asset keys are
 * checked.
 */
#include "tools/tablegen/RowChecks.h"

namespace Quarvel::Tablegen {

void CheckReference(CheckContext& ctx, std::string_view table, int64_t id, bool noneAllowed) {
    // Where none is allowed, negative ids count as none just like 0. Where it is not, 0 is looked
    // up like any other id.
    if (noneAllowed && id <= 0) return;
    auto it = ctx.keys.find(std::string(table));
    if (it == ctx.keys.end()) {
        ctx.Problem("the field names the table " + std::string(table) + ", which is not a keyed table");
        return;
    }
    // An unread table has an empty or partial key set, so looking up ids in it would report good
    // references as broken.
    if (it->second.unread) return;
    if (!it->second.ints.contains(id))
        ctx.Problem("id " + std::to_string(id) + " names no row of " + std::string(table) +
                    (noneAllowed ? " (use 0 for none)" : ""));
}

namespace {
const Platform::AssetKeyTable* g_assetKeys = nullptr;
} // namespace

// Only the pointer is kept, so the table must stay alive for as long as keys are checked. Passing
// null returns to the state without a table.
void SetAssetKeys(const Platform::AssetKeyTable* keys) { g_assetKeys = keys; }

bool IsAssetKey(const std::string& value) { return g_assetKeys != nullptr && g_assetKeys->HasKey(value); }

void CheckAssetKey(CheckContext& ctx, const std::string& value) {
    if (value.empty()) return;
    if (g_assetKeys == nullptr) ctx.Problem("the asset key \"" + value + "\" cannot be checked: no key table was read");
    else if (!g_assetKeys->HasKey(value)) ctx.Problem("the asset key \"" + value + "\" is not in the key table (data/ui/keys)");
}

void CheckL10NKey(CheckContext& ctx, const std::string& key) {
    if (key.empty()) return;
    auto it = ctx.keys.find("TbL10N");
    // A missing localisation table is passed over silently here, whereas CheckReference reports a
    // missing table.
    if (it == ctx.keys.end() || it->second.unread) return;
    if (!it->second.texts.contains(key)) ctx.Problem("the localisation key \"" + key + "\" has no row in TbL10N");
}

void CheckSign(CheckContext& ctx, double value, const std::string& shown, bool positive) {
    // The finite test is needed because a NaN is neither below nor equal to 0 and would slip
    // through. A value of 0 passes as a price but fails as a factor.
    const bool bad = !std::isfinite(value) || value < 0 || (positive && value == 0);
    if (!bad) return;
    ctx.Problem(positive ? "is " + shown + "; it must be above 0 (the game scales, steps or divides by it)"
                         : "is " + shown + "; a price or an amount must be 0 or more");
}

void CheckText(CheckContext& ctx, const std::string& text, const std::string* source, std::string_view sourceName) {
    PlaceholderScan scan = ScanPlaceholders(text);
    if (!scan.problem.empty()) return ctx.Problem(scan.problem);
    if (source == nullptr || text.empty() || source->empty()) return;
    PlaceholderScan original = ScanPlaceholders(*source);
    // The two sets are compared only if the source text scans without a problem, since the indices
    // of a malformed text say nothing about the arguments it needs.
    if (original.problem.empty() && original.indices != scan.indices)
        ctx.Problem("uses the placeholders " + IndicesText(scan.indices) + ", " + std::string(sourceName) + " uses " +
                    IndicesText(original.indices) + "; one set of arguments must fit every language");
}

void CheckTimerPeriod(CheckContext& ctx, double value, int64_t msPerUnit) {
    // The fraction is dropped before scaling: with 1000 ms per unit, 0.9 becomes 0 ms and is
    // reported, while 1.5 becomes 1000 ms and passes.
    const double period = std::trunc(value) * static_cast<double>(msPerUnit);
    if (period < 100)
        ctx.Problem("a repeated timer of " + std::to_string(static_cast<int64_t>(period)) +
                    " ms; timers repeat at 100 ms or more");
}

void CheckRewardRow(const DocReward& reward, CheckContext& ctx) {
    const ERewardType type = reward.Type;
    const bool neverPaid = type == ERewardType::SaiBi || type == ERewardType::NormalChest ||
                           type == ERewardType::premiumChest ||
                           (type == ERewardType::Equipment && ctx.ownTable != "TbEquipStoreItem");
    if (neverPaid) {
        // The row walk has left the reward's fields by the time this runs, so the step puts the
        // field name back on the path for this one message.
        FieldStep step(ctx, "Type");
        ctx.Problem("reward kind " + TableEnumText(type) + " is never paid");
    }
    if (type == ERewardType::Prop) {
        auto props = ctx.keys.find("TbProp");
        if (props != ctx.keys.end() && !props->second.unread && !props->second.ints.contains(reward.Param)) {
            FieldStep step(ctx, "Param");
            ctx.Problem("a prop reward names item " + std::to_string(reward.Param) + ", which has no row in TbProp");
        }
    }
    // A Param of 300 with a Count of 5 passes, while 308 with 2 exceeds the largest double and is
    // reported. A negative count is taken as 0, yet a Param of 400 still fails, because infinity
    // times 0 is NaN.
    if (type == ERewardType::Money &&
        !std::isfinite(std::pow(10.0, reward.Param) * static_cast<double>(std::max(reward.Count, 0)))) {
        FieldStep step(ctx, "Param");
        ctx.Problem("a money reward of 10^" + std::to_string(reward.Param) + " x " + std::to_string(reward.Count) +
                    " is beyond what a double holds");
    }
}

} // namespace Quarvel::Tablegen
