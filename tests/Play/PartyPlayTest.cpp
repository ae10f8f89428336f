/*
 * Plays the village's portal, bag and party screens in a running client, and walks one dungeon,
 * checking what is shown against the inventory, the session and the game's texts. Each test makes
 * its own temporary folder and a PlayClient on it, boots to the village, opens a screen through
 * the screen manager and then acts through taps and drags. Nothing happens between frames, so a
 * check on something the client does over time comes after RunUntil or a number of Frames. Screens
 * are read in two ways: as scene objects found by path, and as values in a ModelContext; several
 * checks require the two to agree.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Session/SessionData.h"
#include "Play/PlayClient.h"
#include "Scripts/Screens/Inventory/InventoryScreen.h"
#include "Scripts/Screens/Portal/PortalScreen.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/ITransitionManager.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "Scripts/UI/Tabs/UITabController.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TempFolder.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace
{

using Testing::PlayClient;

constexpr const char* PORTAL = "PortalScreen";
// The path fits each scroll in the list, not one object. Find and Drag resolve it to the last
// fitting object in scene order, while FindAll returns them all.
constexpr const char* FIRST_SCROLL = "PortalScreen/Window/Scrolls/List/Scroll";
constexpr const char* SLOT = "PortalScreen/Window/Slot";

// Pushes the screen directly, without the village's buttons, and then runs frames until it stands
// on top and has stopped moving. The client must already have booted, since the screen manager is
// used unchecked.
bool Open(PlayClient& client, const char* screen)
{
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->PushScreen(std::string(screen));
    return client.RunUntilScreen(screen);
}

// The cast also guards the type: a different screen on top, or an empty layer, gives null, so
// callers assert on the result before using it.
template <typename T>
T* Top()
{
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    return dynamic_cast<T*>(screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->GetTop());
}

/// How a monster's corner tells its level.
std::string LevelText(std::int32_t level)
{
    // The placeholder is seven characters long, which is the count replaced: a text "Lv {level}"
    // with level 5 becomes "Lv 5". The text must contain the placeholder, as replace throws when
    // find reports no position.
    std::string text = Core::Data::GameText::Get("InventoryLevel");
    return text.replace(text.find("{level}"), 7, std::to_string(level));
}

/// The bag, opened over a booted village; null when it never showed.
Scripts::InventoryScreen* OpenBag(PlayClient& client)
{
    // The steps run left to right and stop at the first failure, so the bag is not pushed over a
    // boot that went wrong.
    return client.BootToVillage() && Open(client, "InventoryScreen") ? Top<Scripts::InventoryScreen>() : nullptr;
}

/// The row the bag's card shows; null while it shows none.
std::shared_ptr<Core::Storage::InventoryInstance> SelectedRow(Scripts::InventoryScreen& bag)
{
    const std::optional<Core::Value> selected = (*bag.modelContext())[Scripts::InventoryScreen::SELECTED_ITEM_KEY];
    const auto* map = selected.has_value() ? selected->GetMap() : nullptr;
    // Three cases count as showing nothing: no value under the key, a value that is no map, and a
    // map pointer that is null. A map without an "Instance" entry gives null below.
    if (map == nullptr || *map == nullptr)
    {
        return nullptr;
    }
    const auto found = (*map)->find("Instance");
    return found != (*map)->end() ? found->second.GetObject<Core::Storage::InventoryInstance>() : nullptr;
}

TEST(PartyPlayTest, AScrollDroppedInThePortalAndUsedStartsItsExpedition)
{
    // The folder is declared before the client, so it is destroyed after it: the client still has
    // its data folder while it shuts down.
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    ASSERT_TRUE(Open(client, PORTAL));
    auto* portal = Top<Scripts::PortalScreen>();
    ASSERT_NE(portal, nullptr);

    // Each scroll tells how hard its dungeon is for the party, by the name of its band.
    std::set<std::string> bands;
    for (const char* band : {"Trivial", "Easy", "Even", "Hard", "Deadly"})
    {
        // The text ids are put together from the band, so "Easy" looks up "DifficultyEasyName".
        // The set holds the shown names, which is what the labels are compared with.
        bands.insert(Core::Data::GameText::Get(std::string("Difficulty") + band + "Name"));
    }
    // The screen can be on top before its list has entries, so the first scroll is waited for
    // separately.
    ASSERT_TRUE(client.RunUntil([&] { return client.Find(FIRST_SCROLL) != nullptr; }));
    client.Frames(5);
    const std::vector<Engine::SceneObject*> shownBands = client.FindAll(std::string(FIRST_SCROLL) + "/Difficulty/Text");
    // Both searches count active objects only. With three scrolls and one hidden difficulty text
    // the counts would be 3 and 2, and the check would fail.
    EXPECT_EQ(shownBands.size(), client.FindAll(FIRST_SCROLL).size()) << "every scroll shows its difficulty";
    for (const Engine::SceneObject* band : shownBands)
    {
        EXPECT_TRUE(bands.contains(band->GetComponent<Engine::UILabel>()->Text()))
            << band->GetComponent<Engine::UILabel>()->Text();
    }
    client.Shot("portal");

    // Using an empty slot uses nothing and says what is missing; a refused drop (onto the backdrop) leaves the
    // scroll in the list.
    ASSERT_TRUE(client.Tap("PortalScreen/Window/Use"));
    ASSERT_TRUE(client.RunUntilScreen("AlertScreen"));
    ASSERT_TRUE(client.TapAlertButton("Okay"));
    EXPECT_TRUE(client.RunUntilScreen(PORTAL));
    // The title takes no scrolls, so this drop must leave both the list and the portal's selection
    // as they were.
    ASSERT_TRUE(client.Drag(FIRST_SCROLL, "PortalScreen/Window/Title"));
    ASSERT_NE(client.Find(FIRST_SCROLL), nullptr) << "a drop nowhere returns the scroll to the list";
    EXPECT_EQ(portal->currentSelection(), nullptr);

    // A drop is checked from three sides: the screen's selection, the model value under
    // SELECTED_KEY, and the scroll object now standing below the slot's "Held".
    ASSERT_TRUE(client.Drag(FIRST_SCROLL, SLOT));
    ASSERT_NE(portal->currentSelection(), nullptr) << client.DescribeState();
    EXPECT_TRUE((*portal->modelContext())[Scripts::PortalScreen::SELECTED_KEY].has_value());
    Engine::SceneObject* held = client.Find("PortalScreen/Window/Slot/Held/Scroll");
    ASSERT_NE(held, nullptr);
    // The entry knows its screen and its own context, which is the one selected.
    const auto* entry = held->GetComponent<Scripts::PortalDragAndDropItem>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->screenScript.Get(), portal);
    EXPECT_EQ(entry->modelContext.Get(), portal->currentSelection());

    // Dragged back, the slot empties; dropped again and used, the scroll's expedition starts.
    ASSERT_TRUE(client.Drag("PortalScreen/Window/Slot/Held/Scroll", "PortalScreen/Window/Scrolls"));
    // The selection and the model value have to be cleared together; a value left in the model
    // would still tell the screen's bindings that a scroll is chosen.
    EXPECT_EQ(portal->currentSelection(), nullptr);
    EXPECT_FALSE((*portal->modelContext())[Scripts::PortalScreen::SELECTED_KEY].has_value());
    ASSERT_TRUE(client.Drag(FIRST_SCROLL, SLOT));
    ASSERT_TRUE(client.Tap("PortalScreen/Window/Use"));
    // A new player's party has a place free (for the monster waiting in the village): setting out asks first.
    ASSERT_TRUE(client.Tap("ExpeditionConfirmationPopup/Window/Launch"));
    auto stages = client.Systems()->GetSystem<Scripts::IStageManager>();
    auto transitions = client.Systems()->GetSystem<Scripts::ITransitionManager>();
    // The dungeon stage can be the current one while the transition to it still runs, so the wait
    // asks for both.
    EXPECT_TRUE(client.RunUntil(
        [&]
        {
            return dynamic_cast<Scripts::DungeonStage*>(stages->GetCurrentStage()) != nullptr &&
                   !transitions->isTransitioning();
        }))
        << client.DescribeState();
}

// "Step through" with no scroll in the slot says why nothing happens: drag one in, or, holding none, that the
// market sells them. Nothing is spent and no walk starts.
TEST(PartyPlayTest, SteppingThroughWithAnEmptySlotSaysWhatIsMissing)
{
    // Each case pairs what the player holds with the title and text the alert must show. The first
    // keeps the scrolls a new player starts with; the second takes them away before the portal
    // opens.
    const struct
    {
        const char* holding;
        bool keepScrolls;
        const char* titleId;
        const char* textId;
    } cases[] = {
        {"scrolls in the bag", true, "PortalEmptySlotTitle", "PortalEmptySlotDesc"},
        {"no scroll at all", false, "PortalNoScrollsTitle", "PortalNoScrollsDesc"},
    };
    for (const auto& [holding, keepScrolls, titleId, textId] : cases)
    {
        SCOPED_TRACE(holding);
        // The folder and the client are made anew for each case, so the scrolls removed in one are
        // not missing in another.
        Testing::TempFolder data;
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage());
        if (!keepScrolls)
        {
            auto inventory = client.Systems()->GetSystem<Core::IInventoryManager>();
            const auto loadout = client.Systems()->GetSystem<ModelBinding::SessionData>()->playerLoadout.Value();
            const Core::InventoryContext scope = inventory->GetContext();
            // The rows are gathered first and removed afterwards, so the loop over GetInstances
            // does not remove from what it is walking.
            std::vector<Core::InventoryRow> scrolls;
            for (const auto& row : inventory->GetInstances())
            {
                if (row->type == Core::GetID("Scroll"))
                {
                    scrolls.push_back(row);
                }
            }
            for (const Core::InventoryRow& row : scrolls)
            {
                ASSERT_TRUE(inventory->Remove(row, *loadout->context));
            }
            // The session's inventory values are brought up to date after the removals, and the
            // task is awaited, so the portal opens on the list without scrolls.
            const Core::Task<> shown =
                client.Systems()->GetSystem<ModelBinding::SessionData>()->UpdateInventoryScriptables();
            ASSERT_TRUE(client.RunUntil([&] { return shown.IsCompleted(); }));
        }
        ASSERT_TRUE(Open(client, PORTAL));
        client.Frames(5);
        // Holdings returns a sorted list without empty counts, so the comparison at the end does
        // not depend on the order in which the inventory gives its entries.
        const auto before = client.Holdings();
        ASSERT_TRUE(client.Tap("PortalScreen/Window/Use"));
        ASSERT_TRUE(client.RunUntilScreen("AlertScreen"));
        client.Frames(5);
        EXPECT_EQ(client.LabelText("AlertScreen/Window/Title"), Core::Data::GameText::Get(titleId));
        EXPECT_EQ(client.LabelText("AlertScreen/Window/Content"), Core::Data::GameText::Get(textId));
        client.Shot(keepScrolls ? "portal-empty-slot" : "portal-no-scroll");
        ASSERT_TRUE(client.TapAlertButton("Okay"));
        EXPECT_TRUE(client.RunUntilScreen(PORTAL)) << "the portal is still open";
        EXPECT_EQ(client.Holdings(), before) << "nothing was spent";
    }
}

TEST(PartyPlayTest, TheInventoryShowsEachCategoryAndTheFirstItemInDetail)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    auto* inventory = OpenBag(client);
    ASSERT_NE(inventory, nullptr);
    EngineLib::ModelContext& model = *inventory->modelContext();
    // The size of the selected item's map serves as the sign that the card has something to show;
    // no value, or a value that is no map, counts as 0.
    const auto selectedSize = [&]
    {
        const std::optional<Core::Value> selected = model[Scripts::InventoryScreen::SELECTED_ITEM_KEY];
        return selected.has_value() && selected->GetMap() != nullptr ? (*selected->GetMap())->size() : 0U;
    };
    ASSERT_TRUE(client.RunUntil([&] { return selectedSize() > 0; })) << "the first category's first item is shown";
    // The bag opens with the tab of the category it shows marked, and only that one.
    const std::vector<Engine::SceneObject*> chosen = client.FindAll("InventoryScreen/Tabs/Tab/Chosen");
    // FindAll skips inactive objects, so a tab whose mark is hidden is not counted here.
    ASSERT_EQ(chosen.size(), 1u) << "one tab is marked";
    client.Frames(60);
    client.Shot("bag");
    // Each monster's corner tells its level, the number the party screen shows, and no count of one.
    const std::vector<Engine::SceneObject*> units = client.FindAll("InventoryScreen/Page/Scroll/Items/Item");
    ASSERT_FALSE(units.empty());
    for (Engine::SceneObject* unit : units)
    {
        // Level and amount are read from the entry's own model and then compared with its labels,
        // so the check holds whatever monsters the new player was given.
        std::int32_t level = 0;
        std::int64_t amount = 0;
        auto* context = unit->GetComponent<EngineLib::ModelContext>();
        ASSERT_TRUE(context->SearchWithKey("Level", level));
        ASSERT_TRUE(context->SearchWithKey("Amount", amount));
        Engine::SceneObject* shown = unit->FindChild("Level");
        ASSERT_TRUE(shown != nullptr && shown->ActiveInHierarchy());
        EXPECT_EQ(shown->FindChild("Value")->GetComponent<Engine::UILabel>()->Text(), LevelText(level));
        // The badge shows only for more than one: an amount of 1 hides it, an amount of 3 shows
        // it.
        EXPECT_EQ(unit->FindChild("Badge")->ActiveInHierarchy(), amount > 1);
    }
    EXPECT_EQ(chosen.front()->Parent(), client.FindAll("InventoryScreen/Tabs/Tab").front())
        << "the first tab is marked";
    // The bag opens on its default category, the units.
    Scripts::UITabController* tabs = inventory->m_categoryTabController.Get();
    // The choice is checked in the controller too: its index, the first object of its collection
    // and the button it reports must all mean the same tab.
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->selectedIndex, 0);
    Engine::SceneObject* first = (*tabs->m_uiCollection.Get())[0];
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(tabs->selectedButton(), first);

    // The last tab lists the scrolls, the first of which is shown in detail.
    const auto shownType = [&]
    {
        // With no row shown the type reads as 0, so the wait below simply goes on until the card
        // has a row of the scroll type.
        const auto row = SelectedRow(*inventory);
        return row != nullptr ? row->type : std::int32_t{0};
    };
    // Boot leaves pushes of its own on their way for a few frames; a player taps once the screen has settled.
    client.Frames(30);
    // All the tabs share this path, and Tap goes to the last fitting object in scene order, which
    // is how it reaches the last tab.
    ASSERT_TRUE(client.Tap("InventoryScreen/Tabs/Tab"));
    EXPECT_TRUE(client.RunUntil([&] { return shownType() == Core::GetID("Scroll"); })) << client.DescribeState();
    const std::optional<Core::Value> items = model[Scripts::InventoryScreen::ITEMS_KEY];
    ASSERT_TRUE(items.has_value() && items->GetList() != nullptr);
    auto holdings = client.Systems()->GetSystem<Core::IInventoryManager>();
    std::size_t scrolls = 0;
    for (const auto& row : holdings->GetInstances())
    {
        scrolls += row->type == Core::GetID("Scroll") ? 1U : 0U;
    }
    // The list must have one entry for each scroll row in the inventory. Rows are counted, not
    // amounts, so a row holding several scrolls still adds 1.
    EXPECT_EQ((*items->GetList())->size(), scrolls);
}

// The bag's card tells a monster's numbers (its health, might and speed, what it wears counted) and the level of
// what is selected beside its picture; a piece of gear has none of its own, and a scroll shows none.
TEST(PartyPlayTest, TheBagsCardTellsTheNumbersOfWhatIsSelected)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    auto* inventory = OpenBag(client);
    ASSERT_NE(inventory, nullptr);
    client.Frames(30);
    const std::vector<Engine::SceneObject*> tabs = client.FindAll("InventoryScreen/Tabs/Tab");
    ASSERT_EQ(tabs.size(), 4u);
    // The index picks the tab, hasNumbers says whether the card has an entity part at all, and
    // ownNumbers whether that part lists stats. Gear is the case between: it has an entity but no
    // stats.
    const struct
    {
        std::size_t tab;
        const char* shot;
        bool hasNumbers;
        bool ownNumbers;
    } cases[] = {
        {0, "bag-monster", true, true},
        {1, "bag-leader", true, true},
        {2, "bag-gear", true, false},
        {3, "bag-scroll", false, false},
    };
    for (const auto& [tab, shot, hasNumbers, ownNumbers] : cases)
    {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(client.Press(*tabs[tab]));
        const auto shownRow = [&] { return SelectedRow(*inventory); };
        // shownEntity sets this as a side effect, so it must be called before the variable is
        // read. The wait below does so in each round, which also keeps the pointer from being one
        // found in an earlier frame.
        Engine::SceneObject* entity = nullptr;
        const auto shownEntity = [&]() -> Core::EntityPtr
        {
            entity = client.Find("InventoryScreen/Page/Detail/Entity");
            auto* context = entity != nullptr ? entity->GetComponent<EngineLib::ModelContext>() : nullptr;
            const std::optional<Core::Value> instance = context != nullptr ? (*context)["Instance"] : std::nullopt;
            return instance.has_value() ? instance->GetObject<Core::EntityInstance>() : nullptr;
        };
        ASSERT_TRUE(client.RunUntil(
            [&]
            {
                const auto row = shownRow();
                // Monsters, leaders and gear are all rows of the type "Entity"; only the scroll
                // tab expects another type.
                if (row == nullptr || row->type != Core::GetID(hasNumbers ? "Entity" : "Scroll"))
                {
                    return false;
                }
                const Core::EntityPtr shown = shownEntity();
                // The row and the entity part of the card may not change in the same frame.
                // Comparing the ids makes sure both speak of the same item; for a scroll the
                // entity part has to be gone from view.
                return hasNumbers ? shown != nullptr && shown->persententId == row->id && entity->ActiveInHierarchy()
                                  : entity == nullptr;
            }))
            << "the card shows the tab's first item";
        client.Frames(30);
        client.Shot(shot);
        const auto row = shownRow();
        EXPECT_EQ(client.LabelText("InventoryScreen/Page/Detail/Frame/Level/Value"), LevelText(row->level));
        if (!hasNumbers)
        {
            EXPECT_TRUE(client.FindAll("InventoryScreen/Page/Detail/Entity/Stats/Stat").empty());
            continue;
        }
        const Core::EntityPtr shown = shownEntity();
        std::vector<std::string> expected;
        for (const char* stat : {"Health", "Might", "Speed"})
        {
            // A stat below 1 is expected to have no entry. With Health 12, Might 0 and Speed 3 the
            // card must show "12" and "3", in that order.
            if (shown->GetStat(stat) >= 1)
            {
                expected.push_back(std::to_string(shown->GetStat(stat)));
            }
        }
        std::vector<std::string> amounts;
        for (Engine::SceneObject* stat : client.FindAll("InventoryScreen/Page/Detail/Entity/Stats/Stat/Amount"))
        {
            amounts.push_back(stat->GetComponent<Engine::UILabel>()->Text());
        }
        // This checks the expectation itself: gear must yield no stats and monsters at least one,
        // so an empty list cannot match an empty card unnoticed.
        EXPECT_EQ(expected.empty(), !ownNumbers);
        EXPECT_EQ(amounts, expected);
    }
}

// The party's and the leader's screens tell each monster's level in its corner as the bag does, not as a bare
// number.
TEST(PartyPlayTest, ThePartyScreensTellEachMonstersLevel)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    // A monster of the party grows a level from a fight's experience, which the walk's end writes to its row: every
    // screen tells the new level.
    auto entities = client.Systems()->GetSystem<Core::IEntityManager>();
    auto session = client.Systems()->GetSystem<ModelBinding::SessionData>();
    auto rewards = client.Systems()->GetSystem<Core::IRewardContainer>();
    auto inventory = client.Systems()->GetSystem<Core::IInventoryManager>();
    ASSERT_NE(rewards, nullptr);
    Core::EntityPtr grown;
    for (const Core::EntityPtr& entity : *session->playerOwnedEntities.Value())
    {
        // The last entity that is both carried by someone and named Sproutling is kept; the others
        // leave the earlier find in place.
        grown = entity->EquippedBy() != nullptr && entity->GetData()->name.str() == "Sproutling" ? entity : grown;
    }
    ASSERT_NE(grown, nullptr) << "the first leader carries a Sproutling";
    const std::int32_t level = grown->level + 1;
    {
        const Core::InventoryContext scope = inventory->GetContext();
        Core::ContextContainer context;
        // Exactly the missing experience is added, so the monster rises by one level: if the next
        // level asks for 100 and it has 30, it is given 70.
        const Core::Task<> adding = rewards->AddExperienceEarned(
            grown, entities->GetExperienceForNextLevel(*grown) - grown->experience, context);
        ASSERT_TRUE(client.RunUntil([&] { return adding.IsCompleted(); }));
        rewards->Clear(context);
    }
    ASSERT_EQ(grown->level, level);
    client.Frames(10);

    for (const char* screen : {"EquipScreen", "PlayerEquipScreen", "InventoryScreen"})
    {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(Open(client, screen));
        const bool bag = std::string_view(screen) == "InventoryScreen";
        // The bag lists its monsters under another path than the two party screens, and the
        // level's label has another place in the entry as well.
        const std::string units = std::string(screen) + (bag ? "/Page/Scroll/Items/Item" : "/Equipped/List/Entity");
        ASSERT_TRUE(client.RunUntil([&] { return !client.FindAll(units).empty(); }));
        client.Frames(30);
        client.Shot(std::string("levels-") + screen);
        bool seen = false;
        for (Engine::SceneObject* unit : client.FindAll(units))
        {
            std::int32_t shown = 0;
            auto* model = unit->GetComponent<EngineLib::ModelContext>();
            ASSERT_TRUE(model->SearchWithKey("Level", shown));
            const std::optional<Core::Value> instance = (*model)["Instance"];
            // An entry's "Instance" can be the entity itself or an inventory row. The entity is
            // recognised by its pointer, the row by having the entity's persistent id.
            const bool isGrown = instance.has_value() &&
                                 ((instance->GetObject<Core::EntityInstance>() == grown) ||
                                  (instance->GetObject<Core::Storage::InventoryInstance>() != nullptr &&
                                   instance->GetObject<Core::Storage::InventoryInstance>()->id == grown->persententId));
            if (isGrown)
            {
                seen = true;
                EXPECT_EQ(shown, level);
            }
            const std::string label = bag ? "Level/Value" : "Badge/Count";
            // FindChild is asked for one name at a time, so the path is split at its slash:
            // "Level/Value" becomes "Level" and then "Value".
            const std::size_t slash = label.find('/');
            EXPECT_EQ(unit->FindChild(label.substr(0, slash))
                          ->FindChild(label.substr(slash + 1))
                          ->GetComponent<Engine::UILabel>()
                          ->Text(),
                      LevelText(shown));
        }
        // The leaders' screen lists the leaders only.
        EXPECT_EQ(seen, std::string_view(screen) != "PlayerEquipScreen") << "the grown monster is listed";
        auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
        // Each screen is closed and the village waited for before the next one opens, so the
        // screens do not pile up and the path searches meet one at a time.
        screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME)->PopScreen();
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
    }
}

} // namespace

namespace
{

// A walk of the tide caves is fought in the tide caves' own arena, not on the meadow every dungeon once shared.
TEST(PartyPlayTest, ADungeonsFightsAreFoughtInItsOwnArena)
{
    Testing::TempFolder data;
    Testing::PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    // The index counts from 0 through the goods the market lists, so 1 presses the second.
    constexpr std::size_t TIDE_CAVES_GOOD = 1;
    ASSERT_TRUE(client.BuyScroll(TIDE_CAVES_GOOD));
    // The scroll is picked by the name on its label, so the text is looked up here instead of
    // passing its id.
    ASSERT_TRUE(client.UseScroll(Core::Data::GameText::Get("TideCavesName")));
    ASSERT_TRUE(client.RunUntil([&] { return client.InWalk(); })) << client.DescribeState();
    client.Frames(30);
    client.Shot("walk-tide");
    Engine::SceneManager& scenes = client.App().Scenes();
    bool fought = false;
    // SettleWalk calls this while the fight's rewards screen is on top, before Continue is tapped,
    // so the arena is looked for before the walk moves on.
    const auto rewards = [&](Scripts::UIScreen&)
    {
        fought = true;
        EXPECT_NE(scenes.FindScene("Arena_Tide"), nullptr) << "the fight stands on the caves' own ground";
        EXPECT_EQ(scenes.FindScene("Arena_Meadow"), nullptr);
    };
    const std::int32_t crabs = client.RoomTile("CaveCrabPool");
    ASSERT_GE(crabs, 0);
    // Walking on ends once a fight has been won, after twelve taps, or when the walk stopped on
    // something other than a settled tile, such as a question.
    for (int tap = 0; tap < 12 && !fought && client.WalkSettled(); ++tap)
    {
        ASSERT_TRUE(client.StepTowards(crabs, rewards)) << "tap " << tap;
    }
    EXPECT_TRUE(fought) << client.DescribeState();
}

} // namespace
