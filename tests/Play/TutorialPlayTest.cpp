#include <gtest/gtest.h>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Graphs/GraphOwner.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIButton.h"
#include "ModelBinding/Session/SessionData.h"
#include "Play/PlayClient.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/Tutorial/CommandTags.h"
#include "Scripts/Tutorial/Tutorial.h"
#include "Scripts/Tutorial/TutorialPointer.h"
#include "Scripts/Tutorial/UserGuideManager.h"
#include "Scripts/UI/Screens/IScreenStack.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Dungeons/DungeonSession.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

constexpr const char* FIRST = "FirstSteps";
/// The pointed objects that are dragged rather than tapped, and where to.
constexpr std::pair<const char*, const char*> DRAGS[] = {
    {"PortalScroll", "PortalScreen/Window/Slot"},
    {"AvailableEntity", "EquipScreen/Equipped"},
};

Scripts::UserGuideManager* Guide()
{
    std::shared_ptr<Core::IUserGuideManager> guide;
    Core::Systems::GameSystems::TryGet(guide);
    return dynamic_cast<Scripts::UserGuideManager*>(guide.get());
}

/// The tutorial's pointer on screen (on a widget, or a tile button's on the map); null when none shows.
Engine::SceneObject* ShownPointer()
{
    for (Engine::SceneObject* pointer : Scripts::CommandTags::GetObjectsWithTag("TutorialPointer"))
    {
        if (pointer->ActiveInHierarchy())
        {
            return pointer;
        }
    }
    return nullptr;
}

/// The first walk, the lane past the fence, is shown.
bool InFirstWalk()
{
    auto data = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
    const auto walk = data != nullptr ? data->currentDungeonSession.Value() : nullptr;
    return walk != nullptr && walk->dungeonInstance().dungeonDefinitionName() == "ScrollVillageIntro";
}

/// The step the first tutorial is at, for a failure's message.
std::string TutorialStep()
{
    const Scripts::UserGuideManager* guide = Guide();
    if (guide == nullptr || guide->ActiveTutorials().empty())
    {
        return "no tutorial runs";
    }
    const auto* owner = guide->ActiveTutorials().front()->Object().GetComponent<Engine::Graphs::GraphOwner>();
    std::string pointed = "no pointer";
    if (Engine::SceneObject* pointer = ShownPointer())
    {
        const auto* behaviour = pointer->GetComponent<Scripts::TutorialPointer>();
        const Engine::SceneObject* target = behaviour != nullptr ? behaviour->Target() : nullptr;
        const auto* button = target != nullptr ? target->GetComponent<Engine::UIButton>() : nullptr;
        pointed = "pointing at " + (target != nullptr ? target->Name() : std::string("nothing")) +
                  (button != nullptr && !button->IsEnabled() ? " (disabled)" : "");
    }
    return owner != nullptr && owner->Run() != nullptr ? "at step " + owner->Run()->CurrentState() + ", " + pointed
                                                       : "no graph";
}

/// Goes back into a walk that was under way when the start asks, as a returning player does.
void GoOnWithAStoredWalk(PlayClient& client)
{
    if (client.StoredWalkQuestionOnTop())
    {
        client.AnswerStoredWalk(PlayClient::StoredWalkAnswer::Continue);
    }
}

/// Runs until the player can play on (in the village, on a walk that has finished loading, or with a pointer
/// showing what to tap), as a player would before quitting.
void Settle(PlayClient& client)
{
    EXPECT_TRUE(client.RunUntil(
        [&]
        {
            GoOnWithAStoredWalk(client);
            auto stages = Core::Systems::GameSystems::Get<Scripts::IStageManager>();
            auto* dungeon =
                stages != nullptr ? dynamic_cast<Scripts::DungeonStage*>(stages->GetCurrentStage()) : nullptr;
            return client.InVillage() || ShownPointer() != nullptr ||
                   (dungeon != nullptr && dungeon->DungeonLoaded() && client.ScreenOnTop("ExpeditionScreen"));
        }))
        << client.DescribeState();
    client.Frames(10);
}

bool Completed()
{
    const Scripts::UserGuideManager* guide = Guide();
    return guide != nullptr && guide->IsTutorialCompleted(FIRST);
}

/// A new player as the tutorial wants them: taps through the story, and otherwise taps (or, for a scroll, drags
/// into the portal) only what a new pointer points at, one step at a time: a widget, or the tile of a tile button.
class NewPlayer
{
public:
    explicit NewPlayer(PlayClient& client) : m_client(client) {}

    /// Sees what each pointer shows, once it has settled and before the player acts on it.
    void BeforeEachAct(std::function<void(Engine::SceneObject& target)> look) { m_look = std::move(look); }

    /// Taps through the story when it shows; false when it never did.
    bool ReadTheStory()
    {
        Engine::SceneObject* next = nullptr;
        if (!m_client.RunUntil([&] { return (next = m_client.Find("IntroComic/Next")) != nullptr; }))
        {
            return false;
        }
        while ((next = m_client.Find("IntroComic/Next")) != nullptr)
        {
            m_client.Press(*next);
            m_client.Frames(3);
        }
        return true;
    }

    /// Waits for a pointer other than the last one and acts on its target, reading the story when it comes up
    /// meanwhile; false when no pointer came.
    bool FollowThePointer()
    {
        Engine::SceneObject* target = nullptr;
        bool story = false;
        // A fight of the first walk plays out before its rewards are pointed at.
        const bool shown = m_client.RunUntil(
            [&]
            {
                if (m_client.Find("IntroComic/Next") != nullptr)
                {
                    story = true;
                    return true;
                }
                Engine::SceneObject* pointer = ShownPointer();
                auto* behaviour = pointer != nullptr ? pointer->GetComponent<Scripts::TutorialPointer>() : nullptr;
                target = behaviour != nullptr ? behaviour->Target() : nullptr;
                auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
                const auto* button = target != nullptr ? target->GetComponent<Engine::UIButton>() : nullptr;
                // A loading screen over everything takes every tap: a player waits for it to go.
                const Scripts::IScreenStack* overlay = screens->GetLayer(Scripts::ScreenManager::OVERLAY_LAYER_NAME);
                if (target == nullptr || pointer == m_lastPointer.Get() || screens->AnyScreenTransitioning() ||
                    (overlay != nullptr && overlay->GetTop() != nullptr) || (button != nullptr && !button->IsEnabled()))
                {
                    return false;
                }
                m_lastPointer = pointer->GetHandle();
                return true;
            },
            3000);
        if (!shown)
        {
            return false;
        }
        if (story)
        {
            return ReadTheStory() && FollowThePointer();
        }
        // A player looks before tapping: lists lay their items out at the end of a frame.
        m_client.Frames(5);
        Engine::SceneObject* pointer = m_lastPointer.Get();
        const auto* behaviour = pointer != nullptr ? pointer->GetComponent<Scripts::TutorialPointer>() : nullptr;
        target = behaviour != nullptr ? behaviour->Target() : nullptr;
        if (target == nullptr)
        {
            return FollowThePointer();
        }
        if (m_look)
        {
            m_look(*target);
        }
        // What the pointer shows is dragged where the step's words say: a scroll into the portal, a monster into
        // the party.
        const auto* tags = target->GetComponent<Scripts::CommandTags>();
        for (const auto& [tag, to] : DRAGS)
        {
            if (tags != nullptr && tags->HasTag(tag))
            {
                Engine::SceneObject* drop = m_client.Find(to);
                return drop != nullptr && m_client.DragObject(*target, *drop);
            }
        }
        // A purchase's tick is tapped twice, as an eager finger does: the good is bought once and the second tap
        // reaches nothing beneath the closed confirmation (the next scroll of the shelf).
        if (tags != nullptr && tags->HasTag("PurchaseConfirm"))
        {
            const std::int64_t scrolls = ScrollsHeld();
            if (!m_client.DoubleTap(*target))
            {
                return false;
            }
            m_client.Frames(60);
            EXPECT_FALSE(m_client.ScreenOnTop("PurchaseConfirmationPopUp")) << m_client.DescribeState();
            EXPECT_EQ(ScrollsHeld(), scrolls + 1) << "one scroll bought";
            return true;
        }
        return m_client.Press(*target);
    }

    /// Follows pointers until the tutorial is done; how many it followed, or -1 when it got stuck.
    int FollowToTheEnd(int limit = 40)
    {
        int followed = 0;
        while (!Completed() || Guide()->IsAnyTutorialActive())
        {
            if (followed == limit || !FollowThePointer())
            {
                return -1;
            }
            ++followed;
            m_client.Frames(2);
        }
        return followed;
    }

private:
    std::int64_t ScrollsHeld() const
    {
        std::int64_t held = 0;
        for (const auto& [type, subType, amount] : m_client.Holdings())
        {
            held += type == Core::GetID("Scroll") ? amount : 0;
        }
        return held;
    }

    PlayClient& m_client;
    Engine::Handle<Engine::SceneObject> m_lastPointer;
    std::function<void(Engine::SceneObject&)> m_look;
};

/// The guide's card on the tutorial layer, when one of its screens shows one.
Engine::SceneObject* GuideCard(const PlayClient& client)
{
    for (const char* screen : {"TutorialHintScreen", "TutorialLowHintScreen", "TutorialWalkHintScreen",
                               "TutorialPortalHintScreen", "TutorialDialogScreen"})
    {
        if (client.ScreenOnTop(screen, Scripts::ScreenManager::TUTORIAL_LAYER_NAME))
        {
            return client.Find(std::string(screen) + "/Card");
        }
    }
    return nullptr;
}

bool Within(const Engine::SceneObject* object, const Engine::SceneObject& ancestor)
{
    for (; object != nullptr; object = object->Parent())
    {
        if (object == &ancestor)
        {
            return true;
        }
    }
    return false;
}

bool Overlap(const glm::vec4& a, const glm::vec4& b)
{
    return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
}

/// What a player must still see while the guide speaks: the title bar's buttons and currency chips, and every
/// button of the screen on top of the default layer (taken or held back by the step).
std::vector<Engine::SceneObject*> WhatThePlayerNeeds(const PlayClient& client)
{
    std::vector<Engine::SceneObject*> needed;
    auto add = [&](const Engine::SceneObject* root)
    {
        std::vector<Engine::UIButton*> buttons;
        if (root != nullptr)
        {
            root->GetComponentsInChildren<Engine::UIButton>(buttons);
        }
        for (Engine::UIButton* button : buttons)
        {
            needed.push_back(&button->Object());
        }
    };
    add(client.Find("CommonTitleBar"));
    for (Engine::SceneObject* chip : client.FindAll("CommonTitleBar/Currencies/Chip"))
    {
        needed.push_back(chip);
    }
    auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
    const Scripts::IScreenStack* stack = screens->GetLayer(Scripts::ScreenManager::DEFAULT_LAYER_NAME);
    if (const Scripts::UIScreen* top = stack != nullptr ? stack->GetTop() : nullptr; top != nullptr)
    {
        add(&top->Object());
    }
    return needed;
}

TEST(TutorialPlayTest, ANewPlayerGetsThroughByTappingWhereThePointerPointsAndOnlyOnce)
{
    Testing::TempFolder data;
    {
        PlayClient client(data.Path(), PlayClient::Tutorials::On);
        NewPlayer player(client);
        ASSERT_TRUE(client.BootToWalk());
        EXPECT_EQ(client.Find("IntroComic"), nullptr) << "the story waits for the village after the first walk";
        // The first walk goes by its tile buttons: the scuffle, then the exit. While one waits, the map takes a tap
        // under the guide's words on the pointed tile only.
        ASSERT_TRUE(client.RunUntil(
            [&] { return ShownPointer() != nullptr && client.ScreenOnTop("TutorialWalkHintScreen", "tutorial"); }))
            << TutorialStep() << " " << client.DescribeState();
        EXPECT_FALSE(client.Walk()->MoveTo(client.Walk()->currentTile() + 1));
        ASSERT_TRUE(player.FollowThePointer()) << TutorialStep() << " " << client.DescribeState();
        EXPECT_EQ(client.Walk()->currentTile(), client.RoomTile("HollowScuffle"));
        const int steps = player.FollowToTheEnd();
        ASSERT_GT(steps, 0) << TutorialStep() << " " << client.DescribeState();
        Core::ContextContainer context;
        EXPECT_FALSE(client.Systems()->GetSystem<Core::IConditionLibrary>()->Evaluate("MossbackAtHome", context))
            << "the monster that waited in the village walks in the party";
        EXPECT_TRUE(client.ScreenOnTop("ExpeditionScreen")) << "the walk is under way";
        EXPECT_EQ(client.Find("TutorialPointer"), nullptr);
        Settle(client);
    }
    PlayClient again(data.Path(), PlayClient::Tutorials::On);
    ASSERT_TRUE(again.RunUntil([] { return Guide() != nullptr && Completed(); }, 1200)) << again.DescribeState();
    Settle(again);
    EXPECT_FALSE(Guide()->IsAnyTutorialActive());
    EXPECT_EQ(again.Find("IntroComic"), nullptr);
}

// The collection the guide asks for lists what it gave before the guide speaks again.
TEST(TutorialPlayTest, TheGuidesWordsNeverHideWhatThePointerShowsNorTheButtonsAndCoinsOnScreen)
{
    Testing::TempFolder data;
    PlayClient client(data.Path(), PlayClient::Tutorials::On);
    NewPlayer player(client);
    int step = 0;
    bool collectedListShown = false;
    player.BeforeEachAct(
        [&](Engine::SceneObject& target)
        {
            client.Shot("tutorial-" + std::to_string(step++));
            collectedListShown = collectedListShown || client.ScreenOnTop("RecentRewardsCollectionPopup");
            const Engine::SceneObject* card = GuideCard(client);
            const std::optional<glm::vec4> cardRect = card != nullptr ? client.ScreenRectOf(*card) : std::nullopt;
            if (!cardRect.has_value())
            {
                return;
            }
            std::vector<Engine::SceneObject*> needed = WhatThePlayerNeeds(client);
            needed.push_back(&target);
            for (const Engine::SceneObject* object : needed)
            {
                const std::optional<glm::vec4> rect = client.ScreenRectOf(*object);
                EXPECT_FALSE(!Within(object, *card) && rect.has_value() && Overlap(*cardRect, *rect))
                    << card->Parent()->Name() << " hides " << object->Name() << " (" << TutorialStep() << ")";
            }
        });
    ASSERT_TRUE(client.BootToWalk());
    ASSERT_GT(player.FollowToTheEnd(), 0) << TutorialStep() << " " << client.DescribeState();
    EXPECT_TRUE(collectedListShown) << "the coin press's collection lists what it gave, as every collection does";
}

/// Quits after the given number of followed pointers (before the first, after the story, up to past the end) and
/// starts again. One case per step, so that each stays short.
class TutorialQuitTest : public testing::TestWithParam<int>
{
};

TEST_P(TutorialQuitTest, QuittingAtThisStepAndComingBackNeverLeavesThePlayerStuck)
{
    const int quitAfter = GetParam();
    Testing::TempFolder data;
    {
        PlayClient client(data.Path(), PlayClient::Tutorials::On);
        NewPlayer player(client);
        ASSERT_TRUE(client.BootToWalk());
        for (int step = 0; step < quitAfter && !Completed(); ++step)
        {
            ASSERT_TRUE(player.FollowThePointer()) << TutorialStep() << " " << client.DescribeState();
            client.Frames(2);
        }
        Settle(client);
    }
    PlayClient client(data.Path(), PlayClient::Tutorials::On);
    NewPlayer player(client);
    // Back in the village the tutorial starts again from its story and passes over what is done; on the first walk
    // it goes on from the tile the party stands on; in another dungeon it waits for the village and leaves the walk
    // to the player.
    ASSERT_TRUE(client.RunUntil(
        [&]
        {
            GoOnWithAStoredWalk(client);
            return Completed() || client.Find("IntroComic/Next") != nullptr || ShownPointer() != nullptr ||
                   (client.ScreenOnTop("ExpeditionScreen") && !InFirstWalk());
        }))
        << client.DescribeState();
    if (client.Find("IntroComic/Next") != nullptr || ShownPointer() != nullptr)
    {
        EXPECT_GT(player.FollowToTheEnd(), 0) << TutorialStep() << " " << client.DescribeState();
    }
    else if (!Completed())
    {
        EXPECT_EQ(client.Find("TutorialPointer"), nullptr);
        EXPECT_EQ(client.Find("TutorialDialogScreen"), nullptr) << "nothing of the tutorial holds the walk up";
    }
    Settle(client);
}

// Past the last of the tutorial's steps (with a celebration or two on the way), so every step is quit at once.
INSTANTIATE_TEST_SUITE_P(EveryStep, TutorialQuitTest, testing::Range(0, 24));

} // namespace
