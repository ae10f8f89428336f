/*
 * Converts named game data and writes it into the view's context once the main key is reported
 * missing. HandleMainSearchKeyUpdated calls Convert, and the task it returns ends in Write.
 * Convert is no coroutine: it looks up the definition and creates the entity at once, and only the
 * conversion is awaited. The entity it creates stays in m_shown until a later Convert replaces it
 * or the view ends or is destroyed.
 */
#include "ModelBinding/Views/ModelDisplayPackageView.h"

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Templates/FieldKinds.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "SharedLib/Combat/UtilityFunctions.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Progression/DifficultyData.h"

namespace ModelBinding
{

using Core::Systems::GameSystems;

namespace
{
// Gives the branches of Convert that find no data a task to return; Write ignores its null result,
// so the context is left alone.
Core::Task<DisplayDictionary> Nothing()
{
    co_return nullptr;
}

// Takes the name by value, so the coroutine has its own copy if the view's field changes while it
// waits.
Core::Task<DisplayDictionary> PackageOf(std::string name)
{
    DisplayDictionary values = NewDictionary(8);
    co_await ToModeContextConversions::PopulateDisplayDataAsync(values, std::move(name));
    co_return values;
}

/// An entity of the name made only to be shown, with the player's root context; null without the systems.
Core::EntityPtr EntityNamed(const std::string& name)
{
    const auto rules = GameSystems::Get<Core::IRulesSystem>();
    const auto entities = GameSystems::Get<Core::IEntityManager>();
    const auto utility = GameSystems::Get<Quarrin::UtilityFunctions>();
    if (rules == nullptr || entities == nullptr || utility == nullptr)
    {
        return nullptr;
    }
    std::shared_ptr<Core::ContextContainer> root = utility->CreateRootContext();
    return entities->CreateEntityInstance(Core::GetID(name), rules->GetDisposableUniqueId(),
                                          ModelDisplayPackageView::ENTITY_LEVEL, *root, 1, nullptr);
}
} // namespace

std::span<const Core::Fields::EnumName> QuarrinEnumNames(DisplayPackageViewType)
{
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static constexpr Core::Fields::EnumName NAMES[] = {
        {"Default", 0}, {"Condition", 1}, {"Difficulty", 2}, {"Entity", 3}};
    return NAMES;
}

Core::Task<DisplayDictionary> ModelDisplayPackageView::Convert()
{
    const auto gameData = Conversions::GameData();
    switch (specialType)
    {
    case DisplayPackageViewType::Default:
        return PackageOf(displayPackageName);
    case DisplayPackageViewType::Condition:
        if (auto condition = gameData->GetData<Core::Data::ConditionData>(displayPackageName))
        {
            // The condition is converted without a player too, then with a null context.
            const auto player = Conversions::PlayerEntity();
            return ToModeContextConversions::ToModelContext(condition,
                                                            player != nullptr ? player->context.Get() : nullptr);
        }
        return Nothing();
    case DisplayPackageViewType::Difficulty:
        if (auto difficulty = gameData->GetData<Core::Data::DifficultyData>(displayPackageName))
        {
            return ToModeContextConversions::ToModelContext(difficulty);
        }
        return Nothing();
    case DisplayPackageViewType::Entity:
        if (gameData->GetData<Core::Data::EntityDefinition>(displayPackageName) != nullptr)
        {
            if (Core::EntityPtr entity = EntityNamed(displayPackageName))
            {
                // The old entity is released only once a new one exists. If none could be made,
                // m_shown keeps the old one until the view ends.
                ReleaseShown();
                m_shown = entity;
                return ToModeContextConversions::ToModelContext(entity);
            }
        }
        return Nothing();
    }
    // Reached when the stored number matches none of the enumerators.
    return Nothing();
}

void ModelDisplayPackageView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    // A modified key already has its value. Stopping here also keeps the view's own write under
    // the key from starting another conversion.
    if (eventData.IsModified() || displayPackageName.empty())
    {
        return;
    }
    AwaitLatest<DisplayDictionary>(0, Convert(), [this](DisplayDictionary values) { Write(values); });
}

void ModelDisplayPackageView::Write(const DisplayDictionary& values)
{
    ModelContext* context = GetModelContext();
    if (context == nullptr || values == nullptr)
    {
        return;
    }
    // Spreads the entries over the top level of the context; nothing is stored under the key
    // itself.
    if (m_key == SET_VALUES)
    {
        context->SetValues(*values);
        return;
    }
    context->SetValue(m_key, Core::Value(values));
}

// ReleaseTree has to come before the pointer is dropped, since the entity's own context would
// otherwise keep it alive. Clearing the pointer makes a second call harmless, as when EndView is
// followed by OnDestroy.
void ModelDisplayPackageView::ReleaseShown()
{
    if (m_shown != nullptr)
    {
        m_shown->ReleaseTree();
        m_shown = nullptr;
    }
}

void ModelDisplayPackageView::OnDestroy()
{
    ReleaseShown();
    ModelKeySearchView::OnDestroy();
}

void ModelDisplayPackageView::EndView()
{
    // Data under the key goes before the entity it was made from is released.
    if (ModelContext* context = GetModelContext())
    {
        context->ClearValue(m_key);
    }
    ReleaseShown();
    ModelKeySearchView::EndView();
}

QUARRIN_DEFINE_COMPONENT(ModelDisplayPackageView, "ModelBinding.ModelDisplayPackageView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelDisplayPackageView::displayPackageName>("displayPackageName", 0),
                                        Field<&ModelDisplayPackageView::specialType>("specialType", 0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
