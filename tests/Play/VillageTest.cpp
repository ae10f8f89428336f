#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Model/ModelContext.h"
#include "Play/PlayClient.h"
#include "Scripts/Advisor/HelpfulThings.h"
#include "Scripts/Advisor/QuarrinHelpfulSuggestions.h"
#include "Scripts/Stages/Village/BuildingHotspots.h"
#include "Scripts/Stages/Village/Critter.h"
#include "Scripts/UI/Rewards/UIRewardEmitter.h"
#include "Scripts/UI/Widgets/UICommonHUD.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TempFolder.h"
#include "TypeModel/Definitions/Obtainable.h"

namespace
{

using Testing::PlayClient;

/// Boots a new player into the village and collects what the hut made, closing the list of what came.
bool CollectFromTheHut(PlayClient& client)
{
    if (!client.BootToVillage())
    {
        return false;
    }
    client.CloseCelebrations();
    return client.RunUntil([&] { return client.Find("MonsterHutSign/Body/Content/Ready") != nullptr; }) &&
           client.Tap("MonsterHutSign/Body/Content/Ready") && client.RunUntilScreen("RecentRewardsCollectionPopup") &&
           client.Tap("RecentRewardsCollectionPopup/Strip/Close") &&
           client.RunUntil([&] { return client.InVillage(); });
}

// A new player's village as a player meets it: nothing is celebrated before the player has done anything, a tap on
// the coin press opens its sheet, then a tap on its sign collects its coins, lists them in the recent rewards, and
// the sign counts down.
TEST(VillageTest, ANewPlayerClosesTheFirstCelebrationAndCollectsFromTheCoinPress)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());

    EXPECT_EQ(client.CloseCelebrations(), 0) << "the starting coins and gems are not new friends";
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();

    const std::int64_t coins = client.Amount("Currency", "Coins");
    ASSERT_TRUE(client.RunUntil([&] { return client.Find("CoinPressSign/Body/Content/Ready") != nullptr; }));
    // A quick click, pressed and let go within one frame, is a tap too.
    ASSERT_TRUE(client.Hold("VillageStage/CoinPress", 0));
    ASSERT_TRUE(client.RunUntilScreen("BuildingScreen")) << client.DescribeState();
    EXPECT_EQ(client.Amount("Currency", "Coins"), coins) << "a tap on the building only opens its sheet";
    ASSERT_TRUE(client.Tap("BuildingScreen/Window/Close"));
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
    ASSERT_TRUE(client.Tap("CoinPressSign/Body/Content/Ready"));
    ASSERT_TRUE(client.RunUntilScreen("RecentRewardsCollectionPopup")) << client.DescribeState();
    EXPECT_GT(client.Amount("Currency", "Coins"), coins);
    // The title bar's chip shows the new amount.
    const std::pair<std::string, std::string> chip{"Coins", std::to_string(client.Amount("Currency", "Coins"))};
    EXPECT_TRUE(client.RunUntil(
        [&]
        {
            const auto chips = client.CurrencyChips();
            return std::find(chips.begin(), chips.end(), chip) != chips.end();
        }))
        << chip.second;
    // The collected coins fly from the press to the coin chip.
    Scripts::UICommonHUD* bar = Scripts::UICommonHUD::Instance().Get();
    ASSERT_NE(bar, nullptr);
    Engine::SceneObject* coinChip = nullptr;
    Engine::SceneObject* currencies = bar->Object().FindChild("Currencies");
    for (std::size_t i = 0; currencies != nullptr && i < currencies->ChildCount(); ++i)
    {
        auto* context = currencies->Child(i).GetComponent<EngineLib::ModelContext>();
        const std::optional<Core::Value> name = context != nullptr ? (*context)["DataName"] : std::nullopt;
        if (currencies->Child(i).ActiveSelf() && name.has_value() && name->GetText() != nullptr &&
            *name->GetText() == "Coins")
        {
            coinChip = &currencies->Child(i);
        }
    }
    ASSERT_NE(coinChip, nullptr);
    std::vector<Scripts::UIRewardEmitter*> emitters;
    bar->Object().GetComponentsInChildren<Scripts::UIRewardEmitter>(emitters);
    ASSERT_FALSE(emitters.empty());
    EXPECT_TRUE(client.RunUntil(
        [&]
        {
            const auto& states = emitters.front()->m_spriteStates;
            if (states.empty() || !states.front().sprite)
            {
                return false;
            }
            const glm::vec3 at = states.front().sprite->Object().GetTransform().WorldPosition();
            return glm::distance(glm::vec2(at), glm::vec2(coinChip->GetTransform().WorldPosition())) < 1.0F;
        }));
    EXPECT_TRUE(client.RunUntil([&] { return client.Find("CoinPressSign/Body/Content/Waiting") != nullptr; }))
        << "the sign counts down to the next collection";

    // The list closes by itself and leaves the village to the player.
    EXPECT_TRUE(client.RunUntil([&] { return client.InVillage(); }, 60 * 8));
    EXPECT_EQ(client.SocketsOpened(), 0);
}

// The hut: its sign collects what it made, a tap on it opens its screen, whose upgrade builds the hut's first level
// and so completes the first quest, celebrated once the player is back in the village.
TEST(VillageTest, UpgradingTheHutFromItsScreenCompletesTheFirstQuest)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(CollectFromTheHut(client));

    const std::int64_t coins = client.Amount("Currency", "Coins");
    ASSERT_TRUE(client.Tap("VillageStage/MonsterHut"));
    ASSERT_TRUE(client.RunUntilScreen("BuildingScreen"));
    ASSERT_TRUE(client.Tap("BuildingScreen/Window/Upgrades/Upgrade/Side/Go"));
    ASSERT_TRUE(client.RunUntil([&] { return client.Amount("Currency", "Coins") < coins; }));
    // The track built once says which level it is at, not a bare number.
    EXPECT_TRUE(client.RunUntil(
        [&] { return client.LabelText("BuildingScreen/Window/Upgrades/Upgrade/Frame/Badge/Count") == "Lv 1"; }))
        << client.LabelText("BuildingScreen/Window/Upgrades/Upgrade/Frame/Badge/Count");
    client.Frames(60);
    client.Shot("upgrade-built");
    ASSERT_TRUE(client.Tap("BuildingScreen/Window/Close"));

    ASSERT_TRUE(client.RunUntilScreen("ObjectiveCompletePopup")) << "the quest of the first hut is done";
    // The popup says what it is and names what the quest pays.
    ASSERT_TRUE(
        client.RunUntil([&] { return !client.FindAll("ObjectiveCompletePopup/Window/Rewards/Reward").empty(); }))
        << "the quest's rewards are shown";
    client.Frames(30);
    EXPECT_EQ(client.LabelText("ObjectiveCompletePopup/Window/Heading"), Core::Data::GameText::Get("QuestComplete"));
    client.Shot("quest-complete");
    std::int64_t shownCoins = 0;
    for (Engine::SceneObject* reward : client.FindAll("ObjectiveCompletePopup/Window/Rewards/Reward"))
    {
        std::shared_ptr<Core::Data::Obtainable> item;
        ASSERT_TRUE(reward->GetComponent<EngineLib::ModelContext>()->SearchWithKey("Instance", item));
        Engine::SceneObject* badge = reward->FindChild("Badge");
        Engine::SceneObject* count = badge != nullptr ? badge->FindChild("Count") : nullptr;
        const auto* label = count != nullptr ? count->GetComponent<Engine::UILabel>() : nullptr;
        if (item != nullptr && item->subType == Core::GetID("Coins"))
        {
            shownCoins += item->amount;
            ASSERT_NE(label, nullptr);
            EXPECT_TRUE(badge->ActiveInHierarchy());
            EXPECT_EQ(label->Text(), "×" + std::to_string(item->amount)) << "a reward shows its amount as a count";
        }
    }
    ASSERT_TRUE(client.Tap("ObjectiveCompletePopup/Window/Close"));
    EXPECT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
    EXPECT_EQ(client.Amount("Quest", "FirstHut"), 0) << "the quest's row is retired";
    EXPECT_GT(shownCoins, 0) << "the quest's coins are named";
    EXPECT_EQ(client.SocketsOpened(), 0);
}

// A building's sheet counts down to its next collection as the building's sign does, says how much the building
// holds of its room, and offers to collect only once something is ready, as it becomes ready while the sheet is up.
TEST(VillageTest, ABuildingsSheetCountsDownAndOffersToCollectOnlyWhenReady)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(CollectFromTheHut(client));

    ASSERT_TRUE(client.Tap("VillageStage/MonsterHut"));
    ASSERT_TRUE(client.RunUntilScreen("BuildingScreen"));
    constexpr const char* ROW = "BuildingScreen/Window/Collections/Collection";
    const std::string timer = std::string(ROW) + "/Timer";
    ASSERT_TRUE(client.RunUntil([&] { return !client.LabelText(timer).empty(); }));
    client.Shot("building-sheet");
    const std::string first = client.LabelText(timer);
    EXPECT_EQ(client.LabelText(std::string(ROW) + "/Holds"), "Holds 0/6");
    EXPECT_EQ(client.Find(std::string(ROW) + "/Collect"), nullptr) << "nothing is ready, so nothing to collect";
    EXPECT_EQ(client.Find("BuildingScreen/Window/Collect"), nullptr);
    EXPECT_EQ(client.Find("BuildingScreen/Window/Upgrades/Upgrade/Frame/Badge"), nullptr)
        << "a track not built yet shows no level";
    EXPECT_NE(first, "Ready!");
    client.Wait(3);
    client.Frames(2);
    EXPECT_NE(client.LabelText(timer), first) << "the sheet counts down";

    // The hut fills while the sheet is up: its row says so and offers to collect.
    client.Wait(60);
    ASSERT_TRUE(client.RunUntil([&] { return client.Find(std::string(ROW) + "/Collect") != nullptr; }))
        << client.LabelText(timer);
    EXPECT_TRUE(client.RunUntil([&] { return client.LabelText(timer) == "Ready!"; })) << client.LabelText(timer);
    const std::int64_t coins = client.Amount("Currency", "Coins");
    ASSERT_TRUE(client.Tap(std::string(ROW) + "/Collect"));
    EXPECT_TRUE(client.RunUntil([&] { return client.Amount("Currency", "Coins") > coins; }));
    EXPECT_TRUE(client.RunUntil([&] { return client.Find(std::string(ROW) + "/Collect") == nullptr; }))
        << "collected, the row counts down again";
}

// The advisor's banner leaves the portal free: a tap on the portal reaches the portal, not the collections' list.
TEST(VillageTest, ATapOnThePortalReachesThePortal)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); }));
    client.Shot("village");
    ASSERT_TRUE(client.Tap("VillageStage/Portal"));
    EXPECT_TRUE(client.RunUntil([&] { return client.ScreenOnTop("BuildingScreen"); })) << client.DescribeState();
    EXPECT_FALSE(client.ScreenOnTop("AllBuildingCollectionsScreen"));
}

// The advisor's banner lies in the open: it hides no building's sign, no button and no building's tap area, in
// either language (a name in French is longer, and its sign is as wide).
TEST(VillageTest, TheAdvisorsBannerHidesNoSignNoButtonAndNoBuilding)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(
        client.RunUntil([&] { return client.InVillage() && client.Find("MonsterHutSign/Body/Name") != nullptr; }));
    client.Frames(10);
    client.Shot("village-advisor");
    Engine::SceneObject* advisor = client.Find("VillageScreen/Advisor");
    ASSERT_NE(advisor, nullptr);
    const std::optional<glm::vec4> banner = client.ScreenRectOf(*advisor);
    ASSERT_TRUE(banner.has_value());
    const auto overlaps = [&](const glm::vec4& rect)
    { return banner->x < rect.z && rect.x < banner->z && banner->y < rect.w && rect.y < banner->w; };
    std::vector<Engine::SceneObject*> shown = client.TappableButtons();
    for (const char* sign : {"MonsterHutSign", "PortalSign", "WorkshopSign", "CoinPressSign", "MoonwellSign"})
    {
        for (const char* part : {"/Body/Name", "/Body/Content/Ready", "/Body/Content/Waiting"})
        {
            if (Engine::SceneObject* widget = client.Find(std::string(sign) + part))
            {
                shown.push_back(widget);
            }
        }
    }
    for (const Engine::SceneObject* object : shown)
    {
        const std::optional<glm::vec4> rect = object != advisor ? client.ScreenRectOf(*object) : std::nullopt;
        EXPECT_FALSE(rect.has_value() && overlaps(*rect))
            << object->Parent()->Name() << "/" << object->Name() << " under the banner";
    }
    // The heart of each building, in the picture's pixels: the banner's own width is 268 of the screen's units.
    const float half = 50.0F * (banner->z - banner->x) / 268.0F;
    for (const char* building : {"MonsterHut", "Portal", "Workshop", "CoinPress", "Moonwell"})
    {
        const std::optional<glm::vec2> point =
            client.ScreenPointOf(*client.Find(std::string("VillageStage/") + building));
        ASSERT_TRUE(point.has_value());
        EXPECT_FALSE(overlaps(glm::vec4(point->x - half, point->y - half, point->x + half, point->y + half)))
            << building << " under the banner";
    }
}

// Back (Escape) in the village asks whether to leave the game, and its "No" keeps the player in the village.
TEST(VillageTest, BackInTheVillageAsksWhetherToQuitAndNoStays)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); }));
    client.PressBack();
    ASSERT_TRUE(client.RunUntilScreen("AlertScreen")) << client.DescribeState();
    client.Frames(30);
    client.Shot("village-quit");
    ASSERT_TRUE(client.Tap("AlertScreen/Window/Buttons/Button"));
    EXPECT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
}

// The list of collections, as the player reaches it: a tap on the advisor's "Something is ready to collect" opens
// it. Each row names its building, says what it holds and how long until it is ready, and offers to collect only
// the rows that are; the first row stands clear of the title.
TEST(VillageTest, TheCollectionsListNamesEachBuildingAndOffersOnlyWhatIsReady)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); }));
    // A new village's advisor first asks for a change of party; here it weighs the ready buildings only.
    auto* advisor = client.Find("VillageScreen/Advisor")->GetComponent<Scripts::QuarrinHelpfulSuggestions>();
    ASSERT_NE(advisor, nullptr);
    std::vector<std::unique_ptr<Scripts::IHelpfulThing>> only;
    only.push_back(std::make_unique<Scripts::HelpfulBuildingCollection>());
    advisor->SetStrategies(std::move(only));
    ASSERT_TRUE(client.RunUntil([&] { return !advisor->Running(); }));
    advisor->Execute();
    const std::string ready = Core::Data::GameText::Get("HelpfulCollection");
    ASSERT_TRUE(client.RunUntil([&] { return client.LabelText("VillageScreen/Advisor/Text") == ready; }))
        << client.LabelText("VillageScreen/Advisor/Text");
    client.Frames(30);
    client.Shot("collections-banner");
    ASSERT_TRUE(client.Tap("VillageScreen/Advisor"));
    ASSERT_TRUE(client.RunUntilScreen("AllBuildingCollectionsScreen")) << client.DescribeState();
    constexpr const char* ROWS = "AllBuildingCollectionsScreen/Window/Buildings/Building";
    ASSERT_TRUE(client.RunUntil([&] { return client.FindAll(ROWS).size() >= 2U; }));
    client.Frames(3);
    client.Shot("collections");
    const Engine::SceneObject* title = client.Find("AllBuildingCollectionsScreen/Window/Title/Banner");
    ASSERT_NE(title, nullptr);
    // On the picture, which grows downward and may be drawn smaller: rows stand 104 units apart, the banner is 64
    // units tall and a row 96.
    const std::vector<Engine::SceneObject*> rows = client.FindAll(ROWS);
    const std::optional<glm::vec2> banner = client.ScreenPointOf(*title);
    const std::optional<glm::vec2> first = client.ScreenPointOf(*rows[0]);
    const std::optional<glm::vec2> second = client.ScreenPointOf(*rows[1]);
    ASSERT_TRUE(banner.has_value() && first.has_value() && second.has_value());
    const float unit = std::abs(second->y - first->y) / 104.0F;
    const float titleBottom = banner->y + 32.0F * unit;
    const std::string holdsPattern = Core::Data::GameText::Get("BuildingCollectionHolds");
    const std::string holdsWord = holdsPattern.substr(0, holdsPattern.find("{Amount}"));
    std::set<std::string> names;
    int readyRows = 0;
    for (Engine::SceneObject* row : client.FindAll(ROWS))
    {
        const auto* name = row->FindChild("Name")->GetComponent<Engine::UILabel>();
        const auto* holds = row->FindChild("Description")->GetComponent<Engine::UILabel>();
        ASSERT_TRUE(name != nullptr && holds != nullptr);
        SCOPED_TRACE(name->Text());
        EXPECT_FALSE(name->Text().empty());
        names.insert(name->Text());
        EXPECT_TRUE(holds->Text().starts_with(holdsWord) &&
                    std::isdigit(static_cast<unsigned char>(holds->Text()[holdsWord.size()])) != 0)
            << "the row says how much its building holds: " << holds->Text();
        const std::optional<glm::vec2> at = client.ScreenPointOf(*row);
        ASSERT_TRUE(at.has_value());
        EXPECT_GT(at->y - 48.0F * unit, titleBottom) << "the row stands below the title";
        const Engine::SceneObject* side = row->FindChild("Side");
        const bool collect = side->FindChild("Collect")->ActiveSelf();
        const bool waiting = side->FindChild("Waiting")->ActiveSelf();
        EXPECT_NE(collect, waiting) << "a row either offers to collect or counts down";
        readyRows += collect ? 1 : 0;
    }
    EXPECT_EQ(names.size(), client.FindAll(ROWS).size()) << "each row names its own building";
    EXPECT_GT(readyRows, 0) << "a new village has something ready";

    // Collected, a row offers nothing more and counts down to its next collection.
    const std::string collected =
        client.FindAll(ROWS).front()->FindChild("Name")->GetComponent<Engine::UILabel>()->Text();
    const auto sideOf = [&]() -> Engine::SceneObject*
    {
        for (Engine::SceneObject* row : client.FindAll(ROWS))
        {
            if (row->FindChild("Name")->GetComponent<Engine::UILabel>()->Text() == collected)
            {
                return row->FindChild("Side");
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(client.Press(*sideOf()->FindChild("Collect")));
    const auto countsDown = [&]
    {
        client.CloseCelebrationOnTop();
        const Engine::SceneObject* side = sideOf();
        if (side == nullptr || side->FindChild("Collect")->ActiveSelf() || !side->FindChild("Waiting")->ActiveSelf())
        {
            return false;
        }
        const std::string timer =
            side->FindChild("Waiting")->FindChild("Timer")->GetComponent<Engine::UILabel>()->Text();
        return !timer.empty() && std::isdigit(static_cast<unsigned char>(timer.front())) != 0;
    };
    EXPECT_TRUE(client.RunUntil([&] { return client.ScreenOnTop("AllBuildingCollectionsScreen") && countsDown(); }))
        << collected << " " << client.DescribeState();
    client.Frames(3);
    client.Shot("collections-collected");
}

// Each building's sign names its building, in the player's language.
TEST(VillageTest, EveryBuildingsSignNamesItsBuilding)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    const char* const SIGNS[] = {"MonsterHutSign", "PortalSign", "WorkshopSign", "CoinPressSign", "MoonwellSign"};
    for (const char* sign : SIGNS)
    {
        SCOPED_TRACE(sign);
        Engine::SceneObject* object = client.Find(sign);
        ASSERT_NE(object, nullptr);
        const std::string label = std::string(sign) + "/Body/Name/Text";
        std::string nameId;
        ASSERT_TRUE(client.RunUntil(
            [&]
            { return object->GetComponent<EngineLib::ModelContext>()->SearchWithKey("Aesthetic/locNameId", nameId); }));
        ASSERT_FALSE(nameId.empty());
        EXPECT_TRUE(client.RunUntil([&] { return client.LabelText(label) == Core::Data::GameText::Get(nameId); }))
            << client.LabelText(label);
    }
    client.Shot("village-names");
}

// No building's sign covers another's, nor a button of the village, in either language: each pill of a sign (its
// name and what the building is doing) keeps clear of the other signs' pills and of every button a player could tap.
TEST(VillageTest, NoSignCoversAnotherSignOrAButton)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    const char* const SIGNS[] = {"MonsterHutSign", "PortalSign", "WorkshopSign", "CoinPressSign", "MoonwellSign"};
    const char* const PILLS[] = {"Body/Name", "Body/Content/Ready", "Body/Content/Waiting"};
    const auto overlap = [](const glm::vec4& a, const glm::vec4& b)
    { return a.x < b.z - 0.5F && b.x < a.z - 0.5F && a.y < b.w - 0.5F && b.y < a.w - 0.5F; };
    for (const char* language : {"EN", "FR"})
    {
        SCOPED_TRACE(language);
        const Core::Task<> switching = Core::Data::GameText::SetLanguage(language);
        ASSERT_TRUE(client.RunUntil([&] { return switching.IsCompleted(); }));
        ASSERT_TRUE(client.RunUntil([&] { return client.Find("MoonwellSign/Body/Content/Ready") != nullptr; }));
        client.Frames(30);
        client.Shot(std::string("village-signs-") + language);
        std::vector<std::pair<std::string, glm::vec4>> pills;
        for (const char* sign : SIGNS)
        {
            for (const char* pill : PILLS)
            {
                const std::string path = std::string(sign) + "/" + pill;
                if (Engine::SceneObject* object = client.Find(path))
                {
                    const std::optional<glm::vec4> rect = client.ScreenRectOf(*object);
                    ASSERT_TRUE(rect.has_value()) << path;
                    pills.emplace_back(path, *rect);
                }
            }
        }
        ASSERT_GE(pills.size(), 2 * std::size(SIGNS)) << "each sign shows its name and what its building does";
        for (std::size_t i = 0; i < pills.size(); ++i)
        {
            const std::string sign = pills[i].first.substr(0, pills[i].first.find('/'));
            for (std::size_t j = i + 1; j < pills.size(); ++j)
            {
                if (pills[j].first.rfind(sign + "/", 0) != 0)
                {
                    EXPECT_FALSE(overlap(pills[i].second, pills[j].second)) << pills[i].first << " " << pills[j].first;
                }
            }
            for (Engine::SceneObject* button : client.TappableButtons())
            {
                const std::optional<glm::vec4> rect = client.ScreenRectOf(*button);
                const bool ownSign = button->GetComponentInParent<Scripts::BuildingStageUI>() != nullptr;
                if (rect.has_value() && !ownSign)
                {
                    EXPECT_FALSE(overlap(pills[i].second, *rect)) << pills[i].first << " " << button->Name();
                }
            }
        }
    }
}

} // namespace

// The village's sheep walks along its row once the village shows, though the village was hidden while it was
// taking its first step.
TEST(VillageTest, TheSheepWalksAlongItsRow)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); }));
    Engine::SceneObject* sheep = client.Find("VillageStage/Base/Sheep");
    ASSERT_NE(sheep, nullptr);
    ASSERT_NE(sheep->GetComponent<Scripts::Critter>(), nullptr);
    const glm::vec3 start = sheep->GetTransform().LocalPosition();
    float lowest = start.x;
    float highest = start.x;
    for (int frame = 0; frame < 300; ++frame)
    {
        client.Frames(1);
        const float x = sheep->GetTransform().LocalPosition().x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
    }
    EXPECT_GT(highest - lowest, 0.5F) << "the sheep walks at least half a cell";
}
