/*
 * Collects the look names reachable from two parties by walking their definitions recursively, and
 * turns each into a merged dictionary kept by name. Populate walks twice: the first pass puts
 * running loads into m_started, the second takes them over through Cache in walk order. Cache
 * stores a null dictionary for a name that gave no data, which is how later calls know not to load
 * it again. The dictionaries are guarded by m_mutex because readers may be on another thread,
 * while m_started, m_loads and m_loader have no lock and rely on GetAesthetic handing its loads to
 * the main thread.
 */
#include "Scripts/Stages/Combat/AestheticCache.h"
#include "Scripts/Stages/Combat/CombatStageSupport.h"

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Values/ValueConvert.h"
#include "ModelBinding/Conversions/ConversionServices.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Statuses/StatusInstance.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Scripts
{

// The walk reads the valueString of a rule with one of these functions as the name of a status. A
// status-adding function left out of the set still works, but the look of its status is then not
// cached ahead and has to be loaded during the fight.
const std::set<std::string, std::less<>>& AestheticCache::RuleFunctionsThatAddStatuses()
{
    static const std::set<std::string, std::less<>> NAMES = {"AddStatus", "EquipStatus", "TemporaryStatusRules",
                                                             "TemporarySelfStatusRules", "AddStatusRelativeValue"};
    return NAMES;
}

/// One walk: each definition is visited once, so data that leads back to itself ends.
struct AestheticCache::Walk
{
    AestheticCache& cache;
    // May be null; the walk then still caches the looks it reaches by pointer, but follows no
    // names held in rules or tree leaves.
    std::shared_ptr<Core::Data::IGameData> gameData;
    // Instances and definitions of every kind share this one set, keyed by address.
    std::set<const void*> visited;
    /// A walk that only starts the loads of what it meets, and waits for none of them.
    bool startOnly = false;

    // False for null as well as for a repeat, so callers can pass on the result of a lookup
    // without testing it.
    bool First(const void* definition) { return definition != nullptr && visited.insert(definition).second; }

    // The name is taken by value because the coroutine can suspend, and a reference might not
    // outlive the wait.
    Core::Task<> Look(std::string name)
    {
        if (startOnly)
        {
            cache.Start(name);
            co_return;
        }
        co_await cache.Cache(std::move(name));
        // A load started before a soft restart still comes back after it; the walk goes no further then, since
        // the definitions it would look up next went with the game.
        if (ModelBinding::Conversions::LoadedGameData() == nullptr)
        {
            // Throwing unwinds all nested levels of the walk at once; a plain return would let
            // each caller go on to its next definition.
            throw Core::TaskCanceled();
        }
    }

    // Two instances that share a definition are both walked, since their addresses differ: the
    // second skips the definition but still contributes its own equipment and statuses.
    Core::Task<> PopulateAestheticDataAsync(Core::EntityPtr entity)
    {
        if (entity == nullptr || !First(entity.get()))
        {
            co_return;
        }
        if (auto definition = entity->GetData())
        {
            co_await PopulateAestheticDataAsync(definition);
        }
        for (const Core::EntityPtr& equipment : entity->AllEquipment())
        {
            co_await PopulateAestheticDataAsync(equipment);
        }
        // The loop runs over a local copy, so the list stays fixed even though other code may run
        // while a load is awaited.
        const std::vector<Core::StatusPtr> statuses = entity->statusContainer.AllStatuses();
        for (const Core::StatusPtr& status : statuses)
        {
            if (status != nullptr)
            {
                co_await PopulateAestheticDataAsync(status->GetData());
            }
        }
    }

    Core::Task<> PopulateAestheticDataAsync(Core::Data::DefinitionPtr<Core::Data::EntityDefinition> definition)
    {
        if (!First(definition.get()))
        {
            co_return;
        }
        co_await Look(definition->aesthetic.str());
        // Every level bonus is walked, whatever level the entity has, so some looks may be cached
        // that the fight does not need.
        for (const auto& bonus : definition->levelBonuses)
        {
            if (bonus.status != nullptr)
            {
                co_await PopulateAestheticDataAsync(bonus.status);
            }
            if (bonus.equipEntity != nullptr)
            {
                co_await PopulateAestheticDataAsync(bonus.equipEntity);
            }
        }
    }

    Core::Task<> PopulateAestheticDataAsync(Core::Data::DefinitionPtr<Core::Data::StatusDefinition> status)
    {
        if (!First(status.get()))
        {
            co_return;
        }
        co_await Look(status->aesthetic.str());
        for (const auto& rule : status->rules)
        {
            co_await PopulateAestheticDataAsync(rule);
        }
        if (const auto& ability = status->activeAbility)
        {
            // A turn plays the ability's own look before its rules' looks.
            co_await Look(ability->aesthetic.str());
            for (const auto& rule : ability->rules)
            {
                co_await PopulateAestheticDataAsync(rule);
            }
        }
    }

    // Caches the rule's own look, then its child rules, and last whatever its valueString names.
    // What kind of definition that string names depends on the function; for a function not
    // handled here the string is ignored.
    Core::Task<> PopulateAestheticDataAsync(Core::Data::DefinitionPtr<Core::Data::RuleDefinition> rule)
    {
        if (!First(rule.get()))
        {
            co_return;
        }
        co_await Look(rule->aesthetic.str());
        for (const auto& child : rule->rules)
        {
            co_await PopulateAestheticDataAsync(child);
        }
        // This test comes after the children on purpose: a rule without a value string can still
        // group rules that have looks.
        if (gameData == nullptr || rule->valueString.IsAbsent())
        {
            co_return;
        }
        const std::string& function = rule->function.str();
        if (function == "Spawn")
        {
            co_await PopulateAestheticDataAsync(
                gameData->GetData<Core::Data::EntityDefinition>(rule->valueString.str()));
        }
        else if (function == "SpawnRandom")
        {
            co_await PopulateAestheticData(gameData->GetData<Core::Data::ProbabilityBranch>(rule->valueString.str()));
        }
        else if (RuleFunctionsThatAddStatuses().contains(function))
        {
            co_await PopulateAestheticDataAsync(
                gameData->GetData<Core::Data::StatusDefinition>(rule->valueString.str()));
        }
    }

    /// What a tree can give: its sub-branches, the entities and the rules its leaves name.
    Core::Task<> PopulateAestheticData(Core::Data::DefinitionPtr<Core::Data::ProbabilityBranch> probabilityBranch)
    {
        // Trees can share branches or loop back, so they go through the same visited set as the
        // other definitions.
        if (!First(probabilityBranch.get()))
        {
            co_return;
        }
        // All children are followed regardless of their odds, because the draw has not been made
        // yet.
        for (const auto& child : probabilityBranch->children)
        {
            if (auto branch = std::dynamic_pointer_cast<const Core::Data::ProbabilityBranch>(child))
            {
                co_await PopulateAestheticData(branch);
                continue;
            }
            auto leaf = std::dynamic_pointer_cast<const Core::Data::ProbabilityLeaf>(child);
            if (leaf == nullptr || gameData == nullptr)
            {
                continue;
            }
            if (leaf->type.str() == "Entity")
            {
                co_await PopulateAestheticDataAsync(gameData->GetData<Core::Data::EntityDefinition>(leaf->name.str()));
            }
            else if (leaf->type.str() == "Rule")
            {
                co_await PopulateAestheticDataAsync(gameData->GetData<Core::Data::RuleDefinition>(leaf->name.str()));
            }
        }
    }
};

Core::Task<> AestheticCache::Populate(Core::EntityPtr left, Core::EntityPtr right)
{
    const auto gameData = Optional<Core::Data::IGameData>();
    // Every load starts at once, so a fight whose looks are not yet cached waits for them together; the walk that
    // caches them then takes them in its own order. The first walk waits for nothing and so ends here.
    Walk starts{*this, gameData, {}, true};
    co_await starts.PopulateAestheticDataAsync(left);
    co_await starts.PopulateAestheticDataAsync(right);
    // A fresh Walk is needed: the first one's visited set already holds everything, so reusing it
    // would skip every definition and cache nothing.
    Walk walk{*this, gameData, {}};
    co_await walk.PopulateAestheticDataAsync(left);
    co_await walk.PopulateAestheticDataAsync(right);
}

void AestheticCache::Start(const std::string& name)
{
    // The m_started test must come before the call to the loader. With emplace alone a repeated
    // name would begin a second load, whose task would then be dropped because the key exists.
    if (name.empty() || Contains(name) || m_started.contains(name) || !m_loader)
    {
        return;
    }
    m_started.emplace(name, m_loader(name));
}

// Takes over a load that Start began, or begins one itself, then stores the result. Names already
// cached return early, and an empty name is never stored.
Core::Task<> AestheticCache::Cache(std::string name)
{
    if (name.empty() || Contains(name))
    {
        co_return;
    }
    std::shared_ptr<EngineLib::AestheticData> data;
    std::string failure = "is missing";
    const auto started = m_started.find(name);
    if (started != m_started.end() || m_loader)
    {
        // Counts loads as they are awaited, failed ones included; a load that was started but not
        // yet taken over is not in the count.
        ++m_loads;
        Core::Task<std::shared_ptr<EngineLib::AestheticData>> load =
            started != m_started.end() ? std::move(started->second) : m_loader(name);
        if (started != m_started.end())
        {
            // Erased before the wait, so another call for the same name cannot find the moved-from
            // task, and no iterator is held across the suspension.
            m_started.erase(started);
        }
        try
        {
            data = co_await load;
        }
        catch (const Core::TaskCanceled&)
        {
            // Cancellation stores nothing, so the name stays uncached and can be loaded by a later
            // call, unlike a failed load, which is stored as none.
            throw;
        }
        catch (const std::exception& error)
        {
            // One look that cannot be loaded costs only that look, never the fight's set-up.
            failure = std::string("cannot be loaded (") + error.what() + ")";
        }
    }
    AestheticDictionary dictionary;
    if (data != nullptr)
    {
        // Merged here, on the main thread, so readers on the worker only ever read.
        dictionary = std::make_shared<const EngineLib::AestheticData::Dictionary>(data->ToDictionary());
    }
    else
    {
        Core::Debug::LogWarning("The aesthetic " + name + " " + failure + "; its thing shows nothing of its own");
    }
    const std::lock_guard lock(m_mutex);
    // Two overlapping calls for one name can both arrive here; the later one simply replaces the
    // entry. Readers keep their shared pointer to the earlier dictionary.
    m_aestheticDataByName.insert_or_assign(name, dictionary);
}

Core::AwaitToken<AestheticDictionary>
AestheticCache::GetAesthetic(const std::string& name, const std::function<void(std::function<void()>)>& post)
{
    Core::AwaitToken<AestheticDictionary> token;
    {
        // The lock ends with this block, before post is called. If post ran its function at once,
        // Cache would lock the same non-recursive mutex on the same thread and deadlock.
        const std::lock_guard lock(m_mutex);
        auto found = m_aestheticDataByName.find(name);
        if (found != m_aestheticDataByName.end())
        {
            // A name already cached as none completes here with a null dictionary, so callers must
            // be ready for null; only the load path below leaves a token waiting.
            token.SetResult(found->second);
            return token;
        }
    }
    post(
        [this, name, token]
        {
            // The coroutine gets everything as parameters and captures nothing. Parameters are
            // copied into its frame, while captures would live in the closure, which is gone once
            // the posted function returns.
            const auto load = [](AestheticCache* cache, std::string name,
                                 Core::AwaitToken<AestheticDictionary> token) -> Core::Task<>
            {
                co_await cache->Cache(name);
                // A look that loads nothing leaves its token waiting, as nothing will ever complete it.
                if (AestheticDictionary dictionary = cache->Get(name))
                {
                    token.SetResult(dictionary);
                }
            };
            static_cast<void>(load(this, name, token));
        });
    return token;
}

// Null means either not cached or cached as none; Contains tells the two apart.
AestheticDictionary AestheticCache::Get(const std::string& name) const
{
    const std::lock_guard lock(m_mutex);
    auto found = m_aestheticDataByName.find(name);
    return found == m_aestheticDataByName.end() ? nullptr : found->second;
}

bool AestheticCache::Contains(const std::string& name) const
{
    const std::lock_guard lock(m_mutex);
    return m_aestheticDataByName.contains(name);
}

// Tests only that the key is present; its value may still fail to convert in the typed getters.
bool AestheticCache::Has(const AestheticDictionary& aesthetic, std::string_view key)
{
    return aesthetic != nullptr && aesthetic->find(std::string(key)) != aesthetic->end();
}

// Writes to value only on success, so the caller's earlier content survives a missing key or a
// value that does not convert.
bool AestheticCache::TryGetFloat(const AestheticDictionary& aesthetic, std::string_view key, float& value)
{
    if (aesthetic == nullptr)
    {
        return false;
    }
    auto found = aesthetic->find(std::string(key));
    if (found == aesthetic->end())
    {
        return false;
    }
    auto converted = Core::ConvertValue<float>(found->second);
    if (!converted.Ok())
    {
        return false;
    }
    value = converted.value;
    return true;
}

float AestheticCache::GetFloat(const AestheticDictionary& aesthetic, std::string_view key, float fallback)
{
    float value = fallback;
    return TryGetFloat(aesthetic, key, value) ? value : fallback;
}

// A missing key, an unconvertible value and a stored false all give false; use Has where the
// difference matters.
bool AestheticCache::GetBool(const AestheticDictionary& aesthetic, std::string_view key)
{
    if (aesthetic == nullptr)
    {
        return false;
    }
    auto found = aesthetic->find(std::string(key));
    if (found == aesthetic->end())
    {
        return false;
    }
    auto converted = Core::ConvertValue<bool>(found->second);
    return converted.Ok() && converted.value;
}

std::string AestheticCache::GetString(const AestheticDictionary& aesthetic, std::string_view key)
{
    if (aesthetic == nullptr)
    {
        return {};
    }
    auto found = aesthetic->find(std::string(key));
    if (found == aesthetic->end())
    {
        return {};
    }
    auto converted = Core::ConvertValue<std::string>(found->second);
    return converted.Ok() ? converted.value : std::string();
}

} // namespace Scripts
