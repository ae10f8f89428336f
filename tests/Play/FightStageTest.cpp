#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneObject.h"
#include "EngineLib/Model/ModelContext.h"
#include "Play/PlayClient.h"
#include "Scripts/Stages/Combat/EntityHandler.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

/// How far, in the picture's pixels, a bar may stand from where it stood over its fighter at first.
constexpr float BAR_SLACK = 2.0F;
/// How long a fallen fighter's figure takes to fade from the field: its fall lasts under a second.
constexpr int FADE_FRAMES = 90;

/// What one fighter of a fight showed, frame by frame.
struct Watched
{
    std::string name;
    std::optional<glm::vec2> barFromFigure;
    float worstDrift = 0.0F;
    int framesDown = 0;
    int framesDownAndDrawn = 0;
    bool fell = false;
};

/// The figure a fighter's object draws.
Engine::SceneObject* FigureOf(Engine::SceneObject& fighter)
{
    Engine::SceneObject* figure = fighter.FindChild("Figure");
    return figure != nullptr ? figure->FindChild("Body") : nullptr;
}

/// The health bar of a fighter's floating UI, which hangs on the fight's screen.
Engine::SceneObject* BarOf(const Scripts::EntityHandler& handler)
{
    Engine::SceneObject* ui = handler.m_uiContents.Get();
    Engine::SceneObject* steady = ui != nullptr ? ui->FindChild("Steady") : nullptr;
    Engine::SceneObject* standing = steady != nullptr ? steady->FindChild("Standing") : nullptr;
    return standing != nullptr ? standing->FindChild("Bar") : nullptr;
}

/// The fighters on the field: the units and the leaders bound to an entity of the fight.
std::vector<std::pair<Engine::SceneObject*, Scripts::EntityHandler*>> Fighters(const PlayClient& client)
{
    std::vector<std::pair<Engine::SceneObject*, Scripts::EntityHandler*>> fighters;
    std::vector<Engine::SceneObject*> open = client.FindAll("CombatStage");
    while (!open.empty())
    {
        Engine::SceneObject* object = open.back();
        open.pop_back();
        auto* handler = object->GetComponent<Scripts::EntityHandler>();
        if (handler != nullptr && object->ActiveInHierarchy() && handler->entityInstance() != nullptr)
        {
            fighters.emplace_back(object, handler);
            continue;
        }
        for (std::size_t child = 0; child < object->ChildCount(); ++child)
        {
            open.push_back(&object->Child(child));
        }
    }
    return fighters;
}

/// Looks at every fighter of the frame: where its bar stands against its figure while the bar shows, and whether
/// a figure whose health is gone is still drawn.
void Watch(PlayClient& client, std::map<const void*, Watched>& watched)
{
    for (auto [object, handler] : Fighters(client))
    {
        Watched& seen = watched[handler->entityInstance().get()];
        if (seen.name.empty())
        {
            seen.name = object->Name() + " " + std::to_string(watched.size());
        }
        Engine::SceneObject* figure = FigureOf(*object);
        Engine::SceneObject* bar = BarOf(*handler);
        if (figure == nullptr || bar == nullptr)
        {
            ADD_FAILURE() << "a fighter without its figure or its bar";
            continue;
        }
        seen.fell = seen.fell || handler->isDead();
        float health = 1.0F;
        handler->modelContext()->SearchWithKey("HealthPercent", health);
        const auto* sprite = figure->GetComponent<Engine::SpriteRenderer>();
        const bool drawn = figure->ActiveInHierarchy() && sprite != nullptr && sprite->color.a > 0.05F;
        // Down is fallen, or with an empty bar; a fighter that stays down has faded away within its fall.
        if (handler->isDead() || health <= 0.0F)
        {
            ++seen.framesDown;
            seen.framesDownAndDrawn += seen.framesDown > FADE_FRAMES && drawn ? 1 : 0;
        }
        else
        {
            seen.framesDown = 0;
        }
        if (!bar->ActiveInHierarchy())
        {
            continue;
        }
        const std::optional<glm::vec2> barAt = client.ScreenPointOf(*bar);
        const std::optional<glm::vec2> figureAt = client.ScreenPointOf(*figure);
        if (!barAt.has_value() || !figureAt.has_value())
        {
            continue;
        }
        const glm::vec2 apart = *barAt - *figureAt;
        if (!seen.barFromFigure.has_value())
        {
            seen.barFromFigure = apart;
        }
        seen.worstDrift = std::max(seen.worstDrift, glm::distance(apart, *seen.barFromFigure));
    }
}

// Through the first walk's fights, frame by frame: each fighter's health bar keeps its place over the fighter as
// the fighter lunges, recoils and moves, and a fighter whose health is gone, leader or unit, fades from the field
// rather than stand there with an empty bar.
TEST(FightStageTest, EachBarStaysOverItsFighterAndAFighterWithNoHealthLeftFadesAway)
{
    Testing::TempFolder data;
    PlayClient client(data.Path());
    ASSERT_TRUE(client.BootToWalk());
    std::map<const void*, Watched> watched;
    int fightFrames = 0;
    bool fallenShot = false;
    for (int tap = 0; tap < 60 && client.InWalk() && !fallenShot; ++tap)
    {
        ASSERT_TRUE(client.TapTowards(client.ExitTile())) << "tap " << tap << client.DescribeState();
        const bool settled = client.RunUntil(
            [&]
            {
                if (client.Find("CombatHUDScreen") != nullptr && !Fighters(client).empty())
                {
                    Watch(client, watched);
                    if (++fightFrames == 120)
                    {
                        client.Shot("fight-midway");
                    }
                    const bool fallen =
                        std::ranges::any_of(watched, [](const auto& each) { return each.second.framesDown == 30; });
                    if (fallen && !fallenShot)
                    {
                        client.Shot("fight-fallen");
                        fallenShot = true;
                    }
                }
                if (client.ScreenOnTop("CombatRewardsScreen"))
                {
                    client.Tap("CombatRewardsScreen/Window/Continue");
                }
                client.CloseCelebrationOnTop();
                return client.WalkSettled() || client.ChoiceOnTop() || client.ScreenOnTop("DungeonExitPopup") ||
                       client.ScreenOnTop("DungeonRewardScreen") || client.ScreenOnTop("DungeonFailScreen");
            },
            PlayClient::FIGHT_FRAME_LIMIT);
        ASSERT_TRUE(settled) << client.DescribeState();
        if (client.ChoiceOnTop())
        {
            ASSERT_TRUE(client.AnswerChoice(0));
        }
    }
    ASSERT_GT(fightFrames, 0) << "the first walk has a fight";
    int fallen = 0;
    for (const auto& [entity, seen] : watched)
    {
        SCOPED_TRACE(seen.name);
        EXPECT_TRUE(seen.barFromFigure.has_value()) << "its bar showed over it";
        EXPECT_LE(seen.worstDrift, BAR_SLACK) << "its bar drifted from it";
        EXPECT_EQ(seen.framesDownAndDrawn, 0) << "it stood on the field with no health left";
        EXPECT_TRUE(seen.framesDown == 0 || seen.fell) << "it lost all its health and was never shown down";
        fallen += seen.fell ? 1 : 0;
    }
    EXPECT_GT(fallen, 0) << "a fight ends with a side fallen";
}

} // namespace
