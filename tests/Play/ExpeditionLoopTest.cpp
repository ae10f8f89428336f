#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Model/ModelContext.h"
#include "Play/PlayClient.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "SharedLib/Rewards/IRewardContainer.h"
#include "SharedLib/Text/GameText.h"
#include "Support/TempFolder.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Messages/Requests.h"

namespace
{

using Testing::PlayClient;

/// The portal keeper's stock, in the order the market lists it.
constexpr std::size_t MOSSY_HOLLOW_GOOD = 0;
constexpr std::size_t GEODRAKE_DEEP_GOOD = 5;
/// The hollow's toll for leaving early with what was found, as its dungeon asks it.
constexpr std::int64_t MOSSY_HOLLOW_TOLL = 25;

using Completion = Shared::NetMessages::ExecuteDungeonRequest::CompletionType;

/// How each walk that ends is submitted, in the order the walks end, from the moment it listens. It must outlive
/// the client it listens to.
class Submissions
{
public:
    void ListenTo(PlayClient& client)
    {
        client.Systems()->GetSystem<Core::IConnectionManager>()->onServerRequest.Add(
            Core::Delegate<void(Core::RequestPtr)>(
                this, 1,
                [this](const Core::RequestPtr& request)
                {
                    const auto* walk = dynamic_cast<const Shared::NetMessages::ExecuteDungeonRequest*>(request.get());
                    if (walk != nullptr)
                    {
                        completions.push_back(walk->completion);
                    }
                }));
    }

    std::vector<Completion> completions;
};

/// The text the label at `path` shows; empty without one.
std::string LabelText(const PlayClient& client, std::string_view path)
{
    const Engine::SceneObject* object = client.Find(path);
    const auto* label = object != nullptr ? object->GetComponent<Engine::UILabel>() : nullptr;
    return label != nullptr ? label->Text() : std::string();
}

// A new player starts in the first walk and wins it; back in the village a scroll is bought, dragged into the
// portal, used and its walk left through the exit; what both walks brought home is there after a restart.
TEST(ExpeditionLoopTest, TheFirstWalkIsWonThenABoughtScrollIsWalkedAndItsRewardsSurviveARestart)
{
    Testing::TempFolder data;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> holdings;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToWalk());
        if (client.RunUntilScreen("ExpeditionScreen"))
        {
            client.Frames(30);
            client.Shot("walk");
        }
        EXPECT_EQ(client.Amount("Dungeon", "ScrollVillageIntro"), 1) << "the introductory scroll is a running walk";
        const std::int64_t coins = client.Amount("Currency", "Coins");
        // The first walk cannot be left early: the back key offers to close the game instead, and its exit goes
        // straight to the results.
        client.PressBack();
        ASSERT_TRUE(client.RunUntilScreen("AlertScreen"));
        EXPECT_EQ(LabelText(client, "AlertScreen/Window/Title"),
                  Core::Data::GameText::Get("ExitApplicationExpeditionTitle"));
        ASSERT_TRUE(client.TapAlertButton("NO"));
        ASSERT_TRUE(client.RunUntil([&] { return client.InWalk(); })) << "\"NO\" goes on with the walk";
        ASSERT_GE(client.WalkToExit(), 1);
        EXPECT_TRUE(client.RunUntilScreen("DungeonRewardScreen"));
        client.Frames(30);
        client.Shot("walk-reward");
        ASSERT_TRUE(client.LeaveThroughExit());
        EXPECT_EQ(client.Amount("Dungeon", "ScrollVillageIntro"), 0) << "the won walk spent its scroll";
        EXPECT_GT(client.Amount("Currency", "Coins"), coins) << "the walk's cache paid out";
        client.CloseCelebrations();

        ASSERT_TRUE(client.BuyScroll(MOSSY_HOLLOW_GOOD));
        ASSERT_EQ(client.Amount("Scroll", "MossyHollow"), 2);
        ASSERT_TRUE(client.UseScroll("Mossy Hollow"));
        EXPECT_EQ(client.Amount("Dungeon", "MossyHollow"), 1);
        ASSERT_GE(client.WalkToExit(), 1);
        // A walk that may be left early asks on its exit, naming its scroll.
        ASSERT_TRUE(client.RunUntilScreen("DungeonExitPopup"));
        EXPECT_NE(LabelText(client, "DungeonExitPopup/Window/Content").find("Mossy Hollow"), std::string::npos)
            << LabelText(client, "DungeonExitPopup/Window/Content");
        ASSERT_TRUE(client.LeaveThroughExit());
        EXPECT_EQ(client.Amount("Dungeon", "MossyHollow"), 0);
        EXPECT_EQ(client.Amount("Scroll", "MossyHollow"), 1);
        client.CloseCelebrations();
        holdings = client.Holdings();
    }
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    EXPECT_EQ(client.Holdings(), holdings) << "the rewards were stored";
}

/// The red of every defeat's ribbon, on the fight's rewards, the lost walk and the lost arena fight.
constexpr Engine::Color32 DEFEAT_RED{0xD8, 0x45, 0x6B, 0xFF};

/// The words of a shown ribbon and its banner's colour, without its fade; none while it is hidden.
std::optional<std::pair<std::string, Engine::Color32>> Ribbon(PlayClient& client, const std::string& path)
{
    Engine::SceneObject* banner = client.Find(path + "/Banner");
    const auto* sprite = banner != nullptr ? banner->GetComponent<Engine::UISprite>() : nullptr;
    if (sprite == nullptr)
    {
        return std::nullopt;
    }
    Engine::Color32 color = sprite->color.ToColor32();
    color.a = 255;
    return std::make_pair(client.LabelText(path), color);
}

/// Every total of a fight's end reads as an amount does everywhere: whole, whatever fractions the blows left.
void ExpectTotalsReadAsAmounts(PlayClient& client)
{
    for (const char* stat :
         {"CombatRewardsScreen/Window/Units/Unit/Side/Stat", "CombatRewardsScreen/Window/Friendly/List/Stat",
          "CombatRewardsScreen/Window/Enemy/List/Stat"})
    {
        for (Engine::SceneObject* shown : client.FindAll(stat))
        {
            double value = -1.0;
            ASSERT_TRUE(shown->GetComponent<EngineLib::ModelContext>()->SearchWithKey("Value", value));
            EXPECT_EQ(shown->FindChild("Value")->GetComponent<Engine::UILabel>()->Text(),
                      Core::Data::GameText::GetAmountStringOf(value))
                << stat;
        }
    }
}

// The deepest dungeon is too much for a new party: its first fight is lost, the fail screen takes the player home
// with the scroll spent, and a second walk of an easier scroll is won; a restart keeps what both left.
std::int64_t CloseNamedCelebrations(PlayClient& client);

TEST(ExpeditionLoopTest, ADefeatTakesThePlayerHomeAndASecondWalkIsWon)
{
    Testing::TempFolder data;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> holdings;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage());
        client.CloseCelebrations();
        ASSERT_TRUE(client.BuyScroll(GEODRAKE_DEEP_GOOD));
        CloseNamedCelebrations(client);
        const std::int64_t coins = client.Amount("Currency", "Coins");
        const std::int64_t gems = client.Amount("Currency", "Gems");
        const auto monstersAndGear = [&]
        {
            auto held = client.Holdings();
            std::erase_if(held, [](const auto& row) { return std::get<0>(row) != Core::GetID("Entity"); });
            return held;
        };
        const auto entities = monstersAndGear();
        ASSERT_TRUE(client.UseScroll("Geodrake Deep"));
        std::optional<std::pair<std::string, Engine::Color32>> fightLost;
        for (int tap = 0; tap < 50 && !client.ScreenOnTop("DungeonFailScreen"); ++tap)
        {
            ASSERT_TRUE(client.StepTowards(client.ExitTile(),
                                           [&](Scripts::UIScreen&)
                                           {
                                               client.Frames(30);
                                               client.Shot("fight-lost");
                                               fightLost = Ribbon(client, "CombatRewardsScreen/Window/Lost");
                                               ExpectTotalsReadAsAmounts(client);
                                           }))
                << "tap " << tap;
        }
        ASSERT_TRUE(client.ScreenOnTop("DungeonFailScreen")) << client.DescribeState();
        client.Frames(30);
        client.Shot("walk-lost");
        // A lost fight, a lost walk and a lost arena fight say one word for one outcome, in one colour.
        ASSERT_TRUE(fightLost.has_value()) << "the lost fight's ribbon was shown";
        EXPECT_EQ(fightLost->first, Core::Data::GameText::Get("PvPDefeatTitle"));
        EXPECT_EQ(fightLost->second, DEFEAT_RED);
        EXPECT_EQ(Ribbon(client, "DungeonFailScreen/Window/Title"), fightLost);
        ASSERT_TRUE(client.Tap("DungeonFailScreen/Window/Home"));
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
        EXPECT_EQ(client.Amount("Dungeon", "GeodrakeDeep"), 0) << "the lost walk spent its scroll";
        EXPECT_EQ(client.Amount("Scroll", "GeodrakeDeep"), 0);
        // What the walk found is lost with it: any coin the player has more is named by a celebration, the drake's
        // achievement, which pays gems, is not won by a walk the party did not survive, and no piece it found stays.
        EXPECT_EQ(client.Amount("Currency", "Coins") - coins, CloseNamedCelebrations(client));
        EXPECT_EQ(client.Amount("Currency", "Gems"), gems) << "a lost walk pays no gems";
        EXPECT_EQ(monstersAndGear(), entities) << "no gear or monster comes home from a lost walk";

        ASSERT_TRUE(client.UseScroll("Mossy Hollow"));
        ASSERT_GE(client.WalkToExit(), 1);
        ASSERT_TRUE(client.LeaveThroughExit());
        EXPECT_EQ(client.Amount("Scroll", "MossyHollow"), 0);
        client.CloseCelebrations();
        holdings = client.Holdings();
    }
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToVillage());
    EXPECT_EQ(client.Holdings(), holdings);
}

// A walk of the hollow is left early once its cache is open. Running away is free but counts as a death, so the
// cache's finds are lost; paying the toll keeps them. Either way the scroll is spent, the walk is submitted once
// with how it ended, and the next start finds the player at home with the same holdings and no walk to go back to.
TEST(ExpeditionLoopTest, AWalkLeftEarlyKeepsWhatItFoundOnlyWhenTheTollIsPaid)
{
    struct Case
    {
        const char* name;
        PlayClient::Withdrawal how;
        Completion submitted;
        bool keepsFinds;
    };
    const Case CASES[] = {
        {"running away", PlayClient::Withdrawal::RunAway, Completion::Lose, false},
        {"paying the toll", PlayClient::Withdrawal::PayToll, Completion::Withdraw, true},
    };
    for (const Case& row : CASES)
    {
        SCOPED_TRACE(row.name);
        Testing::TempFolder data;
        std::vector<std::tuple<std::int32_t, std::int32_t, std::int64_t>> holdings;
        {
            Submissions submissions;
            PlayClient client(data.Path());
            ASSERT_TRUE(client.BootToVillage());
            client.CloseCelebrations();
            ASSERT_TRUE(client.UseScroll("Mossy Hollow"));
            const std::int32_t cache = client.RoomTile("HollowCache");
            ASSERT_GE(cache, 0);
            for (int tap = 0; tap < 50 && client.Walk()->currentTile() != cache; ++tap)
            {
                ASSERT_TRUE(client.StepTowards(cache)) << "tap " << tap;
                ASSERT_FALSE(client.ChoiceOnTop() && !client.AnswerChoice(0));
            }
            ASSERT_EQ(client.Walk()->currentTile(), cache);
            const auto rewards = client.Systems()->GetSystem<Core::IRewardContainer>();
            const std::int32_t currency = Core::GetID("Currency");
            const std::int64_t foundCoins = rewards->GetInsecureAmount(currency, Core::GetID("Coins"));
            const std::int64_t foundMoonstones = rewards->GetInsecureAmount(currency, Core::GetID("Moonstones"));
            ASSERT_GT(foundCoins, 0) << "the cache's coins are held until the walk ends";
            ASSERT_GT(foundMoonstones, 0);
            const std::int64_t coins = client.Amount("Currency", "Coins");
            const std::int64_t moonstones = client.Amount("Currency", "Moonstones");
            ASSERT_GE(coins, MOSSY_HOLLOW_TOLL) << "the toll can be paid";

            submissions.ListenTo(client);
            ASSERT_TRUE(client.Withdraw(row.how));
            EXPECT_EQ(submissions.completions, std::vector<Completion>{row.submitted});
            EXPECT_EQ(client.Amount("Dungeon", "MossyHollow"), 0) << "the walk is over";
            EXPECT_EQ(client.Amount("Scroll", "MossyHollow"), 0) << "and its scroll spent";
            EXPECT_EQ(client.Amount("Currency", "Coins"),
                      row.keepsFinds ? coins - MOSSY_HOLLOW_TOLL + foundCoins : coins);
            EXPECT_EQ(client.Amount("Currency", "Moonstones"), moonstones + (row.keepsFinds ? foundMoonstones : 0));
            EXPECT_EQ(rewards->GetInsecureAmount(currency, Core::GetID("Coins")), 0) << "nothing is held any more";
            client.CloseCelebrations();
            holdings = client.Holdings();
        }
        PlayClient client(data.Path());
        ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
        EXPECT_EQ(client.Holdings(), holdings);
    }
}

/// The obtainables that the framed items under `path` show, each checked to show its own amount.
std::vector<Core::Data::Obtainable> Shown(PlayClient& client, std::string_view path)
{
    std::vector<Core::Data::Obtainable> shown;
    for (Engine::SceneObject* frame : client.FindAll(path))
    {
        std::shared_ptr<Core::Data::Obtainable> item;
        auto* model = frame->GetComponent<EngineLib::ModelContext>();
        if (model == nullptr || !model->SearchWithKey("Instance", item) || item == nullptr)
        {
            ADD_FAILURE() << "a framed reward without its obtainable under " << path;
            continue;
        }
        Engine::SceneObject* badge = frame->FindChild("Badge");
        Engine::SceneObject* count = badge != nullptr ? badge->FindChild("Count") : nullptr;
        const auto* label = count != nullptr ? count->GetComponent<Engine::UILabel>() : nullptr;
        EXPECT_TRUE(label != nullptr && label->Text() == "×" + std::to_string(item->amount))
            << "a reward under " << path << " shows its amount " << item->amount << " as a count";
        shown.push_back(*item);
    }
    return shown;
}

std::int64_t CoinsIn(const std::vector<Core::Data::Obtainable>& items)
{
    std::int64_t coins = 0;
    for (const auto& item : items)
    {
        coins += item.subType == Core::GetID("Coins") ? item.amount : 0;
    }
    return coins;
}

/// Closes the celebrations that come up, each checked to show its rewards with their amounts; the coins they name.
std::int64_t CloseNamedCelebrations(PlayClient& client)
{
    std::int64_t named = 0;
    const auto celebrating = [&]
    { return client.ScreenOnTop("AchievementCompletePopup") || client.ScreenOnTop("ObjectiveCompletePopup"); };
    while (client.RunUntil(celebrating, 600))
    {
        const std::string popup =
            client.ScreenOnTop("AchievementCompletePopup") ? "AchievementCompletePopup" : "ObjectiveCompletePopup";
        EXPECT_TRUE(client.RunUntil([&] { return !client.FindAll(popup + "/Window/Rewards/Reward").empty(); }, 300))
            << popup << " names its rewards";
        named += CoinsIn(Shown(client, popup + "/Window/Rewards/Reward"));
        if (!client.Tap(popup + "/Window/Close") ||
            !client.RunUntil([&] { return client.InVillage() || celebrating(); }))
        {
            ADD_FAILURE() << client.DescribeState();
            break;
        }
    }
    return named;
}

/// At the walk's results: its spoils are listed, each with its amount, or it says it found nothing; the coins listed.
std::int64_t CheckSpoils(PlayClient& client, const std::string& shot)
{
    const std::string emptyHanded = Core::Data::GameText::Get("DungeonRewardEmptyHanded");
    const auto settled = [&]
    {
        return !client.FindAll("DungeonRewardScreen/Window/Rewards/Reward").empty() ||
               client.LabelText("DungeonRewardScreen/Window/Content") == emptyHanded;
    };
    EXPECT_TRUE(client.RunUntil(settled)) << "the walk's end lists its spoils or says there are none";
    client.Frames(30);
    client.Shot(shot);
    const std::vector<Core::Data::Obtainable> spoils = Shown(client, "DungeonRewardScreen/Window/Rewards/Reward");
    EXPECT_EQ(spoils.empty(), client.LabelText("DungeonRewardScreen/Window/Content") == emptyHanded);
    return CoinsIn(spoils);
}

// The walk's end lists its spoils, and every coin the player has on coming home is named on the way: by that list
// or by a celebration of what the walk completed, with its rewards. The first walk finds nothing on its way and
// says so; a walk of the hollow brings its finds.
TEST(ExpeditionLoopTest, TheWalksEndListsItsSpoilsAndEveryCoinGrantedIsNamed)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToWalk());
    std::int64_t coins = client.Amount("Currency", "Coins");
    ASSERT_GE(client.WalkToExit(), 1);
    ASSERT_TRUE(client.RunUntilScreen("DungeonRewardScreen"));
    std::int64_t named = CheckSpoils(client, "walk-spoils");
    ASSERT_TRUE(client.Tap("DungeonRewardScreen/Window/Home"));
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
    named += CloseNamedCelebrations(client);
    EXPECT_EQ(client.Amount("Currency", "Coins") - coins, named) << "every coin granted is named";

    ASSERT_TRUE(client.BuyScroll(MOSSY_HOLLOW_GOOD));
    named = CloseNamedCelebrations(client);
    coins = client.Amount("Currency", "Coins");
    ASSERT_TRUE(client.UseScroll(Core::Data::GameText::Get("MossyHollowName")));
    ASSERT_GE(client.WalkToExit(), 1);
    ASSERT_TRUE(client.RunUntilScreen("DungeonExitPopup"));
    ASSERT_TRUE(client.Tap("DungeonExitPopup/Window/Leave"));
    ASSERT_TRUE(client.RunUntilScreen("DungeonRewardScreen"));
    named += CheckSpoils(client, "walk-spoils-hollow");
    ASSERT_TRUE(client.Tap("DungeonRewardScreen/Window/Home"));
    ASSERT_TRUE(client.RunUntil([&] { return client.InVillage(); })) << client.DescribeState();
    named += CloseNamedCelebrations(client);
    EXPECT_EQ(client.Amount("Currency", "Coins") - coins, named) << "every coin granted is named";
}

// A fight's end says what each unit earned, its experience and its level, and names every deed beside each side's
// total, so that two sides' numbers read as what they are.
TEST(ExpeditionLoopTest, AFightsEndShowsEachUnitsExperienceAndNamesEachSidesTotals)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToWalk());
    int fights = 0;
    const auto check = [&](Scripts::UIScreen&)
    {
        ++fights;
        ASSERT_TRUE(client.RunUntil([&] { return !client.FindAll("CombatRewardsScreen/Window/Units/Unit").empty(); }));
        client.Frames(30);
        client.Shot("fight-rewards");
        for (Engine::SceneObject* unit : client.FindAll("CombatRewardsScreen/Window/Units/Unit"))
        {
            auto* model = unit->GetComponent<EngineLib::ModelContext>();
            std::int64_t experience = -1;
            std::int32_t level = -1;
            ASSERT_TRUE(model->SearchWithKey("TotalExperienceEarned", experience));
            ASSERT_TRUE(model->SearchWithKey("Level", level));
            Engine::SceneObject* line = unit->FindChild("Experience");
            const auto* earned = line->FindChild("Earned")->GetComponent<Engine::UILabel>();
            EXPECT_NE(earned->Text().find(std::to_string(experience)), std::string::npos) << earned->Text();
            // The level counts up with the bar through every level gained.
            const auto* shownLevel = line->FindChild("Level")->GetComponent<Engine::UILabel>();
            EXPECT_TRUE(client.RunUntil([&] { return shownLevel->Text() == std::to_string(level); }))
                << shownLevel->Text();
        }
        for (const char* side :
             {"CombatRewardsScreen/Window/Friendly/List/Stat", "CombatRewardsScreen/Window/Enemy/List/Stat"})
        {
            for (Engine::SceneObject* stat : client.FindAll(side))
            {
                std::string nameId;
                ASSERT_TRUE(
                    stat->GetComponent<EngineLib::ModelContext>()->SearchWithKey("Aesthetic/locNameId", nameId));
                EXPECT_EQ(stat->FindChild("Name")->GetComponent<Engine::UILabel>()->Text(),
                          Core::Data::GameText::Get(nameId));
            }
        }
        EXPECT_FALSE(client.FindAll("CombatRewardsScreen/Window/Friendly/List/Stat").empty());
        ExpectTotalsReadAsAmounts(client);
    };
    for (int tap = 0; tap < 60 && fights == 0 && client.InWalk(); ++tap)
    {
        ASSERT_TRUE(client.StepTowards(client.ExitTile(), check)) << "tap " << tap;
        if (client.ChoiceOnTop())
        {
            ASSERT_TRUE(client.AnswerChoice(0));
        }
    }
    EXPECT_GT(fights, 0) << "the first walk has a fight";
}

} // namespace
