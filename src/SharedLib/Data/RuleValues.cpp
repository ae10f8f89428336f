/*
 * Resolves the keys a rule names into objects and a number, and writes them into the context.
 * PopulateContext settles Source and Origin, then Target and the tags, and calls GetValue last,
 * because the value is scaled by the stats of the Origin just settled. GetValue also works alone,
 * and writes Critical whenever it rolls. The getters share one lookup in which absence shows as
 * null.
 */
#include "SharedLib/Data/RuleValues.h"

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Random/CoreRandom.h"

namespace Core::Data::RuleValues
{
namespace
{

std::shared_ptr<Core::Object> ObjectAt(const Core::ContextContainer& context, Core::StringId id)
{
    std::shared_ptr<Core::Object> found;
    context.TryGetValueAs<Core::Object>(id, found);
    return found;
}

bool HoldsValue(const Core::ContextContainer& context, Core::StringId id)
{
    // A key can be present and still hold None, which counts as no value here.
    const Core::Value* stored = context.Find(id);
    return stored != nullptr && !stored->IsNone();
}

std::string KeyOr(const Core::RecordText& key, std::string_view fallback)
{
    return key.empty() ? std::string(fallback) : key.str();
}

} // namespace

std::shared_ptr<Core::Object> GetOrigin(const Core::ContextContainer& context, bool error)
{
    auto origin = ObjectAt(context, Consts::Origin);
    if (origin == nullptr && error)
    {
        Core::Debug::LogError("Tried to pull an origin out of a context that didn't exist");
    }
    return origin;
}

std::shared_ptr<Core::Object> GetSource(const RuleDefinition& rule, const Core::ContextContainer& context)
{
    const std::string key = KeyOr(rule.source, "Source");
    auto source = ObjectAt(context, Core::GetID(key));
    if (source == nullptr)
    {
        Core::Debug::LogError("Tried to pull a source out of a context that didn't exist, source key: [" + key + "]");
    }
    return source;
}

std::shared_ptr<Core::Object> GetTarget(const RuleDefinition& rule, const Core::ContextContainer& context)
{
    const std::string key = KeyOr(rule.target, "Target");
    auto target = ObjectAt(context, Core::GetID(key));
    if (target == nullptr)
    {
        Core::Debug::LogError("Tried to pull a target out of a context that didn't exist, target key: [" + key + "]");
    }
    return target;
}

double GetValue(const RuleDefinition& rule, Core::ContextContainer& context)
{
    if (!rule.value.has_value())
    {
        return 1.0;
    }
    const std::string scaleType = KeyOr(rule.valueScaleType, "Absolute");
    const double scale = rule.valueScale.value_or(1.0);
    // Without a scale key the scale, its type and the critical rule play no part: value 5 with
    // scale 2 stays 5.
    if (rule.valueScaleKey.empty())
    {
        return *rule.value;
    }

    // Asked for quietly because the source is the fallback; an error is logged only when that is
    // missing too. The local pointer also keeps alive the object that `stats` points into.
    std::shared_ptr<Core::Object> origin = GetOrigin(context, false);
    if (origin == nullptr)
    {
        origin = GetSource(rule, context);
    }
    const Core::IStatSource* stats = Core::CachedCast<Core::IStatSource>(origin.get());
    const double result = context.CalculateValue(stats, *rule.value, rule.valueScaleKey, scaleType, scale);

    std::shared_ptr<Core::CoreRandom> random;
    // `stats` must be known non-null before HasStat is called. If one of these checks fails, no
    // number is drawn and Critical stays as it was.
    if (stats == nullptr || rule.critical == nullptr || !stats->HasStat(rule.critical->chanceStat) ||
        !context.TryGetValueAs<Core::CoreRandom>(Consts::Random, random) || random == nullptr)
    {
        return result;
    }

    // Both stats are read before the one draw of this operation.
    const std::int64_t chance = stats->GetStat(rule.critical->chanceStat);
    const std::int64_t bonus = stats->GetStat(rule.critical->bonusStat);
    const std::int32_t roll = random->Range(0, 100, "GetValue");
    // A roll equal to the chance still hits: with chance 25, a roll of 25 is critical and 26 is
    // not.
    if (roll > chance)
    {
        context.Set(Consts::Critical, Core::Value(false));
        return result;
    }
    context.Set(Consts::Critical, Core::Value(true));
    // For a result of 50 and a bonus of 20, Additive gives 70 and Percent gives 60; another type
    // leaves 50, although Critical is already true.
    const std::string_view bonusType = rule.critical->bonusType;
    if (bonusType == "Additive")
    {
        return result + static_cast<double>(bonus);
    }
    if (bonusType == "Percent")
    {
        return result + result * (static_cast<double>(bonus) * 0.01);
    }
    return result;
}

void PopulateContext(const RuleDefinition& rule, Core::ContextContainer& context)
{
    // Named keys are read from the parent when there is one, so a rule with source "Target" and
    // target "Source" swaps the two instead of reading back the Source it has just written.
    const Core::ContextContainer* parent = context.GetParent();
    const Core::ContextContainer& lookup = parent != nullptr ? *parent : context;

    if (rule.source.empty() || rule.source == "Source")
    {
        if (!context.Contains(Consts::Origin) && HoldsValue(context, Consts::Source))
        {
            context.Set(Consts::Origin, *context.Find(Consts::Source));
        }
    }
    else if (const Core::Value* source = lookup.Find(Core::GetID(rule.source)); source != nullptr && !source->IsNone())
    {
        // Copied before Set, since without a parent the pointer leads into the same container that
        // is being written.
        const Core::Value chosen = *source;
        context.Set(Consts::Source, chosen);
        if (ObjectAt(context, Consts::Origin) == nullptr)
        {
            context.Set(Consts::Origin, chosen);
        }
    }

    if (!rule.target.empty() && rule.target != "Target")
    {
        if (const Core::Value* target = lookup.Find(Core::GetID(rule.target)); target != nullptr && !target->IsNone())
        {
            context.Set(Consts::Target, Core::Value(*target));
        }
    }

    for (const std::string& tag : rule.tags)
    {
        context.Set(Core::GetID(tag), Core::Value(true));
    }

    if (rule.value.has_value())
    {
        context.Set(Consts::Value, Core::Value(GetValue(rule, context)));
    }
}

} // namespace Core::Data::RuleValues
