/*
 * Answers from two sources, the list of guided tiles and the state of the game's screens, whether
 * the map listens, which tile a tap may pick and whether a walk steps on. The list does double
 * duty: Admits filters tiles by it, and TakesInput picks its screen test by whether it is empty.
 * Both tests end in ExpeditionScreenOnTop. The screen manager is looked up anew at each question,
 * so no screen state is kept here.
 */
#include "Scripts/Stages/Dungeon/DungeonTapGate.h"

#include <algorithm>

#include "CoreLib/Systems/GameSystems.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Screens/Expedition/ExpeditionScreen.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

namespace
{
bool LayerShowsAScreen(IScreenManager& screens, std::string_view layer)
{
    IScreenStack* stack = screens.GetLayer(layer);
    return stack != nullptr && stack->GetTop() != nullptr;
}
} // namespace

void DungeonTapGate::GuideTo(std::int32_t index)
{
    // A tile guided twice is listed twice, and StopGuiding takes out one entry at a time, so it
    // stays admitted until both guides are gone.
    m_guidedTiles.push_back(index);
}

void DungeonTapGate::StopGuiding(std::int32_t index)
{
    if (const auto found = std::find(m_guidedTiles.begin(), m_guidedTiles.end(), index); found != m_guidedTiles.end())
    {
        m_guidedTiles.erase(found);
    }
}

bool DungeonTapGate::Admits(std::int32_t index) const
{
    return m_guidedTiles.empty() || std::find(m_guidedTiles.begin(), m_guidedTiles.end(), index) != m_guidedTiles.end();
}

bool DungeonTapGate::TakesInput(bool roomRunning) const
{
    if (GameLoader::isBootingAsDebug())
    {
        return true;
    }
    const auto screens = Core::Systems::GameSystems::Get<IScreenManager>();
    if (roomRunning || screens == nullptr)
    {
        return false;
    }
    // With guides set the tutorial layer is not looked at, since its words are expected to lie
    // over the map.
    return m_guidedTiles.empty() ? ExpeditionScreenShows(*screens, ScreenManager::TUTORIAL_LAYER_NAME)
                                 : ExpeditionScreenOnTop(*screens);
}

bool DungeonTapGate::WalkGoesOn(bool roomRunning) const
{
    if (GameLoader::isBootingAsDebug())
    {
        return true;
    }
    const auto screens = Core::Systems::GameSystems::Get<IScreenManager>();
    return !roomRunning && screens != nullptr && ExpeditionScreenOnTop(*screens);
}

bool DungeonTapGate::ExpeditionScreenShows(IScreenManager& screens, std::string_view coveringLayer)
{
    return !LayerShowsAScreen(screens, coveringLayer) && ExpeditionScreenOnTop(screens);
}

bool DungeonTapGate::ExpeditionScreenOnTop(IScreenManager& screens)
{
    if (screens.AnyScreenTransitioning())
    {
        return false;
    }
    IScreenStack* game = screens.GetLayer({});
    UIScreen* top = game != nullptr ? game->GetTop() : nullptr;
    return top != nullptr && dynamic_cast<ExpeditionScreen*>(top) != nullptr;
}

} // namespace Scripts
