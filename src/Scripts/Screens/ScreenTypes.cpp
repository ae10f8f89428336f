/*
 * Gathers the component type getters of the subject-grouped game screens into one fixed table and
 * hands it out as a read-only span, so that a caller can walk them without including the screens'
 * headers.
 */
#include "Scripts/Screens/ScreenTypes.h"

#include "Scripts/Screens/Account/ServerSelectionModalScreen.h"
#include "Scripts/Screens/Account/SettingScreenAccount.h"
#include "Scripts/Screens/Account/UsernameInputScreen.h"
#include "Scripts/Screens/Buildings/BuildingScreen.h"
#include "Scripts/Screens/Crafting/CraftingScreen.h"
#include "Scripts/Screens/Equipment/EquipDragAndDrop.h"
#include "Scripts/Screens/Equipment/EquipScreen.h"
#include "Scripts/Screens/Equipment/GearListView.h"
#include "Scripts/Screens/Inventory/InventoryScreen.h"
#include "Scripts/Screens/Leaderboards/LeaderboardDetailsScreen.h"
#include "Scripts/Screens/Leaderboards/LeaderboardDisplayScreen.h"
#include "Scripts/Screens/Offers/PurchaseScreen.h"
#include "Scripts/Screens/Portal/PortalScreen.h"
#include "Scripts/Screens/PvP/PVPScreen.h"
#include "Scripts/Screens/Settings/SettingScreenOptions.h"
#include "Scripts/Screens/Settings/SettingScreens.h"
#include "Scripts/Screens/Shell/ShellScreens.h"
#include "Scripts/Screens/SignIn/SocialLoginPopup.h"
#include "Scripts/Screens/Stores/PurchaseConfirmationPopUp.h"
#include "Scripts/Screens/Stores/VillageStoresScreen.h"
#include "Scripts/Screens/Village/AdWatchForRewardScreen.h"
#include "Scripts/Screens/Village/RecentRewardsCollectionScreen.h"
#include "Scripts/Screens/Village/UIVillageShortcutBar.h"

namespace Scripts
{

// The span refers to the table rather than copying it. A screen is added by including its header
// above and listing its getter here; one header can supply several entries, as `SettingScreens.h`
// does with `SettingScreen`, `SettingScreenInfo` and `OptionsScreen`.
std::span<const Engine::ComponentTypeGetter> GameScreenTypes()
{
    // Static, so the table outlives the call; with an automatic array the returned span would
    // dangle. The entries are addresses of functions, not results, so building the table calls
    // none of the getters. Being constant, it can be shared by all callers without one of them
    // changing what another sees.
    static const Engine::ComponentTypeGetter TYPES[] = {
        &BuildingScreen::StaticComponentType,
        &PurchaseConfirmationPopUp::StaticComponentType,
        &VillageStoresScreen::StaticComponentType,
        &SocialLoginPopup::StaticComponentType,
        &SocialLoginButton::StaticComponentType,
        &SettingScreen::StaticComponentType,
        &SettingScreenAccount::StaticComponentType,
        &SettingScreenInfo::StaticComponentType,
        &SettingScreenOptions::StaticComponentType,
        &OptionsScreen::StaticComponentType,
        &UsernameInputScreen::StaticComponentType,
        &ServerSelectionModalScreen::StaticComponentType,
        &LeaderboardDisplayScreen::StaticComponentType,
        &LeaderboardDetailsScreen::StaticComponentType,
        &PVPScreen::StaticComponentType,
        &RecentRewardsCollectionScreen::StaticComponentType,
        &AdWatchForRewardScreen::StaticComponentType,
        &LeaderAbilitiesScreen::StaticComponentType,
        &MonsterScreen::StaticComponentType,
        &ItemSelectionPopupScreen::StaticComponentType,
        &PortalScreen::StaticComponentType,
        &PortalDragAndDropItem::StaticComponentType,
        &InventoryScreen::StaticComponentType,
        &EquipmentScreen::StaticComponentType,
        &EquipScreen::StaticComponentType,
        &PlayerEquipScreen::StaticComponentType,
        &EquipDragAndDrop::StaticComponentType,
        &DragAndDropControl::StaticComponentType,
        &GearListView::StaticComponentType,
        &CraftingScreen::StaticComponentType,
        &CraftingGuaranteePopup::StaticComponentType,
        &UIVillageShortcutBar::StaticComponentType,
        &PurchaseScreen::StaticComponentType,
        &IAPStoreButton::StaticComponentType,
    };
    // The array converts to a span that takes its length from the array type, so there is no
    // separate count to update when an entry is added or removed.
    return TYPES;
}

} // namespace Scripts
