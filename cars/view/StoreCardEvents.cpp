/*
 * Turns a store claim into one analytics event: an advert item sends its event name alone, other
 * cost types send a different name with the row id and the cost type's text.
 */
#include "cars/view/StoreCardEvents.h"

#include "ads/ADSdkWrapper.h"
#include "blocks/items/ItemHelper.h"
#include "tables/Tables.h"

#include <string>

namespace Quarvel {

KivTask<> EquipStoreItemClaimEventTrackUnlock::Run(EntityScene&, EquipStoreItemClaimEvent a) {
    // DocData needs a live item, so an empty or disposed reference sends nothing.
    if (!a.data || a.data->IsDisposed()) co_return;
    const DocEquipStoreItem& row = a.data->DocData();
    const DocDesignEventConfig& names = ItemHelper::LoadedTables().TbDesignEventConfig;
    if (row.CostType == EquipStoreCostType::Ad)
        ADSdkWrapper::TrackCustomEvent(names.EquipStoreUnlockItemAd);
    else
        ADSdkWrapper::TrackCustomEvent(names.EquipStoreUnlockItem,
                                       {std::to_string(row.Id), std::string(TableEnumText(row.CostType))});
}

} // namespace Quarvel
