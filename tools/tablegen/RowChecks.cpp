#include "tools/tablegen/RowChecks.h"

namespace Quarvel::Tablegen {

void CheckReference(CheckContext& ctx, std::string_view table, int64_t id, bool noneAllowed) {
    if (noneAllowed && id <= 0) return;
    auto it = ctx.keys.find(std::string(table));
    if (it == ctx.keys.end()) {
        ctx.Problem("the field names the table " + std::string(table) + ", which is not a keyed table");
        return;
    }
    if (!it->second.ints.contains(id))
        ctx.Problem("id " + std::to_string(id) + " names no row of " + std::string(table) +
                    (noneAllowed ? " (use 0 for none)" : ""));
}

namespace {
const Platform::AssetKeyTable* g_assetKeys = nullptr;
} // namespace

void SetAssetKeys(const Platform::AssetKeyTable* keys) { g_assetKeys = keys; }

void CheckAssetKey(CheckContext& ctx, const std::string& value) {
    if (value.empty()) return;
    if (g_assetKeys == nullptr) ctx.Problem("the asset key \"" + value + "\" cannot be checked: no key table was read");
    else if (!g_assetKeys->HasKey(value)) ctx.Problem("the asset key \"" + value + "\" is not in the key table (data/ui/keys)");
}

void CheckTimerPeriod(CheckContext& ctx, double value, int64_t msPerUnit) {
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
        FieldStep step(ctx, "Type");
        ctx.Problem("reward kind " + TableEnumText(type) + " is never paid");
    }
    if (type == ERewardType::Money &&
        !std::isfinite(std::pow(10.0, reward.Param) * static_cast<double>(std::max(reward.Count, 0)))) {
        FieldStep step(ctx, "Param");
        ctx.Problem("a money reward of 10^" + std::to_string(reward.Param) + " x " + std::to_string(reward.Count) +
                    " is beyond what a double holds");
    }
}

} // namespace Quarvel::Tablegen
