// The crafting screen's previews: the possible results of the two placed rows with their chances, the one chosen
// for a guaranteed craft, and the popup that offers the guaranteed craft for the lock-tier currencies.

#include "CoreLib/Context/Consts.h"
#include "Scripts/Screens/Crafting/CraftingScreenSupport.h"
#include "SharedLib/Crafting/ICrafting.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"

namespace Scripts
{

using namespace CraftingSupport;

// Takes the rows from the session, asks the crafting service for their possible results and writes
// list, level outcome and CanCraft to the model. It holds the screen by handle because the screen
// can close during the one wait. SelectItem and UnselectItem start it without awaiting it.
Core::Task<> CraftingScreen::BuildPreviews(Self self)
{
    CraftingScreen* screen = self.Get();
    EngineLib::ModelContext* model = screen != nullptr ? screen->modelContext() : nullptr;
    const auto crafting = Service<Core::ICrafting>();
    const Core::EntityPtr loadout = Loadout();
    if (model == nullptr)
    {
        co_return;
    }
    // A copy, since the session's list can change during the wait below and LevelOutcome has to be
    // worked out for the same rows as the results.
    const std::vector<Row> components = *CurrentComponents();
    // With 0 or 1 rows there is nothing to combine: the model gets the empty list, no level
    // outcome and CanCraft false.
    if (components.size() < 2 || crafting == nullptr || loadout == nullptr || !loadout->context)
    {
        model->SetValue("CanCraft", Core::Value(false));
        model->SetValue("Previews", Core::Value(screen->emptyPreviews));
        model->ClearValue("LevelOutcome");
        // A choice made among the earlier previews has no meaning once they are gone.
        if (screen->m_selectedPotentialAbility.Get() != nullptr)
        {
            screen->ForgetChosenPreview();
        }
        co_return;
    }
    double totalWeight = 0.0;
    std::vector<Core::RecipeResultInstance> results;
    {
        Core::ContextContainer context;
        context.Set(Core::Data::Consts::Source, Core::Value(loadout));
        context.Set(Core::Data::Consts::BoostMap, Core::Value(screen->m_boostMap));
        const auto systems = Systems();
        // totalWeight goes on to the conversion with the results, so both must come from the same
        // call.
        results = crafting->GetResultChances(components, systems.get(), context, loadout->boostMap, totalWeight);
    }
    const DisplayList previews =
        co_await ToModeContextConversions::ToModelContext(results, totalWeight, screen->m_boostMap);
    // The pointers taken before the wait may be stale, so screen and model are looked up anew.
    screen = self.Get();
    model = screen != nullptr ? screen->modelContext() : nullptr;
    if (model == nullptr)
    {
        co_return;
    }
    model->SetValue("Previews", Core::Value(previews));
    // Only the first result supplies the level outcome, and front() needs a non-empty list.
    if (!results.empty())
    {
        model->SetValue("LevelOutcome",
                        Core::Value(crafting->GetAmount(results.front(), components, *loadout->boostMap)));
    }
    else
    {
        model->ClearValue("LevelOutcome");
    }
    model->SetValue("CanCraft", Core::Value(!results.empty()));
}

// Works as a toggle with at most one preview marked. Pressing A and then B leaves A false and B
// true with GuaranteeSelected true; pressing B again clears the mark, the handle and
// GuaranteeSelected.
void CraftingScreen::PotentialAbilityPressed(EngineLib::ModelContext* mc)
{
    const auto crafting = Service<Core::ICrafting>();
    const std::shared_ptr<Core::BoostMap> boosts = LoadoutBoosts();
    if (mc == nullptr || crafting == nullptr || boosts == nullptr)
    {
        return;
    }
    Core::ContextContainer context;
    double totalWeight = 0.0;
    const auto systems = Systems();
    // A single possible result offers nothing to choose.
    if (crafting->GetResultChances(*CurrentComponents(), systems.get(), context, boosts, totalWeight).size() < 2)
    {
        return;
    }
    if (m_selectedPotentialAbility.Get() == mc)
    {
        ForgetChosenPreview();
        return;
    }
    if (EngineLib::ModelContext* earlier = m_selectedPotentialAbility.Get())
    {
        earlier->SetValue(SELECTED_KEY, Core::Value(false));
    }
    m_selectedPotentialAbility = mc->HandleAs<EngineLib::ModelContext>();
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->SetValue("GuaranteeSelected", Core::Value(true));
    }
    mc->SetValue(SELECTED_KEY, Core::Value(true));
}

void CraftingScreen::OnGuaranteeButtonPressed()
{
    EngineLib::ModelContext* chosen = m_selectedPotentialAbility.Get();
    ScreenManager* screens = ScreenManager::Instance().Get();
    IScreenStack* layer = screens != nullptr ? screens->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
    if (chosen == nullptr || layer == nullptr)
    {
        return;
    }
    // The popup gets a copy of the values, so it does not depend on a preview entry that
    // BuildPreviews may replace.
    const EngineLib::ModelContextBlackboard values = chosen->GetBlackboardCopy();
    layer->PushScreen<CraftingGuaranteePopup>(
        [values](CraftingGuaranteePopup& popup)
        {
            if (EngineLib::ModelContext* model = popup.modelContext())
            {
                model->SetValues(values);
            }
        });
}

void CraftingGuaranteePopup::OnPush()
{
    UIScreen::OnPush();
    static_cast<void>(ShowCurrencies(HandleAs<CraftingGuaranteePopup>()));
}

// Gathers what the player owns of each tier, from 1 up to TIER_COUNT, and writes the list once
// after the last conversion, so the model gets no half-filled list. If the popup closes meanwhile,
// the result is dropped.
Core::Task<> CraftingGuaranteePopup::ShowCurrencies(Engine::Handle<CraftingGuaranteePopup> self)
{
    const auto inventory = Service<Core::IInventoryManager>();
    if (inventory == nullptr)
    {
        co_return;
    }
    DisplayList currencies = ModelBinding::NewList(TIER_COUNT);
    for (int tier = 1; tier <= TIER_COUNT; ++tier)
    {
        // The id is built from the number: tier 2 asks for "MorvaneLockTier2".
        const Core::Data::Obtainable owned =
            inventory->GetCurrent(Core::GetID("UniqueResource"), Core::GetID("MorvaneLockTier" + std::to_string(tier)));
        currencies->push_back(Core::Value(co_await ToModeContextConversions::ToModelContext(owned)));
    }
    if (CraftingGuaranteePopup* popup = self.Get(); popup != nullptr && popup->modelContext() != nullptr)
    {
        popup->modelContext()->SetValue(CURRENCIES_KEY, Core::Value(currencies));
    }
}

} // namespace Scripts
