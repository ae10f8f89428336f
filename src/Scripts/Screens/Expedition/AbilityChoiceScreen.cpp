/*
 * Asks the player to pick between a newly gained ability and the replaceable ones an entity
 * already holds, and reports the pick as a definition id. Setup stores where the answer goes and
 * starts FillChoices, which writes the choices to the model context once they are converted.
 * Select marks one choice, ConfirmSelection turns it into m_choice and pops the screen, and OnPop
 * delivers m_choice to the token and the queue. Popping without a confirmed choice delivers 0.
 */
#include "Scripts/Screens/Expedition/AbilityChoiceScreen.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Entities/SlotInstance.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(AbilityChoiceScreen, "Scripts.AbilityChoiceScreen", UIScreen, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&AbilityChoiceScreen::ConfirmSelection>("ConfirmSelection")))

namespace
{
using EntityPtr = std::shared_ptr<Core::EntityInstance>;

constexpr const char* CHOICES_KEY = "Choices";
constexpr const char* ENTITY_KEY = "Entity";
constexpr const char* STATE_KEY = "State";
constexpr const char* CURRENT_SELECTED_KEY = "CurrentSelected";
constexpr const char* SELECTED_KEY = "Selected";
constexpr const char* INSTANCE_KEY = "Instance";

// An ability without a definition counts as not replaceable and is therefore not offered.
bool Replaceable(const Core::EntityInstance& ability)
{
    const auto definition = ability.GetData();
    return definition != nullptr && std::find(definition->tags.begin(), definition->tags.end(),
                                              AbilityChoiceScreen::REPLACEABLE_TAG) != definition->tags.end();
}

// Runs unawaited from Setup, so it owns copies of its arguments and holds the model by handle.
Core::Task<> FillChoices(Engine::Handle<EngineLib::ModelContext> model, EntityPtr entity, EntityPtr newAbility,
                         std::vector<EntityPtr> valid)
{
    ModelBinding::DisplayList choices = co_await ModelBinding::ToModeContextConversions::ToModelContext(valid);
    // The new ability shows as held by the monster, as it will be if kept; the link is its own again afterwards.
    const std::weak_ptr<Core::EntityInstance> before = newAbility->equippedBy;
    newAbility->equippedBy = entity;
    const ModelBinding::DisplayDictionary gained =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(newAbility);
    newAbility->equippedBy = before;
    if (choices != nullptr && gained != nullptr)
    {
        // The new ability goes last: with two replaceable abilities held, the list has three
        // entries and the third is the new one.
        choices->push_back(Core::Value(gained));
    }
    // The handle is resolved again after each wait, because the context may be destroyed during a
    // conversion.
    if (EngineLib::ModelContext* target = model.Get())
    {
        target->SetValue(CHOICES_KEY, Core::Value(choices));
    }
    newAbility->equippedBy = entity;
    const ModelBinding::DisplayDictionary holder =
        co_await ModelBinding::ToModeContextConversions::ToModelContext(entity);
    if (EngineLib::ModelContext* target = model.Get())
    {
        target->SetValue(ENTITY_KEY, Core::Value(holder));
    }
}
} // namespace

void AbilityChoiceScreen::Setup(EntityPtr entity, EntityPtr abilityEntity, Core::AwaitToken<std::int32_t> token,
                                std::shared_ptr<Core::RecordedChoices> queue)
{
    m_newAbility = std::move(abilityEntity);
    choiceToken = std::move(token);
    requestChoices = std::move(queue);
    // Stays 0 until ConfirmSelection succeeds, so an answer left from an earlier use of the screen
    // cannot be sent again.
    m_choice = 0;
    std::vector<EntityPtr> valid;
    // The manager is looked up only when both entities are given, as the slot query dereferences
    // one and needs the other.
    const auto entities = entity != nullptr && m_newAbility != nullptr
                              ? Core::Systems::GameSystems::Get<Core::IEntityManager>()
                              : nullptr;
    if (entities != nullptr)
    {
        // If no slot is found for the ability, `valid` stays empty and the new ability is the only
        // choice.
        if (const Core::SlotInstance* slot = entities->GetEquipmentSlot(*entity, m_newAbility))
        {
            std::copy_if(slot->entities.begin(), slot->entities.end(), std::back_inserter(valid),
                         [](const EntityPtr& held) { return held != nullptr && Replaceable(*held); });
        }
    }
    EngineLib::ModelContext* model = modelContext();
    if (model != nullptr && entity != nullptr && m_newAbility != nullptr)
    {
        static_cast<void>(
            FillChoices(model->HandleAs<EngineLib::ModelContext>(), std::move(entity), m_newAbility, std::move(valid)));
    }
}

// Resets the selection but not what Setup stored, so the screen works whether Setup runs before or
// after the push.
void AbilityChoiceScreen::OnPush()
{
    UIScreen::OnPush();
    currentSelected = {};
    if (EngineLib::ModelContext* model = modelContext())
    {
        model->ClearValue(CURRENT_SELECTED_KEY);
        model->SetValue(STATE_KEY, Core::Value(std::string(KEEP_SKILLS)));
    }
}

void AbilityChoiceScreen::Select(EngineLib::ModelContext* context)
{
    // The old mark is removed before the new one is set, so at most one choice carries it;
    // selecting the same choice twice leaves it marked.
    if (EngineLib::ModelContext* previous = currentSelected.Get())
    {
        previous->ClearValue(SELECTED_KEY);
    }
    currentSelected = {};
    EngineLib::ModelContext* model = modelContext();
    if (context == nullptr || model == nullptr)
    {
        return;
    }
    context->SetValue(SELECTED_KEY, Core::Value(true));
    currentSelected = context->HandleAs<EngineLib::ModelContext>();
    // Copied after "Selected" is set, so the copy contains the mark. Later writes to the choice's
    // own context do not reach it.
    model->SetValue(CURRENT_SELECTED_KEY, Core::Value(std::make_shared<Core::ValueMap>(context->GetBlackboardCopy())));
    EntityPtr shown;
    // Compares the objects and not their definitions: a held ability with the same definition as
    // the new one still gives REPLACE.
    const bool isNew = context->SearchWithKey(INSTANCE_KEY, shown) && shown == m_newAbility;
    model->SetValue(STATE_KEY, Core::Value(std::string(isNew ? KEEP_SKILLS : REPLACE)));
}

void AbilityChoiceScreen::ConfirmSelection()
{
    EngineLib::ModelContext* selected = currentSelected.Get();
    EntityPtr kept;
    // With nothing selected, or a choice whose context has gone, the screen stays open and
    // m_choice is unchanged.
    if (selected == nullptr || !selected->SearchWithKey(INSTANCE_KEY, kept) || kept == nullptr)
    {
        return;
    }
    // Must be set before the stack is popped, because OnPop reads it.
    m_choice = kept->DefinitionStringId();
    if (ScreenManager* manager = ScreenManager::Instance().Get())
    {
        if (IScreenStack* layer = manager->GetLayer(currentLayer))
        {
            layer->PopAllScreensAbove(*this, true);
        }
    }
}

void AbilityChoiceScreen::OnPop()
{
    // A token that already has its result is left alone, so it is set at most once here.
    if (!choiceToken.IsComplete())
    {
        choiceToken.SetResult(m_choice);
    }
    // The queue is served independently of the token: a screen set up without one still completes
    // the token and merely logs.
    if (requestChoices != nullptr)
    {
        requestChoices->Enqueue(m_choice);
    }
    else
    {
        Core::Debug::Log(
            "Ability choice was made that cannot make its way to the server - probably just needs to be implemented");
    }
    // Released so that a later pop cannot add to this request's queue, and so that the screen does
    // not keep the ability alive.
    requestChoices = nullptr;
    m_newAbility = nullptr;
    UIScreen::OnPop();
}

} // namespace Scripts
