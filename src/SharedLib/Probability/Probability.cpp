#include "SharedLib/Probability/Probability.h"

#include <random>
#include <stdexcept>
#include <string>

#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "SharedLib/Data/RewardConversion.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"

namespace Core
{

void Probability::Describe(Systems::SystemDescription& description)
{
    description.Inject(&Probability::m_gameDataRef);
    description.Inject(&Probability::m_conditionLibrary);
    description.InjectOptional(&Probability::m_syncManager);
}

namespace
{

constexpr std::string_view OBTAINABLES_TYPE = "Obtainables";

double ValueOf(const std::optional<Data::BoostableNumber>& number, const BoostMap* boostMap)
{
    if (!number.has_value())
    {
        return 0.0;
    }
    return boostMap != nullptr ? boostMap->GetValue(*number) : number->value;
}

std::int32_t Truncate(double value)
{
    return Math::Saturate<std::int32_t>(value);
}

/// A generator for callers that gave none: theirs is a draw nobody repeats, so any fresh seed will do.
std::unique_ptr<CoreRandom> UnrepeatableGenerator()
{
    std::random_device device;
    const auto seed = static_cast<std::int32_t>(device() & 0x7FFFFFFFU);
    return std::make_unique<CoreRandom>(seed);
}

} // namespace

std::shared_ptr<const BoostMap> Probability::ContextBoostMap(const ContextContainer& context)
{
    if (auto boostMap = context.GetValueAs<BoostMap>(Data::Consts::BoostMap))
    {
        return boostMap;
    }
    for (const StringId role : {Data::Consts::Origin, Data::Consts::Source})
    {
        // "Source" may name something other than an entity (a choice box names itself): that is no error here.
        ContextRead<EntityInstance> entity;
        if (context.TryGetValueAs<EntityInstance>(role, entity) && entity != nullptr && entity->boostMap != nullptr)
        {
            return entity->boostMap;
        }
    }
    return nullptr;
}

Data::DefinitionPtr<Data::ProbabilityBranch> Probability::FindTree(std::string_view treeName) const
{
    const auto gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    if (gameData == nullptr)
    {
        throw std::logic_error("Probability trees were drawn before the game data was given");
    }
    return gameData->GetData<Data::ProbabilityBranch>(treeName);
}

IProbability::ResultList Probability::Generate(std::string_view treeName, ContextContainer& context,
                                               ResultList* results, CoreRandom* random)
{
    ResultList fresh;
    ResultList& into = results != nullptr ? *results : fresh;
    DrawInto(treeName, context, into, random);
    return into;
}

bool Probability::DrawInto(std::string_view treeName, ContextContainer& context, ResultList& into,
                           CoreRandom* random) const
{
    const auto tree = FindTree(treeName);
    if (tree == nullptr)
    {
        Debug::LogError("ProbabilityTree asked to generate results for a tree that doesn't exist: [" +
                        std::string(treeName) + "]");
        return false;
    }

    std::shared_ptr<CoreRandom> contextRandom;
    std::unique_ptr<CoreRandom> ownRandom;
    if (random == nullptr)
    {
        contextRandom = context.GetValueAs<CoreRandom>(Data::Consts::Random);
        if (contextRandom == nullptr)
        {
            ownRandom = UnrepeatableGenerator();
        }
        random = contextRandom != nullptr ? contextRandom.get() : ownRandom.get();
    }
    const auto boostMap = ContextBoostMap(context);
    Draw draw{context, *random, boostMap.get(), into};
    Pick(*tree, draw);
    return true;
}

std::vector<Probability::Candidate> Probability::Candidates(const Data::ProbabilityBranch& branch,
                                                            ContextContainer& context, const BoostMap* boostMap) const
{
    std::vector<Candidate> candidates;
    candidates.reserve(branch.children.size());
    for (const auto& child : branch.children)
    {
        if (child == nullptr)
        {
            continue;
        }
        if (!child->condition.empty())
        {
            if (m_conditionLibrary == nullptr)
            {
                throw std::logic_error("A probability tree met a condition before it was given a condition library");
            }
            if (!m_conditionLibrary->Evaluate(std::string_view(child->condition), context))
            {
                continue;
            }
        }
        const double stored = child->Weight.has_value() ? child->Weight->value : 0.0;
        candidates.push_back({child.get(), Truncate(stored), ValueOf(child->Weight, boostMap)});
    }
    return candidates;
}

void Probability::Pick(const Data::ProbabilityBranch& branch, Draw& draw) const
{
    std::vector<Candidate> candidates = Candidates(branch, draw.context, draw.boostMap);
    std::int32_t total = 0;
    for (const Candidate& candidate : candidates)
    {
        const std::int32_t boosted =
            draw.boostMap != nullptr ? Truncate(candidate.boostedWeight) : candidate.storedWeight;
        total = Math::WrappingAdd(total, boosted);
    }

    const std::int32_t picks = Truncate(ValueOf(branch.Count, draw.boostMap));
    for (std::int32_t pick = 0; pick < picks; ++pick)
    {
        std::int32_t roll = total >= 1 ? draw.random.Range(0, total, "Generate") : 0;

        // The draw ranges over the boosted total but is walked down the authored weights, and a candidate
        // is taken once the roll is at most its running sum, not strictly below it. So the first child wins
        // one value more than its weight (a roll of 0 takes it even at weight 0), and a roll beyond the
        // authored sum takes nothing and is spent all the same. Both look wrong; the server draws exactly
        // so, and any other walk would hand out different items from the same seed.
        std::size_t picked = candidates.size();
        for (std::size_t i = 0; i < candidates.size(); ++i)
        {
            roll = Math::WrappingSub(roll, candidates[i].storedWeight);
            if (roll <= 0)
            {
                picked = i;
                break;
            }
        }
        if (picked == candidates.size())
        {
            continue;
        }

        const Candidate chosen = candidates[picked];
        if (const auto* child = dynamic_cast<const Data::ProbabilityBranch*>(chosen.node))
        {
            Pick(*child, draw);
        }
        else if (const auto* leaf = dynamic_cast<const Data::ProbabilityLeaf*>(chosen.node))
        {
            draw.results.emplace_back(leaf->type.str(), leaf->name.str(), leaf->Value);
        }
        if (!branch.Duplicates)
        {
            // Only the authored weight leaves the total, so a boosted total can outlive every candidate and
            // keep drawing (and discarding) for the picks that remain: the server's totals shrink the same way.
            total = Math::WrappingSub(total, chosen.storedWeight);
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(picked));
        }
    }
}

std::vector<Data::Obtainable> Probability::GenerateObtainables(std::string_view treeName, ContextContainer& context,
                                                               const Data::IGameData& gameData, ResultList* results,
                                                               CoreRandom* random, std::int32_t level)
{
    std::vector<Data::Obtainable> obtainables;
    ResultList fresh;
    ResultList& drawn = results != nullptr ? *results : fresh;
    // Everything in the list is converted, also what the caller had put there before this draw.
    if (!DrawInto(treeName, context, drawn, random) || drawn.empty())
    {
        return obtainables;
    }

    const auto boostMap = ContextBoostMap(context);
    if (boostMap == nullptr)
    {
        throw std::invalid_argument("Rewards of the probability tree [" + std::string(treeName) +
                                    "] were asked for without a boost map in the context");
    }
    float multiplier = 1.0f;
    if (context.Contains(Data::Consts::RewardMultiplier))
    {
        multiplier = context.GetValueAs<float>(Data::Consts::RewardMultiplier);
    }
    const auto tuning = gameData.GetGlobalTuning();
    const Data::BoostedValue boosted = [&boostMap](const Data::BoostableNumber& number)
    { return boostMap->GetValue(number); };

    for (const Data::ProbabilityData& record : drawn)
    {
        const double amount = ValueOf(record.Value, boostMap.get());
        if (record.type != OBTAINABLES_TYPE)
        {
            const std::int32_t type = GetID(record.type.str());
            const std::int32_t subType = GetID(record.Reference.str());
            const double scaled = tuning->GetRewardLevelScaled(type, subType, amount, level, multiplier, boosted);
            obtainables.emplace_back(type, subType, Math::Saturate<std::int64_t>(scaled));
            continue;
        }

        const auto bundle = gameData.GetData<Data::ObtainablesDefinition>(record.Reference.str());
        if (bundle == nullptr)
        {
            continue;
        }
        const std::vector<Data::Obtainable> resolved =
            Data::DictionaryExtensions::Convert(bundle->obtainables, *boostMap);
        // A bundle is granted at least once, whatever its count.
        const std::int32_t times = std::max(1, Truncate(amount));
        for (std::int32_t i = 0; i < times; ++i)
        {
            obtainables.insert(obtainables.end(), resolved.begin(), resolved.end());
        }
    }
    return obtainables;
}

Data::ProbabilityChanceResult Probability::GenerateChances(std::string_view treeName, ContextContainer& context,
                                                           const BoostMap* boostMap)
{
    Data::ProbabilityChanceResult result;
    result.maxAmountReturn = 1;
    const auto gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    const auto tree = gameData != nullptr ? gameData->GetData<Data::ProbabilityBranch>(treeName) : nullptr;
    if (tree == nullptr)
    {
        return result;
    }
    const BoostMap none;
    Chances(*tree, 1.0f, context, boostMap != nullptr ? *boostMap : none, result);
    return result;
}

void Probability::Chances(const Data::ProbabilityBranch& branch, float percent, ContextContainer& context,
                          const BoostMap& boostMap, Data::ProbabilityChanceResult& result) const
{
    const std::int32_t count = Truncate(ValueOf(branch.Count, &boostMap));
    result.maxAmountReturn = Math::WrappingAdd(result.maxAmountReturn, Math::WrappingSub(count, 1));

    const std::vector<Candidate> candidates = Candidates(branch, context, &boostMap);
    double total = 0.0;
    for (const Candidate& candidate : candidates)
    {
        total += candidate.boostedWeight;
    }
    const auto n = static_cast<std::int32_t>(candidates.size());
    const float evenShare = n > 0 ? percent / static_cast<float>(n) : percent;

    // These are the chances the player is shown, and they are not the chances of Pick: they use boosted
    // weights where the draw walks authored ones, ignore the first child's extra value, and treat leaves and
    // branches differently when there are as many candidates as picks. The screens the server's players see
    // show the same numbers, so they are kept rather than made exact.
    for (const Candidate& candidate : candidates)
    {
        const double weight = candidate.boostedWeight;
        const auto share = [&] { return static_cast<float>(weight / total) * percent; };
        if (const auto* leaf = dynamic_cast<const Data::ProbabilityLeaf*>(candidate.node))
        {
            float chance = 0.0f;
            if (!branch.Duplicates && n < count)
            {
                chance = percent;
            }
            else if (weight > 0.0)
            {
                chance = share();
            }
            else if (total != 0.0)
            {
                continue;
            }
            else
            {
                chance = evenShare;
            }
            result.chances.emplace_back(leaf->type.str(), leaf->name.str(), leaf->Value, chance);
        }
        else if (const auto* child = dynamic_cast<const Data::ProbabilityBranch*>(candidate.node))
        {
            if (!branch.Duplicates && n <= count)
            {
                if (total == 0.0 || weight > 0.0)
                {
                    Chances(*child, percent, context, boostMap, result);
                }
            }
            else if (weight > 0.0)
            {
                Chances(*child, share(), context, boostMap, result);
            }
            else if (total == 0.0)
            {
                Chances(*child, evenShare, context, boostMap, result);
            }
        }
    }
}

} // namespace Core
