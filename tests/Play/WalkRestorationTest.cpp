#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Dungeons/QuarrinDungeonSession.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "ModelBinding/Session/SessionData.h"
#include "Play/PlayClient.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Inventory/InventoryContext.h"
#include "Support/TempFolder.h"
#include "TypeModel/Messages/Requests.h"

namespace
{

using Testing::PlayClient;

/// One member of the party as a restart must bring it back: its kind, its inventory row, its health and its
/// statuses.
using Member = std::tuple<std::int32_t, std::int64_t, long, std::vector<std::string>>;

/// Where a walk stands: the tile the party is on, the tiles entered, the rooms' results, the answers given and
/// the party.
struct WalkState
{
    std::int32_t tile = -1;
    std::vector<std::int32_t> tilesEntered;
    std::vector<std::int32_t> roomResults;
    std::vector<std::int32_t> choices;
    std::vector<Member> party;

    bool operator==(const WalkState&) const = default;
};

std::shared_ptr<Quarrin::QuarrinDungeonSession> CurrentWalk()
{
    auto data = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
    return data != nullptr
               ? std::dynamic_pointer_cast<Quarrin::QuarrinDungeonSession>(data->currentDungeonSession.Value())
               : nullptr;
}

Member Describe(const Core::EntityInstance& entity)
{
    std::vector<std::string> statuses;
    for (const auto& status : entity.statusContainer.AllStatuses())
    {
        statuses.emplace_back(status->DefinitionName());
    }
    std::sort(statuses.begin(), statuses.end());
    return {entity.DefinitionStringId(), entity.persententId.value_or(-1),
            std::lround(entity.GetResourceAmount("Health")), statuses};
}

WalkState StateOf(PlayClient& client)
{
    WalkState state;
    const auto walk = CurrentWalk();
    if (walk == nullptr)
    {
        ADD_FAILURE() << "no walk: " << client.DescribeState();
        return state;
    }
    state.tile = client.Walk() != nullptr ? client.Walk()->currentTile() : -1;
    state.tilesEntered = walk->tilesEntered();
    state.roomResults = walk->cachedTileResults();
    state.choices = walk->recordedChoices();
    const auto leader = Core::Systems::GameSystems::Get<ModelBinding::SessionData>()->playerLoadout.Value();
    if (leader != nullptr)
    {
        state.party.push_back(Describe(*leader));
        std::vector<Core::EntityPtr> members;
        leader->GetChildren(members);
        for (const Core::EntityPtr& member : members)
        {
            state.party.push_back(Describe(*member));
        }
    }
    return state;
}

/// What a kill at this moment leaves on the disk: the data folder as it is now, copied while the client runs.
void CopyAsKilled(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

void GrantScroll(std::string_view subType)
{
    auto inventory = Core::Systems::GameSystems::Get<Core::IInventoryManager>();
    std::vector<Core::Data::Obtainable> scroll{Core::Data::Obtainable(Core::GetID("Scroll"), Core::GetID(subType), 1)};
    Core::ContextContainer context;
    const Core::InventoryContext scope = inventory->GetContext();
    inventory->Add(scroll, context);
}

bool Fighting()
{
    auto data = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
    return data != nullptr && data->quarrinCombatSim.Value() != nullptr;
}

// The tide caves' shrine is answered with its second blessing, then the client is killed while the seer's fight
// runs; it comes back on the seer's tile with the blessing and the answer. Killed again while it replays the walk,
// it comes back the same way once more, down to the party's health.
TEST(WalkRestorationTest, AWalkKilledInARoomAndAgainInItsReplayComesBackOnItsTileWithItsPartyAndChoices)
{
    Testing::TempFolder data;
    Testing::TempFolder killedInRoom;
    Testing::TempFolder killedInReplay;
    WalkState beforeTheKill;
    std::int32_t seer = -1;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToVillage());
        client.CloseCelebrations();
        GrantScroll("TideCaves");
        ASSERT_TRUE(client.UseScroll("Tide Caves"));
        const std::int32_t shrine = client.RoomTile("CaveShrine");
        seer = client.RoomTile("CaveSeerGrotto");
        ASSERT_GE(shrine, 0);
        ASSERT_GE(seer, 0);
        for (int tap = 0; tap < 50 && !client.ChoiceOnTop(); ++tap)
        {
            ASSERT_TRUE(client.StepTowards(shrine)) << "tap " << tap;
        }
        ASSERT_TRUE(client.ChoiceOnTop()) << client.DescribeState();
        ASSERT_TRUE(client.AnswerChoice(1));
        const std::vector<std::int32_t> answered = CurrentWalk()->recordedChoices();
        ASSERT_FALSE(answered.empty()) << "the shrine's answer is recorded";

        // On to the seer, until its fight runs.
        for (int tap = 0; tap < 50 && !Fighting(); ++tap)
        {
            ASSERT_TRUE(client.TapTowards(seer)) << "tap " << tap;
            client.RunUntil([&] { return Fighting() || client.WalkSettled(); });
        }
        ASSERT_TRUE(Fighting()) << client.DescribeState();
        ASSERT_EQ(CurrentWalk()->tilesEntered().back(), seer);
        client.Frames(30);
        ASSERT_TRUE(Fighting()) << "killed in mid-fight";
        beforeTheKill = StateOf(client);
        CopyAsKilled(data.Path(), killedInRoom.Path());
    }

    WalkState restored;
    {
        PlayClient client(killedInRoom.Path());
        // The caves may be left early, so the start asks first. Killed again once the replay has entered its first
        // tiles.
        ASSERT_TRUE(client.AnswerStoredWalk(PlayClient::StoredWalkAnswer::Continue));
        ASSERT_TRUE(client.RunUntil(
            []
            {
                const auto walk = CurrentWalk();
                return walk != nullptr && walk->isRunningDungeonRecovery() && walk->tilesEntered().size() >= 2;
            }))
            << client.DescribeState();
        CopyAsKilled(killedInRoom.Path(), killedInReplay.Path());
        ASSERT_TRUE(client.BootToWalk());
        restored = StateOf(client);
    }
    EXPECT_EQ(restored.tile, seer);
    EXPECT_EQ(restored.tilesEntered, beforeTheKill.tilesEntered);
    EXPECT_EQ(restored.choices, beforeTheKill.choices);
    ASSERT_EQ(restored.party.size(), beforeTheKill.party.size());
    for (std::size_t member = 0; member < restored.party.size(); ++member)
    {
        EXPECT_EQ(std::get<1>(restored.party[member]), std::get<1>(beforeTheKill.party[member])) << member;
        EXPECT_EQ(std::get<3>(restored.party[member]), std::get<3>(beforeTheKill.party[member])) << member;
    }
    EXPECT_NE(
        std::find(std::get<3>(restored.party.front()).begin(), std::get<3>(restored.party.front()).end(), "Emboldened"),
        std::get<3>(restored.party.front()).end())
        << "the party keeps the shrine's second blessing";

    PlayClient client(killedInReplay.Path());
    ASSERT_TRUE(client.BootToWalk());
    EXPECT_EQ(StateOf(client), restored) << "a replay cut short leaves the stored walk whole";
}

/// What a start shows of a stored walk before the player answers, and what it asks the server.
struct StartWatch
{
    bool asked = false;
    std::string question;
    std::vector<std::int64_t> cancelled;
};

/// Runs a start until the walk or the village takes input, answering the question about the stored walk with
/// `answer` when it is asked.
bool StartWith(PlayClient& client, std::optional<PlayClient::StoredWalkAnswer> answer, StartWatch& watch)
{
    return client.RunUntil(
        [&]
        {
            if (client.StoredWalkQuestionOnTop() && !watch.asked)
            {
                watch.asked = true;
                const Engine::SceneObject* content = client.Find("AlertScreen/Window/Content");
                const auto* label = content != nullptr ? content->GetComponent<Engine::UILabel>() : nullptr;
                watch.question = label != nullptr ? label->Text() : std::string();
                client.Systems()->GetSystem<Core::IConnectionManager>()->onServerRequest.Add(
                    Core::Delegate<void(Core::RequestPtr)>(
                        &watch, 1,
                        [&watch](const Core::RequestPtr& request)
                        {
                            if (const auto* cancel =
                                    dynamic_cast<const Shared::NetMessages::CancelCurrentDungeonRequest*>(
                                        request.get()))
                            {
                                watch.cancelled.push_back(cancel->originItemId);
                            }
                        }));
                if (answer.has_value())
                {
                    client.AnswerStoredWalk(*answer);
                }
            }
            return client.InWalk() || client.InVillage();
        });
}

// A client killed on a tile of a walk comes back to it. The first walk, which cannot be left early, comes back without
// a word; a walk of a dungeon that may be left early is asked about, naming its scroll: "CONTINUE" brings it back on
// its tile as it was, "CANCEL" gives it up with the server and shows the village with neither the walk nor its
// scroll, and no later start asks again.
TEST(WalkRestorationTest, AStartAsksAboutAStoredWalkOnlyWhenItsDungeonMayBeLeftEarlyAndDoesWhatTheAnswerSays)
{
    Testing::TempFolder data;
    Testing::TempFolder firstWalkStored;
    Testing::TempFolder hollowStored;
    WalkState firstWalk;
    WalkState hollow;
    std::int64_t hollowRow = 0;
    {
        PlayClient client(data.Path());
        ASSERT_TRUE(client.BootToWalk());
        ASSERT_TRUE(client.StepTowards(client.ExitTile()));
        firstWalk = StateOf(client);
        ASSERT_FALSE(firstWalk.tilesEntered.empty());
        CopyAsKilled(data.Path(), firstWalkStored.Path());
        ASSERT_GE(client.WalkToExit(), 0);
        ASSERT_TRUE(client.LeaveThroughExit());
        client.CloseCelebrations();

        ASSERT_TRUE(client.UseScroll("Mossy Hollow"));
        hollowRow = CurrentWalk()->itemCreatedFromID();
        ASSERT_TRUE(client.StepTowards(client.ExitTile()));
        hollow = StateOf(client);
        ASSERT_FALSE(hollow.tilesEntered.empty());
        CopyAsKilled(data.Path(), hollowStored.Path());
    }

    using Answer = PlayClient::StoredWalkAnswer;
    struct Case
    {
        const char* name;
        const Testing::TempFolder& stored;
        std::optional<Answer> answer;
        const WalkState& walk;
    };
    const Case CASES[] = {
        {"the first walk", firstWalkStored, std::nullopt, firstWalk},
        {"the hollow, continued", hollowStored, Answer::Continue, hollow},
        {"the hollow, cancelled", hollowStored, Answer::Cancel, hollow},
    };
    for (const Case& row : CASES)
    {
        SCOPED_TRACE(row.name);
        Testing::TempFolder copy;
        CopyAsKilled(row.stored.Path(), copy.Path());
        const std::int64_t scrolls = [&]
        {
            // The watch outlives the client that tells it.
            StartWatch watch;
            PlayClient client(copy.Path());
            EXPECT_TRUE(StartWith(client, row.answer, watch)) << client.DescribeState();
            EXPECT_EQ(watch.asked, row.answer.has_value());
            if (row.answer.has_value())
            {
                EXPECT_NE(watch.question.find("Mossy Hollow"), std::string::npos) << watch.question;
            }
            if (row.answer != Answer::Cancel)
            {
                EXPECT_TRUE(client.BootToWalk());
                EXPECT_EQ(StateOf(client), row.walk) << "the walk is back on its tile as it was";
                EXPECT_TRUE(watch.cancelled.empty());
                return std::int64_t{-1};
            }
            EXPECT_TRUE(client.InVillage());
            EXPECT_EQ(watch.cancelled, std::vector<std::int64_t>{hollowRow}) << "the server gives the walk up";
            EXPECT_EQ(CurrentWalk(), nullptr);
            EXPECT_EQ(client.Amount("Dungeon", "MossyHollow"), 0) << "the walk's scroll is gone";
            return client.Amount("Scroll", "MossyHollow");
        }();
        if (row.answer == Answer::Cancel)
        {
            StartWatch watch;
            PlayClient client(copy.Path());
            ASSERT_TRUE(StartWith(client, std::nullopt, watch)) << client.DescribeState();
            EXPECT_FALSE(watch.asked) << "the walk given up is not asked about again";
            EXPECT_TRUE(client.InVillage());
            EXPECT_EQ(client.Amount("Dungeon", "MossyHollow"), 0);
            EXPECT_EQ(client.Amount("Scroll", "MossyHollow"), scrolls);
        }
    }
}

} // namespace
