/*
 * Turns live entities, their slots and their statuses into nested display dictionaries.
 * `ConvertEntity` does the main work: it writes the entity's own values, converts each slot,
 * merges aesthetic and package, then adds level bonuses, stats and statuses. A slot converts the
 * entities in it through the same path, so the conversion recurses down the equipment tree. Nested
 * lists and dictionaries are stored first and filled afterwards, which works because they are
 * shared pointers. The work moves to the main thread and is suspended at many awaits, so live
 * slots are fetched again by index instead of being held by reference across them.
 */
#include <algorithm>
#include <cmath>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "ModelBinding/Conversions/DisplayKeys.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Entities/IEntityManager.h"
#include "SharedLib/Entities/SlotInstance.h"
#include "SharedLib/Inventory/IInventoryManager.h"
#include "SharedLib/Rules/GameplayUtility.h"
#include "SharedLib/Rules/IRulesSystem.h"
#include "SharedLib/Statuses/StatusInstance.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/EntityLevelDefinition.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace ModelBinding
{

namespace Keys = DisplayKeys;
using namespace Conversions;
namespace Consts = Core::Data::Consts;

namespace
{

// Tags steer several choices below: `Equipment` picks the bonus builder, `Dupes` marks a rune,
// `runeSlot` marks a bonus that a rune can fill, and `statusDisplay` lets a status into the list.
bool HasTag(const Core::Data::NamedResource& definition, std::string_view tag)
{
    return std::find(definition.tags.begin(), definition.tags.end(), tag) != definition.tags.end();
}

// The definition's own name wins, and the name it was copied from is tried only when that finds
// nothing. Null when neither has a package, which callers must handle.
std::shared_ptr<const Core::Data::DisplayPackageData> PackageOf(const Core::Data::IGameData& gameData,
                                                                const Core::Data::NamedResource& definition)
{
    auto package = gameData.GetData<Core::Data::DisplayPackageData>(definition.name.str(), false);
    if (package == nullptr && !definition.copyFrom.str().empty())
    {
        package = gameData.GetData<Core::Data::DisplayPackageData>(definition.copyFrom.str(), false);
    }
    return package;
}

/// The cooldown of the first status that an "EquipStatus" rule of the definition names and that has one.
std::optional<std::int64_t> EquipCooldown(const Core::Data::EntityDefinition& definition,
                                          const Core::Data::IGameData& gameData)
{
    for (const auto& rule : definition.onEquippedRules)
    {
        // Null rules and rules with another function are passed over, so they may stand between
        // equip rules without ending the search.
        if (rule == nullptr || rule->function.str() != "EquipStatus")
        {
            continue;
        }
        // A missing status is logged by the look-up; the walk goes on with the next rule.
        const auto status = gameData.GetData<Core::Data::StatusDefinition>(rule->valueString.str());
        // A status without a cooldown does not end the walk. If the first rule's status has none
        // and the second's has 500, the result is 500.
        if (status != nullptr && status->cooldown.has_value())
        {
            return status->cooldown;
        }
    }
    return std::nullopt;
}

/// The name under which a status bonus finds its display package.
std::string StatusPackageName(const Core::Data::StatusDefinition& status)
{
    // A name with a slash stands for its `copyFrom`: `base/variant` copied from `base` looks for
    // the package `base`. With an empty `copyFrom` the full name is used. Unlike `PackageOf`, this
    // picks one name and tries no second.
    if (status.name.str().find('/') != std::string::npos && !status.copyFrom.str().empty())
    {
        return status.copyFrom.str();
    }
    return status.name.str();
}

/// The context of a bonus's texts: pooled, with the entity as target, source and origin for the whole call.
Core::ContextHandle TextContext(Core::IRulesSystem& rules, const std::shared_ptr<Core::EntityInstance>& entity)
{
    // The caller must keep the returned handle until its last text is done, because `BonusText`
    // carries only the raw pointer. The level is not set here; each bonus sets its own.
    Core::ContextHandle context = rules.RequestPooledContext();
    context->Set(Consts::Target, Core::Value(entity));
    context->Set(Consts::Source, Core::Value(entity));
    context->Set(Consts::Origin, Core::Value(entity));
    return context;
}

// What the texts of one entity's bonuses have in common. It is passed by value, so each coroutine
// has its own copy of the shared pointers while it is suspended.
struct BonusText
{
    // Not owned: it points into the handle held by the bonus builder, which awaits each use before
    // it returns.
    Core::ContextContainer* context;
    std::shared_ptr<const Core::BoostMap> boostMap;
    std::shared_ptr<const Core::Data::IGameData> gameData;
};

/// "Name" and "Description" of a bonus from its package's text ids.
Core::Task<> PutBonusTexts(DisplayDictionary bonus, std::shared_ptr<const Core::Data::DisplayPackageData> package,
                           BonusText text)
{
    // A missing text id leaves the key out instead of writing an empty text, and keeps whatever
    // the dictionary already has under it.
    if (HasPackageEntry(package.get(), Keys::LOC_NAME_ID))
    {
        Put(*bonus, Keys::NAME,
            Core::Value(co_await DataDescription(PackageEntry(package.get(), Keys::LOC_NAME_ID), text.context,
                                                 text.boostMap, text.gameData)));
    }
    if (HasPackageEntry(package.get(), Keys::LOC_DESC_ID))
    {
        Put(*bonus, Keys::DESCRIPTION,
            Core::Value(co_await DataDescription(PackageEntry(package.get(), Keys::LOC_DESC_ID), text.context,
                                                 text.boostMap, text.gameData)));
    }
}

/// The status part of a level bonus: an entry in the reached or the ahead list, when the status has a package.
Core::Task<> StatusBonus(const Core::Data::EntityLevelBonus* bonus, std::int32_t bonusLevel, std::int32_t entityLevel,
                         DisplayList reached, DisplayList ahead, BonusText text)
{
    // Set before the package is looked up, so the level stays in the shared context even when this
    // bonus adds no entry. A later condition in `EntityFutureBonuses` sees it.
    text.context->Set(Consts::Level, Core::Value(bonusLevel));
    const auto package =
        text.gameData->GetData<Core::Data::DisplayPackageData>(StatusPackageName(*bonus->status), false);
    if (package == nullptr)
    {
        co_return;
    }
    DisplayDictionary entry = NewDictionary();
    Put(*entry, Keys::LEVEL, Core::Value(bonusLevel));
    // The texts are awaited before the entry joins a list, so the list never holds a half-filled
    // status bonus. A bonus of exactly the entity's level counts as reached: at level 5, bonus 5
    // goes to `reached` and bonus 6 to `ahead`.
    co_await PutBonusTexts(entry, package, text);
    (bonusLevel > entityLevel ? ahead : reached)->push_back(Core::Value(entry));
}

} // namespace

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(EntityPtr entityInstance)
{
    // `ConvertEntity` dereferences its entity without a test, so null has to be refused here.
    if (entityInstance == nullptr)
    {
        throw std::invalid_argument("There is no entity to show");
    }
    co_return co_await ConvertEntity(entityInstance, entityInstance->level);
}

// The level is a parameter so that a rune can be shown at its slot's level. It reaches the `Level`
// entry and the description's context; health, stats, costs and bonuses still follow the entity's
// own state.
Core::Task<DisplayDictionary> ToModeContextConversions::ConvertEntity(EntityPtr entity, std::int32_t shownLevel)
{
    co_await Core::ToMainThread{};
    const auto gameData = GameData();
    // These shared pointers stay in the coroutine's frame until the end, because the bonus
    // builders receive rules and conditions as raw pointers and are suspended while using them.
    const auto rules = Require<Core::IRulesSystem>();
    const auto entities = Require<Core::IEntityManager>();
    const auto conditions = Require<Core::IConditionLibrary>();
    const auto definition = entity->GetData();
    if (definition == nullptr)
    {
        throw std::runtime_error("An entity without its definition cannot be shown");
    }
    DisplayDictionary dictionary = NewDictionary(16);
    Put(*dictionary, Keys::INSTANCE_ID, Core::Value(entity->instanceId));
    Put(*dictionary, Keys::INSTANCE, Core::Value(entity));
    Put(*dictionary, Keys::PLAYER_OWNED, Core::Value(entity->persententId.has_value()));

    const std::int64_t healthStat = entity->GetStat("Health");
    // Below 1 there is no maximum to divide by, so all four health entries are left out together.
    // With 30 health and a stat of 120 the fraction is 0.25.
    if (healthStat >= 1)
    {
        const auto maximum = static_cast<double>(healthStat);
        Put(*dictionary, Keys::HEALTH, Core::Value(entity->health));
        Put(*dictionary, Keys::HEALTH_MAX, Core::Value(maximum));
        Put(*dictionary, Keys::HEALTH_PERCENT, Core::Value(static_cast<float>(entity->health / maximum)));
        Put(*dictionary, Keys::IS_DEAD, Core::Value(entity->health <= 0.0));
    }

    const bool hasNext = entities->HasNextLevelData(*entity);
    Put(*dictionary, Keys::IS_MAX_LEVEL, Core::Value(!hasNext));
    if (hasNext)
    {
        const std::int64_t required = entities->GetExperienceForNextLevel(*entity);
        // Guards the division below. The entity can still have a next level and its costs when no
        // experience is required.
        if (required >= 1)
        {
            Put(*dictionary, Keys::EXPERIENCE, Core::Value(entity->experience));
            Put(*dictionary, Keys::EXPERIENCE_FOR_NEXT_LEVEL, Core::Value(required));
            Put(*dictionary, Keys::EXPERIENCE_PERCENT,
                Core::Value(static_cast<float>(entity->experience) / static_cast<float>(required)));
        }
        const auto next = entities->GetNextLevelData(*entity);
        if (next != nullptr && next->cost != nullptr)
        {
            // One list feeds both the costs shown and the affordability test, with the same
            // boosts, so the two entries speak of the same price.
            const std::vector<Core::Data::BoostableObtainable> costs(next->cost->obtainables.begin(),
                                                                     next->cost->obtainables.end());
            Put(*dictionary, Keys::NEXT_LEVEL_COSTS, Core::Value(co_await ToModelContext(costs, entity->boostMap)));
            // The display conversion takes the boost map as a pointer, but `Convert` takes a
            // reference, so an entity without boosts needs an empty map to stand in.
            const Core::BoostMap empty;
            Put(*dictionary, Keys::CAN_AFFORD_NEXT_LEVEL,
                Core::Value(Require<Core::IInventoryManager>()->CanAfford(Core::Data::DictionaryExtensions::Convert(
                    costs, entity->boostMap != nullptr ? *entity->boostMap : empty))));
        }
    }

    DisplayDictionary slots = NewDictionary(4);
    Put(*dictionary, Keys::EQUIPMENT, Core::Value(slots));
    // The size is a boostable value, so it needs both the definition's entry and a boost map to
    // work it out; without either one it is 0.
    const double slotSize = definition->sizeInSlot.has_value() && entity->boostMap != nullptr
                                ? entity->boostMap->GetValue(*definition->sizeInSlot)
                                : 0.0;
    Put(*dictionary, Keys::SLOT_SIZE, Core::Value(slotSize));
    Put(*dictionary, Keys::LEVEL, Core::Value(shownLevel));
    if (entity->persententId.has_value())
    {
        Put(*dictionary, Keys::ID, Core::Value(*entity->persententId));
    }
    // Walked by index, since each slot conversion suspends and an iterator into the slots would
    // not survive a change to them. If slots are removed meanwhile, `at` throws instead of reading
    // past the end.
    const std::size_t slotCount = entity->equipmentSlots.size();
    for (std::size_t i = 0; i < slotCount; ++i)
    {
        DisplayDictionary slot = co_await ToModelContext(entity, i);
        Put(*slots, entity->equipmentSlots.at(i).data->slotName.str(), Core::Value(slot));
    }
    if (const auto holder = entity->EquippedBy())
    {
        Put(*dictionary, Keys::EQUIPPED_BY_ID, Core::Value(holder->instanceId));
    }

    // A package takes precedence over the definition's own aesthetic. If the package names no
    // aesthetic, that is logged and the conversion goes on without `Aesthetic` and `Description`;
    // the definition's aesthetic is not tried.
    if (const auto package = PackageOf(*gameData, *definition))
    {
        const std::string aestheticName = PackageEntry(package.get(), Keys::PACKAGE_AESTHETIC);
        if (aestheticName.empty())
        {
            Core::Debug::LogError("Display Package [" + package->name.str() +
                                  "] is missing Aesthetic data, could not convert Aesthetic to Model Context");
        }
        else
        {
            const auto aesthetic = co_await GetAestheticData(aestheticName);
            // Copied because the package's entries are written over it next; writing into the
            // aesthetic's own map would change it for all who share it.
            DisplayDictionary values = NewDictionary(aesthetic->ToDictionary().size());
            for (const auto& [key, value] : aesthetic->ToDictionary())
            {
                values->insert_or_assign(key, value);
            }
            // The entries are taken out first: a description is awaited between two of them, which a visitor
            // of the package cannot do.
            std::vector<std::pair<std::string, std::string>> entries;
            if (package->contents.has_value())
            {
                package->contents->ForEach([&](std::string_view key, const std::string& value)
                                           { entries.emplace_back(std::string(key), value); });
            }
            for (const auto& [key, value] : entries)
            {
                // The package wins over an aesthetic value of the same key. The description's raw
                // id stays among these values, while its finished text goes into the outer
                // dictionary.
                Put(*values, key, Core::Value(value));
                if (key == Keys::LOC_DESC_ID)
                {
                    // Lives in the coroutine's frame, so the pointer given to `DataDescription`
                    // stays valid until that await has finished.
                    Core::ContextContainer context;
                    const auto holder = entity->EquippedBy();
                    context.Set(Consts::Target, Core::Value(holder));
                    context.Set(Consts::Source, Core::Value(holder));
                    context.Set(Consts::Origin, Core::Value(holder));
                    context.Set(Consts::Level, Core::Value(shownLevel));
                    Put(*dictionary, Keys::DESCRIPTION,
                        Core::Value(co_await DataDescription(value, &context, entity->boostMap, gameData)));
                }
            }
            Put(*dictionary, Keys::AESTHETIC, Core::Value(values));
        }
    }
    else if (!definition->aesthetic.str().empty())
    {
        // No package means nothing to overlay, so the map is shared instead of copied. The pointer
        // made below keeps the whole aesthetic alive while pointing at its map. Nobody may write
        // through it, despite the cast that drops const.
        const auto aesthetic = co_await GetAestheticData(definition->aesthetic.str());
        Put(*dictionary, Keys::AESTHETIC,
            Core::Value(
                std::shared_ptr<Core::ValueMap>(aesthetic, const_cast<Core::ValueMap*>(&aesthetic->ToDictionary()))));
    }

    if (Core::GameplayUtility::IsOnPlayerTeam(entity->team))
    {
        Put(*dictionary, Keys::TEAM_COLOR,
            Core::Value(Core::GameplayUtility::IsPlayerTeam(entity->team) ? "SelfTeam" : "FriendlyTeam"));
    }
    else
    {
        Put(*dictionary, Keys::TEAM_COLOR, Core::Value("EnemyTeam"));
    }

    DisplayList reached = NewList();
    DisplayList ahead = NewList();
    // Both lists are stored empty and filled by the builder through the shared pointer, so they
    // are present even for a definition without bonuses.
    Put(*dictionary, Keys::LEVEL_BONUSES, Core::Value(reached));
    Put(*dictionary, Keys::FUTURE_LEVEL_BONUSES, Core::Value(ahead));
    if (HasTag(*definition, "Equipment"))
    {
        co_await EquipmentFutureBonuses(reached, ahead, entity, rules.get(), gameData, conditions.get());
    }
    else
    {
        co_await EntityFutureBonuses(reached, ahead, entity, rules.get(), gameData, conditions.get());
    }

    DisplayList stats = NewList();
    Put(*dictionary, Keys::STATS, Core::Value(stats));
    for (const auto& [statName, number] : entity->statByName)
    {
        const auto package = gameData->GetData<Core::Data::DisplayPackageData>(statName, false);
        if (package == nullptr)
        {
            continue;
        }
        // Tested again after the offset. A stat of 0 is dropped here even if its offset is 5, and
        // a stat of 1 with an offset of -1 is dropped by the later test.
        std::int64_t amount = entity->GetStat(statName);
        if (amount < 1)
        {
            continue;
        }
        const auto aesthetic = co_await GetAestheticData(PackageEntry(package.get(), Keys::PACKAGE_AESTHETIC));
        // Stats that share an aesthetic each get their own copy to overlay with their package.
        DisplayDictionary values = NewDictionary(aesthetic->ToDictionary().size());
        for (const auto& [key, value] : aesthetic->ToDictionary())
        {
            values->insert_or_assign(key, value);
        }
        // Read before the package is laid over the values, so an offset in the package does not
        // change the amount. One that cannot be converted to a whole number is ignored.
        if (const Core::Value* offset = Find(*values, Keys::DISPLAY_OFFSET))
        {
            const Core::Converted<std::int64_t> converted = Core::ConvertValue<std::int64_t>(*offset);
            if (converted.Ok())
            {
                amount += converted.value;
            }
        }
        if (amount < 1)
        {
            continue;
        }
        if (package->contents.has_value())
        {
            package->contents->ForEach([&](std::string_view key, const std::string& value)
                                       { Put(*values, key, Core::Value(value)); });
        }
        std::string line = Core::Data::GameText::Get(PackageEntry(package.get(), Keys::LOC_DESC_ID), false);
        const std::string amountText = Core::Data::GameText::GetAmountStringOf(amount);
        for (std::size_t at = line.find("{number}"); at != std::string::npos; at = line.find("{number}", at))
        {
            // The 8 is the length of `{number}`. The search resumes behind the inserted text, so
            // that text is not scanned again and the loop ends. With the amount text `25`,
            // `+{number}` matches at 1, becomes `+25`, and the search goes on from 3.
            line.replace(at, 8, amountText);
            at += amountText.size();
        }
        DisplayDictionary stat = NewDictionary(2);
        Put(*stat, Keys::AESTHETIC, Core::Value(values));
        Put(*stat, Keys::AMOUNT, Core::Value(line));
        stats->push_back(Core::Value(stat));
    }

    // Tests whether there is a cooldown, not its size, so a cooldown of 0 is still written.
    if (const auto cooldown = EquipCooldown(*definition, *gameData))
    {
        Put(*dictionary, Keys::COOLDOWN, Core::Value(*cooldown));
    }
    Put(*dictionary, Keys::STATUSES, Core::Value(co_await ToModelContext(entity->statusContainer.AllStatuses())));
    co_return dictionary;
}

// One entity that fails, such as a null one, fails the whole list; nothing is skipped.
Core::Task<DisplayList> ToModeContextConversions::ToModelContext(std::vector<EntityPtr> entityInstances)
{
    return ConvertEach(std::move(entityInstances), [](const EntityPtr& entity) { return ToModelContext(entity); });
}

// Takes holder and index instead of a slot reference, so the slot can be found again after each
// suspension. An index out of range throws from `at`.
Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(EntityPtr holder, std::size_t slotIndex)
{
    co_await Core::ToMainThread{};
    RequireObject(holder.get(), "slot holder");
    DisplayDictionary dictionary = NewDictionary(5);
    const auto package = GameData()->GetData<Core::Data::DisplayPackageData>(
        holder->equipmentSlots.at(slotIndex).data->slotName.str(), false);
    if (HasPackageEntry(package.get(), Keys::PACKAGE_AESTHETIC))
    {
        const auto aesthetic = co_await GetAestheticData(PackageEntry(package.get(), Keys::PACKAGE_AESTHETIC));
        Put(*dictionary, Keys::AESTHETIC,
            Core::Value(
                std::shared_ptr<Core::ValueMap>(aesthetic, const_cast<Core::ValueMap*>(&aesthetic->ToDictionary()))));
    }
    // The slot is reached through its holder after every wait: the holder's slots may have moved meanwhile.
    const Core::SlotInstance& slot = holder->equipmentSlots.at(slotIndex);
    // Limit, consumed size and entity count are read with no await between them, so they describe
    // the same moment. The slot reference is not used once the loop starts to wait.
    const std::int64_t limit = slot.GetLimit();
    const std::int64_t consumed = slot.GetConsumed();
    Put(*dictionary, Keys::SIZE_LIMIT, Core::Value(limit));
    Put(*dictionary, Keys::SIZE_CONSUMED, Core::Value(consumed));
    Put(*dictionary, Keys::IS_FULL, Core::Value(consumed == limit));
    // Counted once and read by position: a slot emptied while an entity is being converted fails the conversion.
    const std::size_t count = slot.entities.size();
    DisplayList list = NewList(count);
    Put(*dictionary, Keys::ENTITIES, Core::Value(list));
    double health = 0.0;
    double maximum = 0.0;
    for (std::size_t i = 0; i < count; ++i)
    {
        // The copied pointer keeps the entity alive while it is being converted, even if it leaves
        // the slot in that time.
        const EntityPtr entity = holder->equipmentSlots.at(slotIndex).entities.at(i);
        list->push_back(Core::Value(co_await ToModelContext(entity)));
        // Added after the entity's conversion, so the totals use its values at that point. Two
        // entities with 30 of 100 and 50 of 100 give 80 of 200, a fraction of 0.4.
        health += entity->health;
        maximum += static_cast<double>(entity->GetStat("Health"));
    }
    if (maximum > 0.0)
    {
        Put(*dictionary, Keys::HEALTH, Core::Value(health));
        Put(*dictionary, Keys::HEALTH_MAX, Core::Value(maximum));
        Put(*dictionary, Keys::HEALTH_PERCENT, Core::Value(static_cast<float>(health / maximum)));
    }
    // Built from holder and position, as the conversion itself works, and not from a reference
    // into the slot vector.
    Put(*dictionary, Keys::INSTANCE, Core::Value(std::make_shared<DisplaySlot>(holder, slotIndex)));
    co_return dictionary;
}

Core::Task<DisplayList>
ToModeContextConversions::ToModelContext(std::vector<std::shared_ptr<Core::StatusInstance>> statuses)
{
    co_await Core::ToMainThread{};
    DisplayList list = NewList(statuses.size());
    for (auto& status : statuses)
    {
        // Checked before the display filter, so a null status or one without a definition fails
        // the whole list even if it would not have been shown.
        const auto definition = status != nullptr ? status->GetData() : nullptr;
        if (definition == nullptr)
        {
            throw std::runtime_error("A status without its definition cannot be shown");
        }
        // The filter belongs to the list alone; converting a single status directly shows it
        // without this tag or an aesthetic.
        if (!HasTag(*definition, "statusDisplay") || definition->aesthetic.str().empty())
        {
            continue;
        }
        list->push_back(Core::Value(co_await ToModelContext(status)));
    }
    co_return list;
}

Core::Task<DisplayDictionary> ToModeContextConversions::ToModelContext(std::shared_ptr<Core::StatusInstance> status)
{
    co_await Core::ToMainThread{};
    RequireObject(status.get(), "status");
    const auto definition = status->GetData();
    if (definition == nullptr)
    {
        throw std::runtime_error("A status without its definition cannot be shown");
    }
    // The cast to the base type picks the overload for named definitions, which fills the frame
    // using the status's own context. `Name` is put afterwards so that the definition's name
    // replaces any name written there.
    DisplayDictionary dictionary = co_await ToModelContext(
        std::static_pointer_cast<const Core::Data::NamedResource>(definition), status->Context());
    Put(*dictionary, Keys::NAME, Core::Value(definition->name.str()));
    if (status->duration > 0)
    {
        Put(*dictionary, Keys::DURATION, Core::Value(status->duration));
    }
    // `Boosts` is absent, not an empty list, when the definition has none.
    if (!definition->boosts.empty())
    {
        DisplayList boosts = NewList(definition->boosts.size());
        Put(*dictionary, Keys::BOOSTS, Core::Value(boosts));
        for (const auto& boost : definition->boosts)
        {
            boosts->push_back(Core::Value(co_await ToModelContext(boost)));
        }
    }
    co_return dictionary;
}

Core::Task<> ToModeContextConversions::EntityFutureBonuses(DisplayList levelBonusContexts,
                                                           DisplayList futureLevelContexts, EntityPtr entityInstance,
                                                           Core::IRulesSystem* rulesSystem,
                                                           std::shared_ptr<const Core::Data::IGameData> gameData,
                                                           Core::IConditionLibrary* conditionLibrary)
{
    // Held for the whole walk: the bonuses below are references into this definition, and the walk
    // is suspended while they are in use.
    const auto definition = entityInstance->GetData();
    if (definition == nullptr)
    {
        throw std::runtime_error("An entity without its definition has no level bonuses to show");
    }
    if (definition->levelBonuses.empty())
    {
        co_return;
    }
    Core::ContextHandle context = TextContext(*rulesSystem, entityInstance);
    const BonusText text{context.Get(), entityInstance->boostMap, gameData};
    const std::size_t count = definition->levelBonuses.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const Core::Data::EntityLevelBonus& bonus = definition->levelBonuses.at(i);
        // Bonus levels count from the entity's start level. With a start of 1 and a relative level
        // of 4 the bonus falls on level 5: ahead for an entity at level 3, reached at level 5.
        const std::int32_t bonusLevel = entityInstance->startLevel + bonus.relativeLevel;
        const bool ahead = bonusLevel > entityInstance->level;
        // The condition is asked only of an equipment bonus still ahead, and before its own level is set: it
        // sees the level of the part before it.
        if (bonus.equipEntity != nullptr && ahead && bonus.equipCondition != nullptr && conditionLibrary == nullptr)
        {
            // Raised only when a condition really has to be evaluated, so a caller may pass null
            // for entities whose bonuses have none.
            throw std::logic_error("An equipment bonus with a condition needs the condition library");
        }
        // A bonus without a condition is shown at once. Equipment bonuses already reached add no
        // entry here, as the granted entity is listed only while it lies ahead.
        if (bonus.equipEntity != nullptr && ahead &&
            (bonus.equipCondition == nullptr || conditionLibrary->Evaluate(bonus.equipCondition.get(), *context)))
        {
            context->Set(Consts::Level, Core::Value(bonusLevel));
            DisplayDictionary entry = NewDictionary();
            Put(*entry, Keys::LEVEL, Core::Value(bonusLevel));
            if (const auto package = PackageOf(*gameData, *bonus.equipEntity))
            {
                // Runs before the bonus texts, so a name or description from the package's text
                // ids replaces one written here.
                co_await PopulateDisplayDataAsync(entry, bonus.equipEntity->name.str());
                co_await PutBonusTexts(entry, package, text);
                if (const auto cooldown = EquipCooldown(*bonus.equipEntity, *gameData))
                {
                    Put(*entry, Keys::COOLDOWN, Core::Value(*cooldown));
                }
            }
            // Added even without a package, in which case the entry holds just its level. A status
            // bonus without a package is dropped instead.
            futureLevelContexts->push_back(Core::Value(entry));
        }
        // Independent of the equipment part: one bonus can carry both and then add two entries. A
        // status with an empty name counts as none.
        if (bonus.status != nullptr && !bonus.status->name.str().empty())
        {
            co_await StatusBonus(&bonus, bonusLevel, entityInstance->level, levelBonusContexts, futureLevelContexts,
                                 text);
        }
    }
}

Core::Task<> ToModeContextConversions::EquipmentFutureBonuses(DisplayList levelBonusContexts,
                                                              DisplayList futureLevelContexts, EntityPtr entityInstance,
                                                              Core::IRulesSystem* rulesSystem,
                                                              std::shared_ptr<const Core::Data::IGameData> gameData,
                                                              Core::IConditionLibrary* /*conditionLibrary*/)
{
    const auto definition = entityInstance->GetData();
    if (definition == nullptr)
    {
        throw std::runtime_error("An entity without its definition has no level bonuses to show");
    }
    if (definition->levelBonuses.empty())
    {
        co_return;
    }
    // Gathered up front in the order of `AllEquipment`, which decides the rune that fills each
    // rune bonus below.
    std::vector<EntityPtr> runes;
    for (const EntityPtr& equipped : entityInstance->AllEquipment())
    {
        const auto equippedDefinition = equipped->GetData();
        if (equippedDefinition != nullptr && HasTag(*equippedDefinition, "Dupes"))
        {
            runes.push_back(equipped);
        }
    }
    // Moves on only when a rune is shown, so bonuses of other kinds in between do not use up a
    // rune.
    std::size_t runeCounter = 0;
    Core::ContextHandle context = TextContext(*rulesSystem, entityInstance);
    const BonusText text{context.Get(), entityInstance->boostMap, gameData};
    const std::size_t count = definition->levelBonuses.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const Core::Data::EntityLevelBonus& bonus = definition->levelBonuses.at(i);
        const std::int32_t bonusLevel = entityInstance->startLevel + bonus.relativeLevel;
        // Neither the entity's level nor the bonus's condition is asked here, unlike in
        // `EntityFutureBonuses`; the entry goes to the first list in any case.
        if (bonus.equipEntity != nullptr)
        {
            context->Set(Consts::Level, Core::Value(bonusLevel));
            DisplayDictionary entry = NewDictionary();
            Put(*entry, Keys::LEVEL, Core::Value(bonusLevel));
            if (const auto package = PackageOf(*gameData, *bonus.equipEntity))
            {
                co_await PopulateDisplayDataAsync(entry, bonus.equipEntity->name.str());
                co_await PutBonusTexts(entry, package, text);
            }
            // Inserted in front, so granted entities precede the other entries and stand in
            // reverse order. Grants A and B with a reached status S between them end up as B, A,
            // S.
            levelBonusContexts->insert(levelBonusContexts->begin(), Core::Value(entry));
        }
        if (bonus.status == nullptr || bonus.status->name.str().empty())
        {
            continue;
        }
        // Once the runes run out, the remaining rune bonuses fall through to the plain status
        // entry. With two runes and three rune bonuses, the third is shown by `StatusBonus`.
        if (HasTag(*bonus.status, "runeSlot") && runeCounter < runes.size())
        {
            // The rune shows at the level of the slot it fills; the rune itself keeps its own level.
            const EntityPtr rune = runes[runeCounter];
            // The first rune shows level 2 and the second level 3, whatever levels the runes have
            // themselves.
            const auto shownLevel = static_cast<std::int32_t>(runeCounter + 2);
            ++runeCounter;
            // Calls `ConvertEntity` directly because `ToModelContext` would pass the rune's own
            // level. The result is a full entity dictionary, so readers of this list meet richer
            // entries among the plain bonus ones.
            levelBonusContexts->push_back(Core::Value(co_await ConvertEntity(rune, shownLevel)));
            continue;
        }
        co_await StatusBonus(&bonus, bonusLevel, entityInstance->level, levelBonusContexts, futureLevelContexts, text);
    }
}

} // namespace ModelBinding
