#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UIDragDropItem.h"
#include "EngineLib/Model/ModelContext.h"
#include "Play/PlayClient.h"
#include "Scripts/Screens/VillageScreen.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/Stages/Village/BuildingHotspots.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "SharedLib/Text/GameText.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

constexpr std::uint32_t SEED = 20261232;
/// The count CI runs, which takes well under a minute in the optimised build. QUARRIN_RANDOM_INPUTS asks for
/// another; 20,000 under the address and the thread sanitizers is the check after a change to input, screens or
/// stages.
constexpr int DEFAULT_INPUTS = 3000;
/// Every so many inputs the player looks up: in the village it opens the next of the village's ways out, in a
/// walk it taps once more towards the exit, anything else counts as a round away from home.
constexpr int ROUND = 20;
/// Rounds a screen away from the village goes on before the player heads home; a walk goes on for longer.
constexpr int ROUNDS_AWAY = 3;
constexpr int ROUNDS_IN_A_WALK = 12;
/// Every so many inputs the run logs how far it got: a long run under a sanitizer takes hours.
constexpr int PROGRESS_EVERY = 1000;

struct VillageButton
{
    const char* path;
    /// The screen it opens.
    const char* screen;
};

constexpr VillageButton VILLAGE_BUTTONS[] = {
    {"VillageScreen/Bar/Stores", "VillageStoresScreen"},
    {"VillageScreen/Bar/Monsters", "MonsterScreen"},
    {"VillageShortcutBar/Go", "ExpeditionScreen"},
    {"VillageScreen/Bar/Bag", "InventoryScreen"},
    {"VillageScreen/Bar/Portal", "PortalScreen"},
    {"VillageScreen/Menu/PvP", "PVPScreen"},
    {"VillageScreen/Menu/Rankings", "LeaderboardDisplayScreen"},
    {"VillageScreen/Menu/Shop", "PurchaseScreen"},
    {"VillageScreen/Menu/Settings", "SettingScreen"},
    {"VillageScreen/Merges/Monsters", "CraftingScreen"},
    {"VillageScreen/Merges/Gear", "CraftingEquipmentScreen"},
    {"VillageScreen/Advisor", nullptr},
};

/// Screens that only the random input behind the village's ways out reaches, each at least once in a full run.
constexpr const char* SCREENS_BEHIND[] = {
    "CombatHUDScreen",
    "BuildingScreen",
    "PlayerEquipScreen",
    "ExpeditionConfirmationPopup",
};

int InputCount()
{
    const char* asked = std::getenv("QUARRIN_RANDOM_INPUTS");
    return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : DEFAULT_INPUTS;
}

/// The village is on screen with nothing over it.
bool AtHome(const PlayClient& client)
{
    return client.InVillage() && client.ScreenOnTop("VillageScreen");
}

/// The button that ends the program: the "YES" of the questions the back key asks over the village and a walk.
/// A player who taps it is gone, so the random player leaves it out.
bool QuitsTheGame(const Engine::SceneObject& button)
{
    const auto* alert = button.GetComponentInParent<Scripts::AlertScreen>();
    const auto* context = button.GetComponentInParent<EngineLib::ModelContext>();
    if (alert == nullptr || alert->modelContext() == nullptr || context == nullptr)
    {
        return false;
    }
    const std::optional<Core::Value> text = (*context)[Scripts::AlertScreen::BUTTON_TEXT_KEY];
    const std::optional<Core::Value> title = (*alert->modelContext())[Scripts::AlertScreen::TITLE_KEY];
    const std::string* shownText = text.has_value() ? text->GetText() : nullptr;
    const std::string* shownTitle = title.has_value() ? title->GetText() : nullptr;
    return shownText != nullptr && *shownText == "YES" && shownTitle != nullptr &&
           (*shownTitle == Core::Data::GameText::Get(Scripts::VillageScreen::QUIT_TITLE_ID) ||
            *shownTitle == Core::Data::GameText::Get("ExitApplicationExpeditionTitle"));
}

/// The withdrawal's two ways out, which end a walk at once. Left to random taps, they would end nearly every walk
/// before its first fight, so the random player leaves them to its trips home.
bool LeavesTheWalk(const Engine::SceneObject& button)
{
    const Engine::SceneObject* window = button.Parent();
    const Engine::SceneObject* screen = window != nullptr ? window->Parent() : nullptr;
    return screen != nullptr && screen->Name() == "ExpeditionWithdrawScreen" &&
           (button.Name() == "Free" || button.Name() == "Paid");
}

/// Plays random input: taps on what can be tapped and anywhere, drags between found objects and anywhere, back
/// presses, each followed by a few frames.
class RandomPlayer
{
public:
    explicit RandomPlayer(PlayClient& client) : m_client(client), m_random(SEED) {}

    void Step()
    {
        const std::uint32_t kind = Draw(100);
        if (kind < 45)
        {
            TapSomething();
        }
        else if (kind < 60)
        {
            const glm::vec2 at = AnyPoint();
            m_client.App().GetInput().InjectPointerDown(at);
            m_client.Frames(1);
            m_client.App().GetInput().InjectPointerUp(Draw(2) == 0 ? at : AnyPoint());
        }
        else if (kind < 75)
        {
            DragBetweenObjects();
        }
        else if (kind < 88)
        {
            Drag(AnyPoint(), AnyPoint());
        }
        else
        {
            m_client.PressBack();
        }
        m_client.Frames(1 + static_cast<int>(Draw(3)));
        RecordScreens();
    }

    /// Opens the village's next way out; false when the player is not at home.
    bool VisitVillage()
    {
        if (!AtHome(m_client))
        {
            return false;
        }
        const VillageButton& next = VILLAGE_BUTTONS[m_nextButton++ % std::size(VILLAGE_BUTTONS)];
        if (Engine::SceneObject* button = m_client.Find(next.path))
        {
            const std::vector<Engine::SceneObject*> shown = m_client.TappableButtons();
            if (std::find(shown.begin(), shown.end(), button) != shown.end())
            {
                m_client.Press(*button);
            }
        }
        return true;
    }

    const std::set<std::string>& ScreensSeen() const { return m_seen; }

    /// Notes the screen on top of every layer.
    void RecordScreens()
    {
        auto screens = Core::Systems::GameSystems::Get<Scripts::IScreenManager>();
        if (screens == nullptr)
        {
            return;
        }
        for (Scripts::IScreenStack* layer : screens->GetLayers())
        {
            if (const Scripts::UIScreen* top = layer->GetTop())
            {
                m_seen.insert(top->Object().Name());
            }
        }
    }

private:
    std::uint32_t Draw(std::uint32_t below)
    {
        return std::uniform_int_distribution<std::uint32_t>(0, below - 1)(m_random);
    }

    template <typename T>
    T* Pick(const std::vector<T*>& among)
    {
        return among.empty() ? nullptr : among[Draw(static_cast<std::uint32_t>(among.size()))];
    }

    glm::vec2 AnyPoint()
    {
        const glm::ivec2 size = m_client.App().GetRenderer().Size();
        return {static_cast<float>(Draw(static_cast<std::uint32_t>(size.x))),
                static_cast<float>(Draw(static_cast<std::uint32_t>(size.y)))};
    }

    /// What a player could tap now: enabled buttons that a camera draws (but not the one that quits, nor those
    /// that leave a walk early), and the village's buildings.
    std::vector<Engine::SceneObject*> Tappable() const
    {
        std::vector<Engine::SceneObject*> tappable;
        for (Engine::SceneObject* button : m_client.TappableButtons())
        {
            if (!QuitsTheGame(*button) && !LeavesTheWalk(*button))
            {
                tappable.push_back(button);
            }
        }
        if (AtHome(m_client))
        {
            for (Engine::SceneObject* object : m_client.FindAll("VillageStage"))
            {
                for (std::size_t c = 0; c < object->ChildCount(); ++c)
                {
                    Engine::SceneObject& building = object->Child(c);
                    if (building.ActiveInHierarchy() &&
                        building.GetComponent<Scripts::BuildingStageInteractible>() != nullptr)
                    {
                        tappable.push_back(&building);
                    }
                }
            }
        }
        return tappable;
    }

    void TapSomething()
    {
        if (Engine::SceneObject* target = Pick(Tappable()))
        {
            m_client.Press(*target);
        }
    }

    /// Something shown that can be lifted (a scroll, a monster card) onto something that takes drops or can be
    /// tapped; from anything tappable when nothing can be lifted.
    void DragBetweenObjects()
    {
        std::vector<Engine::SceneObject*> lifts;
        std::vector<Engine::SceneObject*> drops;
        for (Engine::SceneObject* item : m_client.FindAll(""))
        {
            if (item->GetComponent<Engine::UIDragDropItem>() != nullptr)
            {
                lifts.push_back(item);
            }
            else if (item->GetComponent<Engine::UIDragDropContainer>() != nullptr)
            {
                drops.push_back(item);
            }
        }
        const std::vector<Engine::SceneObject*> tappable = Tappable();
        Engine::SceneObject* from = Pick(lifts.empty() ? tappable : lifts);
        Engine::SceneObject* to = Pick(drops.empty() || Draw(3) == 0 ? tappable : drops);
        if (from != nullptr && to != nullptr && m_client.ScreenPointOf(*from) && m_client.ScreenPointOf(*to))
        {
            m_client.DragObject(*from, *to);
        }
    }

    void Drag(glm::vec2 from, glm::vec2 to)
    {
        Engine::Input& input = m_client.App().GetInput();
        const int steps = 1 + static_cast<int>(Draw(5));
        input.InjectPointerDown(from);
        m_client.Frames(1);
        for (int step = 1; step <= steps; ++step)
        {
            input.InjectPointerMove(glm::mix(from, to, static_cast<float>(step) / static_cast<float>(steps)));
            m_client.Frames(1);
        }
        input.InjectPointerUp(to);
    }

    PlayClient& m_client;
    std::mt19937 m_random;
    std::size_t m_nextButton = 0;
    std::set<std::string> m_seen;
};

/// Brings the player home the way a player would from wherever the random input left them: a walk is walked to
/// its exit, a question is answered, the end of a walk or a fight is closed, anything else is backed out of.
bool ReturnToVillage(PlayClient& client, RandomPlayer& player)
{
    const std::pair<const char*, const char*> closers[] = {
        {"CombatRewardsScreen", "CombatRewardsScreen/Window/Continue"},
        {"DungeonFailScreen", "DungeonFailScreen/Window/Home"},
        {"DungeonRewardScreen", "DungeonRewardScreen/Window/Home"},
        {"DungeonExitPopup", "DungeonExitPopup/Window/Leave"},
        // Heading home goes by the exit: a walk left early would end before its fights.
        {"ExpeditionWithdrawScreen", "ExpeditionWithdrawScreen/Window/Close"},
        // The box chooser takes no back key, since only its close button takes its stage away with it.
        {"ItemSelectionPopupScreen", "ItemSelectionPopupScreen/Window/Close"},
    };
    for (int attempt = 0; attempt < 400; ++attempt)
    {
        // Settled and taking taps: a screen still being pushed over the walk (the exit's question, loading on
        // its first showing) holds the map's input for a frame or more after the walk has stopped.
        const auto walkIdle = [&] { return client.InWalk() && client.WalkSettled() && client.Walk()->enableInput(); };
        client.RunUntil([&] { return AtHome(client) || walkIdle(); }, 120);
        player.RecordScreens();
        if (AtHome(client))
        {
            return true;
        }
        // A player who chose to stay on the exit taps it again, which offers the way out once more.
        if (walkIdle() && client.Walk()->currentTile() == client.ExitTile())
        {
            if (!client.Walk()->MoveTo(client.ExitTile()))
            {
                ADD_FAILURE() << "the exit refused a tap: " << client.DescribeState();
                return false;
            }
            continue;
        }
        if (walkIdle())
        {
            if (!client.TapTowards(client.ExitTile()))
            {
                return false;
            }
            continue;
        }
        // A fight plays to its end; the back key would only open its information.
        if (client.ScreenOnTop("CombatHUDScreen"))
        {
            continue;
        }
        // A message over every layer (a failed sign-in's) takes no back key: its first button closes it.
        bool closed = false;
        for (const char* layer :
             {Scripts::ScreenManager::OVERLAY_LAYER_NAME, Scripts::ScreenManager::SERVER_MESSAGE_LAYER_NAME})
        {
            const std::vector<Engine::SceneObject*> buttons = client.FindAll("AlertScreen/Window/Buttons/Button");
            if (!closed && client.ScreenOnTop("AlertScreen", layer) && !buttons.empty())
            {
                closed = client.Press(*buttons.front());
            }
        }
        closed = closed || client.CloseCelebrationOnTop() || (client.ChoiceOnTop() && client.AnswerChoice(0));
        for (const auto& [screen, button] : closers)
        {
            if (!closed && client.ScreenOnTop(screen))
            {
                closed = client.Tap(button, 60);
            }
        }
        // A walk under way (a step, a room) is waited for: the back key there would offer to leave it.
        if (!closed && !(client.Walk() != nullptr && client.ScreenOnTop("ExpeditionScreen")))
        {
            client.PressBack();
        }
    }
    return AtHome(client);
}

// Seeded random taps, drags and back presses over every screen the village leads to (its ways out are opened in
// turn along the way), over walks with their rooms and over fights; nothing is logged as an error, the player can
// always get home, and afterwards the client still takes input.
TEST(RandomInputTest, SeededTapsDragsAndBackPressesLeaveTheClientTakingInput)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    // Nobody looks at these frames: each still builds its draw list, but none is rasterised.
    client.App().SetRasterising(false);
    ASSERT_TRUE(client.BootToVillage());
    client.CloseCelebrations();

    // A tap may reach a platform's sign-in on the account page; the desktop stand-in refuses it, and says so.
    Testing::ExpectLog refusedSignIn("Sign In Failed", 0);
    RandomPlayer player(client);
    const int inputs = InputCount();
    int roundsAway = 0;
    for (int input = 0; input < inputs; ++input)
    {
        if (input % PROGRESS_EVERY == 0 && input > 0)
        {
            Core::Debug::Log(fmt::format("random input {} of {}: {}", input, inputs, client.DescribeState()));
        }
        if (input % ROUND == 0)
        {
            const bool walking = client.Walk() != nullptr;
            if (player.VisitVillage())
            {
                roundsAway = 0;
            }
            else if (client.InWalk() && client.WalkSettled() && client.Walk()->currentTile() != client.ExitTile())
            {
                ASSERT_TRUE(client.TapTowards(client.ExitTile())) << "input " << input;
            }
            if (++roundsAway > (walking ? ROUNDS_IN_A_WALK : ROUNDS_AWAY))
            {
                ASSERT_TRUE(ReturnToVillage(client, player)) << "input " << input << ": " << client.DescribeState();
                roundsAway = 0;
            }
        }
        player.Step();
    }

    ASSERT_TRUE(ReturnToVillage(client, player)) << client.DescribeState();
    ASSERT_TRUE(client.Tap("VillageScreen/Bar/Portal"));
    EXPECT_TRUE(client.RunUntilScreen("PortalScreen")) << "the client still takes input";
    std::string seen;
    for (const std::string& screen : player.ScreensSeen())
    {
        seen += screen + " ";
    }
    RecordProperty("screens", seen);
    if (inputs >= DEFAULT_INPUTS)
    {
        for (const VillageButton& button : VILLAGE_BUTTONS)
        {
            EXPECT_TRUE(button.screen == nullptr || player.ScreensSeen().contains(button.screen))
                << button.screen << " was never opened; seen: " << seen;
        }
        for (const char* screen : SCREENS_BEHIND)
        {
            EXPECT_TRUE(player.ScreensSeen().contains(screen)) << screen << " was never reached; seen: " << seen;
        }
    }
}

} // namespace
