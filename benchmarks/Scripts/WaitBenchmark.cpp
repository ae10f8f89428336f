// How long the player waits behind a loading cover in the offline client: from the tap on the village's merge
// or forge button to the crafting screen taking input, and from the step that starts a fight to the fight
// taking input and from its end back to the walk. A frame lasts at least a sixtieth of a second, as on a display
// that shows sixty, or its own work's time when that is longer; each figure is the sum over its frames, in
// seconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchWalk.h"
#include "Engine/Frame/Application.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIWidget.h"
#include "Scripts/Screens/Crafting/CraftingScreen.h"
#include "Scripts/Stages/ITransitionManager.h"

namespace
{

using Bench::BenchClient;
using Bench::GameSystems;

/// One frame, and what it cost the player in seconds.
double TimedFrame(BenchClient& client)
{
    const auto start = std::chrono::steady_clock::now();
    client.Frame();
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return std::max(static_cast<double>(Bench::FRAME_SECONDS), spent.count());
}

/// Seconds of frames until `done` holds; a negative figure when it never does.
double SecondsUntil(BenchClient& client, const std::function<bool()>& done, int limit = 3000)
{
    double seconds = 0.0;
    for (int frame = 0; frame < limit; ++frame)
    {
        if (done())
        {
            return seconds;
        }
        seconds += TimedFrame(client);
    }
    return done() ? seconds : -1.0;
}

bool EndsWith(const Engine::SceneObject& object, std::string_view path)
{
    const Engine::SceneObject* at = &object;
    while (!path.empty())
    {
        const std::size_t slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (at == nullptr || at->Name() != last)
        {
            return false;
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
        at = at->Parent();
    }
    return true;
}

/// A tap in the middle of the shown widget whose path ends with `path`, through the camera that draws its layer.
bool Tap(BenchClient& client, std::string_view path)
{
    std::vector<Engine::SceneObject*> shown;
    Engine::SceneManager& scenes = client.App().Scenes();
    std::vector<Engine::SceneObject*> open;
    for (std::size_t s = 0; s < scenes.SceneCount(); ++s)
    {
        for (std::size_t r = 0; r < scenes.SceneAt(s).RootCount(); ++r)
        {
            open.push_back(&scenes.SceneAt(s).Root(r));
        }
    }
    while (!open.empty())
    {
        Engine::SceneObject* object = open.back();
        open.pop_back();
        if (object->ActiveInHierarchy())
        {
            shown.push_back(object);
            for (std::size_t c = 0; c < object->ChildCount(); ++c)
            {
                open.push_back(&object->Child(c));
            }
        }
    }
    const auto target =
        std::ranges::find_if(shown, [&](const Engine::SceneObject* object) { return EndsWith(*object, path); });
    const auto* widget = target != shown.end() ? (*target)->GetComponent<Engine::UIWidget>() : nullptr;
    for (const Engine::SceneObject* object : shown)
    {
        const auto* camera = object->GetComponent<Engine::UICamera>();
        if (widget != nullptr && camera != nullptr && camera->GetCamera().SeesLayer((*target)->Layer()))
        {
            glm::vec3 corners[4];
            widget->WorldCorners(corners);
            const glm::vec2 at = camera->WorldToScreen((corners[0] + corners[2]) * 0.5F);
            client.App().GetInput().InjectPointerDown(at);
            client.Frame();
            client.App().GetInput().InjectPointerUp(at);
            return true;
        }
    }
    return false;
}

bool InTransition()
{
    return GameSystems::Get<Scripts::ITransitionManager>()->isTransitioning();
}

bool Covered()
{
    return GameSystems::Get<Scripts::ITransitionManager>()->isTransitioning() ||
           GameSystems::Get<Scripts::IScreenManager>()->AnyScreenTransitioning();
}

bool CraftingTakesInput(const std::string& screen)
{
    Scripts::UIScreen* top = GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->GetTop();
    return top != nullptr && top->Object().Name() == screen && !Covered();
}

/// Frames until the village has stood for a second with nothing over it, closing the celebrations that come up
/// meanwhile, as a player does before tapping anything: a new player's village opens with an achievement's
/// celebration a few frames after it takes input, and a tap made as it comes up goes to the celebration, so the
/// button tapped then never opens its screen. Whether the village settled.
bool VillageSettled(BenchClient& client)
{
    constexpr int CALM_FRAMES = 60;
    int calm = 0;
    for (int frame = 0; frame < 3000 && calm < CALM_FRAMES; ++frame)
    {
        Bench::CloseWhatCameUp();
        const Scripts::UIScreen* top = GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->GetTop();
        calm = Bench::VillageTakesInput() && top != nullptr && top->Object().Name() == "VillageScreen" ? calm + 1 : 0;
        client.Frame();
    }
    return calm >= CALM_FRAMES;
}

/// The median and longest of the openings that took input, and the count of those that did not within the
/// frame limit (printed as a negative figure).
void Report(benchmark::State& state, const std::string& what, std::vector<double> seconds)
{
    const auto never = std::ranges::count_if(seconds, [](double value) { return value < 0.0; });
    std::erase_if(seconds, [](double value) { return value < 0.0; });
    state.counters[what + "_never"] = static_cast<double>(never);
    if (seconds.empty())
    {
        return;
    }
    std::ranges::sort(seconds);
    state.counters[what + "_median_s"] = seconds[seconds.size() / 2];
    state.counters[what + "_max_s"] = seconds.back();
}

// The village's merge button (0) or forge button (1), tapped five times, each time back to the village after.
void BM_OpenMergeOrForge(benchmark::State& state)
{
    const bool forge = state.range(0) == 1;
    const std::string button = forge ? "VillageScreen/Merges/Gear" : "VillageScreen/Merges/Monsters";
    const std::string screen = forge ? Scripts::CraftingScreen::EQUIPMENT_SCREEN_NAME : "CraftingScreen";
    std::vector<double> seconds;
    for (auto _ : state)
    {
        BenchClient client(forge ? "wait-forge" : "wait-merge", 0, Bench::Time::PerFrame);
        if (!Bench::RunToVillagePastFirstWalk(client))
        {
            state.SkipWithError(("the village never took input: " + Bench::Describe()).c_str());
            return;
        }
        for (int open = 0; open < 5; ++open)
        {
            if (!VillageSettled(client))
            {
                state.SkipWithError("the village never stood still");
                return;
            }
            if (!Tap(client, button))
            {
                state.SkipWithError(("no button " + button).c_str());
                return;
            }
            // A celebration that comes up on the way is closed as a player closes it.
            seconds.push_back(SecondsUntil(client,
                                           [&]
                                           {
                                               Bench::CloseWhatCameUp();
                                               return CraftingTakesInput(screen);
                                           }));
            // Only the crafting screen goes: an opening that never came leaves the village, which stays.
            if (CraftingTakesInput(screen))
            {
                GameSystems::Get<Scripts::IScreenManager>()->GetLayer({})->PopScreen();
            }
        }
    }
    Report(state, forge ? "forge" : "merge", seconds);
    for (const double value : seconds)
    {
        std::printf("%s opened in %.2f s\n", forge ? "forge" : "merge", value);
    }
}
BENCHMARK(BM_OpenMergeOrForge)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

// Walks of Mossy Hollow tapped about until three fights have been seen: for each, the cover from the fight's
// first covered frame to the fight taking input, and from the fight's end to the walk taking input again.
void BM_IntoAndOutOfAFight(benchmark::State& state)
{
    std::vector<double> into;
    std::vector<double> outOf;
    for (auto _ : state)
    {
        BenchClient client("wait-fight", 0, Bench::Time::PerFrame);
        if (!Bench::RunToVillagePastFirstWalk(client))
        {
            state.SkipWithError(("the village never took input: " + Bench::Describe()).c_str());
            return;
        }
        Core::CoreRandom random(5);
        for (int walk = 0; walk < 6 && into.size() < 3; ++walk)
        {
            Scripts::DungeonStage* stage = Bench::StartWalk(client);
            if (stage == nullptr)
            {
                state.SkipWithError(("no walk started: " + Bench::Describe()).c_str());
                return;
            }
            for (int frame = 0; frame < 6000 && into.size() < 3 && Bench::KeepWalking(*stage); ++frame)
            {
                if (!Covered())
                {
                    Bench::TapSomewhere(*stage, random);
                    client.Frame();
                    continue;
                }
                double seconds = SecondsUntil(client, [] { return Bench::InFight() || !Covered(); });
                if (seconds < 0.0 || !Bench::InFight())
                {
                    continue;
                }
                for (int covered = 0; covered < 3000 && Covered(); ++covered)
                {
                    seconds += TimedFrame(client);
                }
                into.push_back(seconds);
                Bench::RunUntil(client,
                                []
                                {
                                    Bench::CloseWhatCameUp();
                                    return InTransition();
                                });
                outOf.push_back(SecondsUntil(client, [] { return !Bench::InFight() && !Covered(); }));
            }
            Bench::EndWalk(client, *stage);
        }
    }
    Report(state, "into_fight", into);
    Report(state, "out_of_fight", outOf);
    for (std::size_t fight = 0; fight < into.size(); ++fight)
    {
        std::printf("fight %zu: into %.2f s, out of %.2f s\n", fight + 1, into[fight],
                    fight < outOf.size() ? outOf[fight] : -1.0);
    }
}
BENCHMARK(BM_IntoAndOutOfAFight)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
