// The data descriptions of GameText: description texts whose wildcards are filled from the game data, the
// context being shown and the player's boosts.
#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/Format.h"
#include "SharedLib/Conditions/IConditionLibrary.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Data/RuleValues.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/ConditionData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/RuleDefinition.h"
#include "TypeModel/Definitions/StatusDefinition.h"
#include "TypeModel/Definitions/TargetDefinition.h"
#include "TypeModel/Economy/Boost.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core::Data
{
namespace
{
/// A wildcard whose data is inconsistent: the description as a whole cannot be made.
class DescriptionError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Cuts at each semicolon and leaves the braces on: "{rule;Bite;value}" gives "{rule", "Bite" and
// "value}". That is why kinds are compared with their opening brace and last parts with their
// closing one.
std::vector<std::string> Split(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(';'); at != std::string_view::npos; at = text.find(';', start))
    {
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    // The rest after the last semicolon is added even when empty, so the result has at least one
    // part and "a;" gives "a" and "".
    parts.emplace_back(text.substr(start));
    return parts;
}

// Takes the closing brace off an index in last position: "0}" becomes "0". An empty part is
// returned as it is, because size() - 1 would wrap around.
std::string WithoutLast(const std::string& part)
{
    return part.empty() ? part : part.substr(0, part.size() - 1);
}

// Removes each closing brace in the part, wherever it stands. The part is taken by value, so the
// caller's list keeps its text.
std::string WithoutBraces(std::string part)
{
    std::erase(part, '}');
    return part;
}

std::size_t Index(const std::string& text)
{
    int index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // from_chars stops at the first character that is no digit without reporting an error, so the
    // end has to be checked too. "2" gives 2, while "", "2x", "-1" and a number beyond int throw
    // and fail the whole description.
    if (error != std::errc() || end != text.data() + text.size() || index < 0)
    {
        throw DescriptionError("the index [" + text + "] of a description wildcard is no number");
    }
    return static_cast<std::size_t>(index);
}

// For values without which the description makes no sense: a missing one throws instead of leaving
// the wildcard as written. The result refers into the optional, so it is valid only as long as
// that object lives.
template <typename T>
const T& Required(const std::optional<T>& value, std::string_view what)
{
    if (!value.has_value())
    {
        throw DescriptionError(std::string(what) + " has no value");
    }
    return *value;
}

std::string IntAmount(double value)
{
    // A percentage of a large condition value leaves the int range; it is held at the range's end rather than
    // cast, which is undefined.
    return GameText::GetAmountStringOf(Core::Math::Saturate<std::int32_t>(value));
}

/// Fills the wildcards of one description.
class Describer
{
public:
    // The name is kept as a view and the context, boosts and game data as references, so they must
    // outlive this object. The raw text is moved in and serves the log messages.
    Describer(std::string_view name, std::string raw, ContextContainer& context, const BoostMap& boostMap,
              const IGameData& gameData, const Core::Systems::IGameSystems* systems,
              const PresentationNameLookup* presentationNames)
        : m_name(name), m_raw(std::move(raw)), m_context(context), m_boostMap(boostMap), m_gameData(gameData),
          m_systems(systems), m_presentationNames(presentationNames)
    {
    }

    /// The value of the wildcard `parts` (of at least three parts), or nothing.
    std::optional<std::string> Fill(const std::vector<std::string>& parts)
    {
        // The first part still has its opening brace. The comparison is exact, so "{condition" and
        // "{LocCondition" are separate kinds.
        const std::string& kind = parts[0];
        if (kind == "{currentCondition")
        {
            return CurrentCondition(parts);
        }
        if (kind == "{objective")
        {
            return Objective(parts);
        }
        if (kind == "{flatEntityStatBoost")
        {
            return FlatEntityStatBoost(parts);
        }
        if (kind == "{target")
        {
            return Target(parts);
        }
        if (kind == "{boost")
        {
            return BoostPart(parts);
        }
        if (kind == "{context")
        {
            return ContextPart(parts);
        }
        if (kind == "{condition")
        {
            return ConditionPart(parts);
        }
        if (kind == "{status")
        {
            return Status(parts);
        }
        if (kind == "{LocCondition")
        {
            return LocCondition(parts);
        }
        if (kind == "{rule")
        {
            return Rule(parts);
        }
        // An unknown kind is left as written, without a log entry.
        return std::nullopt;
    }

private:
    // Patterns get the missing name as {0} and the whole raw text as {1}.
    void Log(std::string_view pattern, std::string_view first) const
    {
        Core::Debug::LogError(Core::Format(pattern, first, m_raw));
    }

    // Shared by the "{currentCondition" and "{condition" wildcards. An index past the end or an
    // empty slot leaves the wildcard as written, but a condition that exists without a value
    // throws.
    static std::optional<std::string> Entry(const ConditionData& set, std::size_t index, bool percent)
    {
        if (index >= set.conditions.size() || set.conditions[index] == nullptr)
        {
            return std::nullopt;
        }
        const double value = Required(set.conditions[index]->Value, "a condition of a description");
        // With a value of 0.25, "valuePercent" gives "25"; "value" passes the number on unscaled.
        return IntAmount(percent ? value * 100 : value);
    }

    std::shared_ptr<EntityInstance> TargetEntity() const
    {
        ContextRead<EntityInstance> entity;
        // The result of the read is not looked at here; callers test the returned entity for null.
        m_context.TryGetValueAs<EntityInstance>(Consts::Target, entity);
        return entity;
    }

    // Reads the condition set from the context, where ConditionPart looks one up in the game data
    // by id. The form is "{currentCondition;valuePercent;0}".
    std::optional<std::string> CurrentCondition(const std::vector<std::string>& parts)
    {
        ContextRead<ConditionData> set;
        if (!m_context.TryGetValueAs<ConditionData>(GetID("Condition"), set) || set == nullptr)
        {
            Core::Debug::LogError(Core::Format(
                "Condition Text [{0}] did not have its CurrentCondition set in the context, source string: {1}", m_name,
                m_raw));
            return std::nullopt;
        }
        // The field is checked before the index is parsed, so an unknown field leaves the wildcard
        // alone instead of failing on its third part.
        if (parts[1] != "valuePercent" && parts[1] != "value")
        {
            return std::nullopt;
        }
        return Entry(*set, Index(WithoutLast(parts[2])), parts[1] == "valuePercent");
    }

    std::string DisplayText(const DisplayPackageData& package, const std::string& key) const
    {
        const std::string* id = package.contents.has_value() ? package.contents->Find(key) : nullptr;
        // A key the package lacks is looked up under the text id "missing", so the wildcard is
        // filled in either case.
        return GameText::Get(id != nullptr ? *id : std::string("missing"), true);
    }

    // Handles the progress, the target, the sub type's display text and the parts of one condition
    // of the objective in the context. Without an objective there the wildcard stays as written.
    std::optional<std::string> Objective(const std::vector<std::string>& parts)
    {
        ContextRead<Storage::InventoryInstance> instance;
        if (!m_context.TryGetValueAs<Storage::InventoryInstance>(Consts::Objective, instance) || instance == nullptr)
        {
            return std::nullopt;
        }
        // Answered from the instance alone, before the definition is looked up, so the current
        // progress can be shown even when the definition is absent.
        if (parts[1] == "value" && parts[2] == "current}")
        {
            return GameText::GetAmountStringOf(instance->value);
        }
        const auto definition = m_gameData.GetData<ObjectiveDefinition>(instance->subType);
        if (definition == nullptr)
        {
            throw DescriptionError("the objective of a description does not exist");
        }
        if (parts[1] == "value" && parts[2] == "target}")
        {
            // The target number is scaled by the objective's level. A definition without a scale
            // value uses 1.0, but one without a target number fails the description.
            return GameText::GetAmountStringOf(ContextContainer::CalculateValueDirect(
                static_cast<double>(Required(definition->targetNumber, "an objective's target")),
                definition->targetScaleValue.value_or(1.0), instance->level, definition->targetScaleType.str()));
        }
        if (parts[1] == "subType")
        {
            const auto package = m_gameData.GetData<DisplayPackageData>(Required(definition->subType, "sub type"));
            if (package == nullptr)
            {
                return std::nullopt;
            }
            // The third part is the key into the package's contents: "{objective;subType;name}"
            // looks for "name".
            return DisplayText(*package, WithoutBraces(parts[2]));
        }
        if (parts[1] != "condition")
        {
            return std::nullopt;
        }
        // Fill is given at least three parts, so parts[3] may be read only after this check; the
        // display key in parts[4] has its own check below.
        if (parts.size() < 4)
        {
            throw DescriptionError("an objective's condition wildcard lacks its part after the index");
        }
        const auto set = m_gameData.GetData<ConditionData>(definition->condition.str());
        if (set == nullptr)
        {
            throw DescriptionError("the condition of an objective of a description does not exist");
        }
        // The index stands in the middle here, as in "{objective;condition;0;value}", so there is
        // no brace to take off.
        const std::size_t index = Index(parts[2]);
        // Stricter than Entry: a condition past the end, or an empty slot, throws here instead of
        // leaving the wildcard as written.
        if (index >= set->conditions.size() || set->conditions[index] == nullptr)
        {
            throw DescriptionError("an objective's condition wildcard names a condition past the last");
        }
        const Condition& condition = *set->conditions[index];
        if (parts[3] == "value}")
        {
            return IntAmount(Required(condition.Value, "a condition of a description"));
        }
        if (parts[3] != "subType")
        {
            return std::nullopt;
        }
        if (parts.size() < 5)
        {
            throw DescriptionError("an objective's condition wildcard lacks its display key");
        }
        const auto package = m_gameData.GetData<DisplayPackageData>(condition.SubType.str(), false);
        // A condition whose sub type has no display package is no error; the wildcard stays.
        if (package == nullptr)
        {
            return std::nullopt;
        }
        return DisplayText(*package, WithoutBraces(parts[4]));
    }

    // Gives a boost's additive part as it works out for one stat of the target entity, in the form
    // "{flatEntityStatBoost;boost id;stat name}". A missing boost, additive part, entity or stat
    // leaves the wildcard as written, without a log entry.
    std::optional<std::string> FlatEntityStatBoost(const std::vector<std::string>& parts)
    {
        const auto boost = m_gameData.GetData<Boost>(parts[1]);
        const auto entity = TargetEntity();
        const std::string stat = WithoutBraces(parts[2]);
        if (boost == nullptr || !boost->additive.has_value() || entity == nullptr)
        {
            return std::nullopt;
        }
        const auto found = entity->statByName.find(stat);
        if (found == entity->statByName.end())
        {
            return std::nullopt;
        }
        // First the additive part is scaled for this entity by the boost's own scale; a boost
        // without a scale value fails the description.
        const double x =
            m_context.CalculateValue(entity.get(), static_cast<double>(*boost->additive), boost->valueScaleKey.str(),
                                     boost->valueScaleType.str(), Required(boost->valueScale, "a boost's scale"));
        // The scaled amount is then paired with the stat's boost ids and run through the entity's
        // own boost map, not the one given to the description. An entity without a map shows the
        // scaled amount as it is.
        const BoostableNumber number(x, found->second.GetBoostIds());
        const double value = entity->boostMap != nullptr ? entity->boostMap->GetValuePercentOnly(number) : x;
        return GameText::GetAmountStringOf(value);
    }

    std::optional<std::string> Target(const std::vector<std::string>& parts)
    {
        const auto target = m_gameData.GetData<TargetDefinition>(parts[1]);
        if (target == nullptr)
        {
            Log("Target [{0}] does not exist, source string: {1}", parts[1]);
            return std::nullopt;
        }
        if (parts[2] != "amount}" || !target->amount.has_value())
        {
            return std::nullopt;
        }
        // The amount goes through the boost map handed to the description, so the text shows the
        // boosted number. A target without an amount, or another last part, leaves the wildcard
        // alone.
        return GameText::GetAmountStringOf(m_boostMap.GetValue(*target->amount));
    }

    std::optional<std::string> BoostPart(const std::vector<std::string>& parts)
    {
        const auto boost = m_gameData.GetData<Boost>(parts[1]);
        const auto entity = TargetEntity();
        // The entity is required for each part, even for the name, which does not use it. The
        // message tells whether the context holds a target at all, so the two causes can be told
        // apart.
        if (boost == nullptr || entity == nullptr)
        {
            Core::Debug::LogError(
                Core::Format("Boost [{0}] does not exist or Target not in context [{1}]?\n Source String: {2}",
                             parts[1], m_context.Contains(Consts::Target) ? "True" : "False", m_raw));
            return std::nullopt;
        }
        if (parts[2] == "name}")
        {
            // The boost's name is a text id, and its text is taken without substituting
            // placeholders in it.
            return GameText::Get(boost->boostName.str(), false);
        }
        // Stays empty when the wildcard asks for a part the boost does not have, or for an unknown
        // one; both leave the wildcard as written.
        std::optional<double> part;
        if (parts[2] == "additive}" && boost->additive.has_value())
        {
            part = static_cast<double>(*boost->additive);
        }
        else if (parts[2] == "percent}" && boost->percent.has_value())
        {
            part = *boost->percent;
        }
        else if (parts[2] == "reduction}" && boost->reduction.has_value())
        {
            part = *boost->reduction;
        }
        if (!part.has_value())
        {
            return std::nullopt;
        }
        // Scales the chosen part for the target entity, but does not apply a stat's boosts as
        // FlatEntityStatBoost does.
        return GameText::GetAmountStringOf(m_context.CalculateValue(entity.get(), *part, boost->valueScaleKey.str(),
                                                                    boost->valueScaleType.str(),
                                                                    Required(boost->valueScale, "a boost's scale")));
    }

    // The second part is a key of the context. With "entity}" the result is the display name of
    // the entity stored under it, with "value}" the string stored under it.
    std::optional<std::string> ContextPart(const std::vector<std::string>& parts)
    {
        if (parts[2] == "entity}")
        {
            ContextRead<EntityInstance> entity;
            if (m_presentationNames == nullptr || !m_context.TryGetValueAs<EntityInstance>(parts[1], entity) ||
                entity == nullptr)
            {
                return std::nullopt;
            }
            const auto definition = entity->GetData();
            // The path runs from the entity's definition to its presentation name, through the
            // lookup to a text id and then to the text. A gap at any step leaves the wildcard as
            // written.
            const std::optional<std::string> nameId = definition != nullptr && !definition->aesthetic.empty()
                                                          ? (*m_presentationNames)(definition->aesthetic.str())
                                                          : std::nullopt;
            if (!nameId.has_value())
            {
                return std::nullopt;
            }
            return GameText::Get(*nameId, true);
        }
        if (parts[2] != "value}")
        {
            return std::nullopt;
        }
        std::string text;
        if (!m_context.TryGetValueAs<std::string>(parts[1], text))
        {
            return std::nullopt;
        }
        return text;
    }

    // The form is "{condition;set id;valuePercent;0}", with the index last, so its closing brace
    // is taken off before parsing.
    std::optional<std::string> ConditionPart(const std::vector<std::string>& parts)
    {
        const auto set = m_gameData.GetData<ConditionData>(parts[1]);
        // Four parts are needed because the index is read from parts[3]. Too few parts are logged
        // with the same message as an unknown set.
        if (set == nullptr || parts.size() < 4)
        {
            Log("Condition [{0}] does not exist, source string: {1}", parts[1]);
            return std::nullopt;
        }
        if (parts[2] != "valuePercent" && parts[2] != "value")
        {
            return std::nullopt;
        }
        return Entry(*set, Index(WithoutLast(parts[3])), parts[2] == "valuePercent");
    }

    std::optional<std::string> Status(const std::vector<std::string>& parts)
    {
        const auto status = m_gameData.GetData<StatusDefinition>(parts[1]);
        if (status == nullptr)
        {
            Log("Status [{0}] does not exist, source string: {1}", parts[1]);
            return std::nullopt;
        }
        // The last part decides, not the third, so parts in between are ignored.
        const std::string& last = parts.back();
        if (last == "duration}" && status->duration.has_value())
        {
            // Written out in full, unlike the amounts that GetAmountStringOf shortens with k or m.
            return std::to_string(*status->duration);
        }
        if (last == "cooldown}" && status->cooldown.has_value())
        {
            return std::to_string(*status->cooldown);
        }
        if (last == "link}")
        {
            // A status with a presentation entry is named by that entry's display name, when it has one.
            if (!status->aesthetic.empty() && m_presentationNames != nullptr)
            {
                if (const auto nameId = (*m_presentationNames)(status->aesthetic.str()))
                {
                    return GameText::Get(*nameId, false);
                }
            }
            // Without a presentation name, the status's own id serves as the text id.
            return GameText::Get(parts[1], false);
        }
        // Also reached by "duration}" or "cooldown}" when the status has no such value.
        Core::Debug::LogError("DataDescription Wildcard for Status not supported [" + last + "]");
        return std::nullopt;
    }

    // Shows a text only if a condition holds, in the form "{LocCondition;condition id;text id}".
    std::optional<std::string> LocCondition(const std::vector<std::string>& parts)
    {
        // The systems handed in come first; the process-wide instance is used only when the caller
        // gave none.
        const auto systems = m_systems != nullptr ? m_systems : Core::Systems::GameSystems::StaticInstance().get();
        if (systems == nullptr || !systems->SystemExists<IConditionLibrary>())
        {
            throw DescriptionError("a description tests a condition, and there is no condition library");
        }
        if (!systems->GetSystem<IConditionLibrary>()->Evaluate(parts[1], m_context))
        {
            // An empty string is a value and takes the wildcard out of the text, whereas returning
            // nothing would leave it standing there.
            return std::string();
        }
        return GameText::Get(WithoutBraces(parts[2]), true);
    }

    std::optional<std::string> Rule(const std::vector<std::string>& parts)
    {
        const auto rule = m_gameData.GetData<RuleDefinition>(parts[1]);
        if (rule == nullptr)
        {
            Log("Rule [{0}] does not exist, source string: {1}", parts[1]);
            return std::nullopt;
        }
        const std::string& last = parts[2];
        // Unknown last parts are turned away before the context is copied and the rule is worked
        // out.
        if (last != "value}" && last != "rawValueAsPercent}" && last != "valueInvertPercent}")
        {
            Core::Debug::LogError("DataDescription Wildcard for Rule not supported [" + last + "]");
            return std::nullopt;
        }
        // Without the generator no critical roll happens: a description shows the plain value.
        ContextContainer copy;
        // The generator is removed from a copy, so the caller's context keeps it.
        m_context.CopyTo(copy);
        copy.Remove(Consts::Random);
        const double value = RuleValues::GetValue(*rule, copy);
        if (last == "value}")
        {
            return GameText::GetAmountStringOf(value);
        }
        // For a rule value of 0.25, "rawValueAsPercent}" gives 25 and "valueInvertPercent}" gives
        // (1 - 0.25) * 100 = 75.
        const double shown = last == "rawValueAsPercent}" ? value * 100 : (1 - value) * 100;
        return Core::FormatValue(Core::Value(shown), "N0");
    }

    std::string_view m_name;
    std::string m_raw;
    ContextContainer& m_context;
    const BoostMap& m_boostMap;
    const IGameData& m_gameData;
    const Core::Systems::IGameSystems* m_systems;
    const PresentationNameLookup* m_presentationNames;
};

/// The wildcards of `raw` as its brace pairs, or nothing when the braces do not pair up.
std::optional<std::vector<std::pair<std::size_t, std::size_t>>> Wildcards(std::string_view raw)
{
    // Openings and closings are collected separately, then the first is paired with the first, the
    // second with the second and so on. In "a {x} b {y}" that gives (2, 4) and (8, 10), both ends
    // inclusive.
    std::vector<std::size_t> starts;
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < raw.size(); ++i)
    {
        if (raw[i] == '{')
        {
            starts.push_back(i);
        }
        else if (raw[i] == '}')
        {
            ends.push_back(i);
        }
    }
    // Unequal counts mean malformed text. A text without braces passes and gives an empty list,
    // which is not the same as returning nothing.
    if (starts.size() != ends.size())
    {
        return std::nullopt;
    }
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i < starts.size(); ++i)
    {
        // A "}" before its "{" pairs braces that enclose nothing: the text is as malformed as one that lacks one.
        if (ends[i] < starts[i])
        {
            return std::nullopt;
        }
        pairs.emplace_back(starts[i], ends[i]);
    }
    return pairs;
}
} // namespace

// Not a coroutine: the work is done before it returns, and the task it hands back is already
// finished or failed. The arguments taken by reference are therefore not used after the call.
Core::Task<std::string> GameText::GetDataDescription(std::string_view descriptionName, ContextContainer& context,
                                                     const BoostMap& boostMap, const IGameData& gameData,
                                                     const Core::Systems::IGameSystems* systems,
                                                     const PresentationNameLookup* presentationNames)
{
    try
    {
        // Read without substitution, so that the wildcards are still there to be found.
        const std::string raw = Get(descriptionName, false);
        std::vector<std::string> keys;
        std::vector<std::string> values;
        const auto wildcards = Wildcards(raw);
        if (!wildcards.has_value())
        {
            // Malformed text does not fail the task. It is logged and goes on with no keys, so it
            // is shown in colour without its data filled in.
            Core::Debug::LogError("Malformed wildcard localization string: " + raw);
        }
        else
        {
            Describer describer(descriptionName, raw, context, boostMap, gameData, systems, presentationNames);
            for (const auto& [start, end] : *wildcards)
            {
                // The end index is inclusive, hence the + 1: the pair (2, 4) covers three
                // characters. The braces are part of the key, so the key is exactly the text to be
                // replaced.
                const std::string wildcard = raw.substr(start, end - start + 1);
                const std::vector<std::string> parts = Split(wildcard);
                // Shorter ones such as "{0}" are no data wildcards and are left to the ordinary
                // substitution. The check also lets Fill read parts[0] to parts[2] without testing
                // the size.
                if (parts.size() < 3)
                {
                    continue;
                }
                // A wildcard without a value gets no key and so keeps its text in the result.
                if (auto value = describer.Fill(parts))
                {
                    // Key and value are added together, so equal positions in the two lists belong
                    // to each other.
                    keys.push_back(wildcard);
                    values.push_back(std::move(*value));
                }
            }
        }
        // The text is fetched again by its id and the collected keys are replaced in it. If no
        // text table is loaded, what remains is just the two colour tags.
        return Core::Tasks::FromResult(std::string(DESCRIPTION_DEFAULT_COLOR) +
                                       GetSubstitution(descriptionName, keys, values) + std::string(DESCRIPTION_END));
    }
    catch (...)
    {
        // Whatever was thrown, a DescriptionError or an exception from a look-up, is put into the
        // task, so the caller meets it when awaiting the result and not at the call.
        return Core::Task<std::string>::FromException(std::current_exception());
    }
}

} // namespace Core::Data
