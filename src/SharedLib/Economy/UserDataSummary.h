#pragma once
/// The summary of the player's holdings that goes with analytics events as
/// user properties: dungeon and merging levels, entity counts by kind, and
/// the numbers of scrolls and choice boxes.
///
/// The summary is kept between calls and only brought up to date, so that
/// the analytics send the properties again only when one of them changed.

#include <string>

#include "CoreLib/Values/Value.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Inventory/IInventoryManager.h"

namespace Core::Economy
{

class UserDataSummary
{
public:
    static constexpr const char* DUNGEON_LEVELS_KEY = "DungeonLevels";
    static constexpr const char* MERGE_LEVELS_KEY = "MergeLevels";
    static constexpr const char* TOTAL_ENTITIES_KEY = "AllEntities";
    static constexpr const char* TOTAL_MONSTERS_KEY = "Monsters";
    static constexpr const char* TOTAL_LEADERS_KEY = "Leaders";
    static constexpr const char* TOTAL_EQUIPMENT_KEY = "Equipment";
    static constexpr const char* TOTAL_RUNES_KEY = "Runes";
    static constexpr const char* TOTAL_SCROLLS_KEY = "Scrolls";
    static constexpr const char* TOTAL_CHOICE_BOXES_KEY = "ChoiceBoxes";

    UserDataSummary(const IInventoryManager& inventory, const Data::IGameData& gameData);
    /// A summary that is handed the game data on every call, as the rules' utilities do with the current data.
    explicit UserDataSummary(const IInventoryManager& inventory);

    /// Brings the summary up to date and hands it out; true when any entry changed (the first call fills it).
    /// Needs the game data given at construction.
    bool GetCurrentUserData(ValueMap& currentUserData);
    /// The same against `gameData`.
    bool GetCurrentUserData(ValueMap& currentUserData, const Data::IGameData& gameData);

private:
    bool StoreIfChanged(const std::string& key, std::int64_t count);

    const IInventoryManager& m_inventory;
    const Data::IGameData* m_gameData = nullptr;
    ValueMap m_cachedUserData;
};

} // namespace Core::Economy
