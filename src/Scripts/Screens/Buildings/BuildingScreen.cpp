/*
 * Converts one building into display values and writes them into the screen's model context. The
 * building comes from Setup or, on a push without one, from the session's selection; every route
 * then goes through UpdateScreen into the asynchronous Show. Show also records when the next
 * collection becomes ready, and OnUpdate watches that time to start the next Show, so the two keep
 * each other going while something is still filling.
 */
#include "Scripts/Screens/Buildings/BuildingScreen.h"

#include <algorithm>

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/ResourceMissingScreen.h"
#include "SharedLib/Buildings/BuildingCollectionInstance.h"
#include "SharedLib/Buildings/BuildingInstance.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    BuildingScreen, "Scripts.BuildingScreen", UIScreen, QUARRIN_FIELDS(),
    QUARRIN_OPERATIONS(Operation<&BuildingScreen::UpgradeBuilding>("UpgradeBuilding"),
                       Operation<&BuildingScreen::UpdateScreen>("UpdateScreen"),
                       Operation<&BuildingScreen::PushResourceMissingScreenn>("PushResourceMissingScreenn")))

void BuildingScreen::OnPush()
{
    UIScreen::OnPush();
    // Setup has already chosen the building and started showing it, so this push must neither
    // replace it with the session's selection nor convert it twice. The flag is used up here, so a
    // later push without Setup reads the session again.
    if (m_setUp)
    {
        m_setUp = false;
        return;
    }
    // The upgrade sign names its building through the session, not through a setup.
    if (const auto systems = Core::Systems::GameSystems::StaticInstance())
    {
        if (const auto session = Actions::Optional<ModelBinding::SessionData>(*systems))
        {
            // An empty selection leaves the previous building in place.
            if (auto selected = session->selectedBuilding.Value())
            {
                m_building = std::move(selected);
            }
        }
    }
    UpdateScreen();
}

void BuildingScreen::Setup(std::shared_ptr<Core::BuildingInstance> building)
{
    m_building = std::move(building);
    m_setUp = true;
    UpdateScreen();
}

void BuildingScreen::UpgradeBuilding(RunActionLibrary* action)
{
    if (action != nullptr)
    {
        action->RunParameterlessAction();
    }
    // Runs even when no action was passed, so the button at least refreshes the view.
    UpdateScreen();
}

void BuildingScreen::UpdateScreen()
{
    if (m_building != nullptr)
    {
        // Show gets a handle and a shared pointer instead of using this: the screen may go away
        // during the conversion, while the building has to stay alive until it ends.
        static_cast<void>(Show(HandleAs<BuildingScreen>(), m_building));
    }
}

Core::Task<> BuildingScreen::Show(Engine::Handle<BuildingScreen> self, std::shared_ptr<Core::BuildingInstance> building)
{
    const ModelBinding::DisplayDictionary values =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(building, true);
    // The building's display package gives the screen its localised name and description.
    if (const auto definition = building->GetData(); definition != nullptr && values != nullptr)
    {
        co_await ModelBinding::ToModeContextConversions::PopulateDisplayDataAsync(values, definition->name.str());
    }
    BuildingScreen* screen = self.Get();
    EngineLib::ModelContext* model = screen != nullptr ? screen->modelContext() : nullptr;
    if (model == nullptr || values == nullptr)
    {
        co_return;
    }
    // Written only after the display data has been merged in, so name, description and figures
    // reach the model together.
    model->SetValues(*values);
    screen->m_refreshAt = NextReady(*building);
}

// Picks the earliest finish among the collections still filling. With now at 1000000 and 30 and 12
// seconds left, the times are 1030000 and 1012000, and 1012000 is returned. Null collections and
// those with nothing left to wait for are skipped.
std::optional<std::int64_t> BuildingScreen::NextReady(const Core::BuildingInstance& building)
{
    std::optional<std::int64_t> next;
    const std::int64_t now = ModelBinding::Conversions::UtcNowMilliseconds();
    for (const auto& collection : building.collections)
    {
        const std::int64_t seconds = collection != nullptr ? collection->SecondsForNextCollection(building) : 0;
        if (seconds > 0)
        {
            const std::int64_t at = now + seconds * 1000;
            next = next.has_value() ? std::min(*next, at) : at;
        }
    }
    return next;
}

void BuildingScreen::OnUpdate()
{
    UIScreen::OnUpdate();
    if (!m_refreshAt.has_value() || !isPushed() || ModelBinding::Conversions::UtcNowMilliseconds() < *m_refreshAt)
    {
        return;
    }
    // Cleared before refreshing because Show finishes later; otherwise each frame until then would
    // start another conversion. Show sets the next time itself: in the example of NextReady, 18
    // seconds remain at 1012000, which gives 1030000.
    m_refreshAt.reset();
    UpdateScreen();
}

void BuildingScreen::PushResourceMissingScreenn(EngineLib::ModelContext* other)
{
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    IScreenStack* layer = systems != nullptr ? Actions::DefaultLayer(*systems) : nullptr;
    if (layer == nullptr || other == nullptr)
    {
        return;
    }
    // The callback carries a copy of the values, so the new screen does not depend on the other
    // context staying alive or unchanged.
    layer->PushScreen<ResourceMissingScreen>(std::string(),
                                             [values = other->GetBlackboardCopy()](ResourceMissingScreen& screen)
                                             {
                                                 if (EngineLib::ModelContext* model = screen.modelContext())
                                                 {
                                                     model->SetValues(values);
                                                 }
                                             });
}

} // namespace Scripts
