/*
 * Reads the global sheets, one Populate step per sheet, and sorts their rows into two kinds of
 * result. Item policies, trust values, reward level policies, ordered names and the plain
 * variables go into the single "Global" record, while player variables, obtainables, display
 * packages and pricing policies are kept in containers of their own; difficulties go to both. No
 * step reads what another step stored, so a new one can be added without regard to their order.
 * GetProtobufSerializableObject then joins the containers and the "Global" record into one list,
 * which serves both the binary and the JSON output.
 */
#include "Authoring/Importers/GameVariablesJSONData.h"

#include <algorithm>

#include <fmt/format.h>

#include "Authoring/Importers/ImportRules.h"
#include "Authoring/Sheets/DataBag.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/StringId.h"

namespace Core::Data
{

std::vector<std::string> GameVariablesJSONData::RelevantImportedData() const
{
    // Every sheet that a Populate step opens is named here, so a step that reads a new sheet needs
    // its source added to this list.
    return {std::string(GLOBAL_VARIABLES_SOURCE),
            std::string(PLAYER_VARIABLES_SOURCE),
            std::string(GLOBAL_OBTAINABLES),
            std::string(GLOBAL_INVENTORY_POLICIES),
            std::string(GLOBAL_DIFFICULTY_SOURCE),
            std::string(GLOBAL_ORDEREDNAMES_SOURCE),
            std::string(GLOBAL_TRUSTRATINGS_SOURCE),
            std::string(REWARD_LEVEL_POLICY_SOURCE),
            std::string(GLOBAL_DISPLAY_PACKAGES_SOURCE),
            std::string(GLOBAL_PRICINGPOLICY_SOURCE)};
}

// Expects a newly made object. Nothing is cleared first, so a second call would meet its own names
// as duplicates and append to lists that are already filled.
void GameVariablesJSONData::Populate(DataBag& bag)
{
    global->SetName("Global");
    PopulateGlobalVariables(bag);
    PopulatePlayerVariables(bag);
    PopulateTypeValues(bag);
    PopulateObtainables(bag);
    PopulateInventoryItemPolicies(bag);
    PopulateDifficulties(bag);
    PopulateOrderedNames(bag);
    PopulatePricingPolicies(bag);
    PopulateTrust(bag);
    displayPackageDatas = GetDisplayPackages(bag.GetTSVData(GLOBAL_DISPLAY_PACKAGES_SOURCE));
}

// Builds two levels of policy: one major policy per type, and below it a minor policy per sub
// type. Take a first row with a sub type, modifier 2 and limit 10, then a row of the same type
// without sub type, modifier 3 and limit 20. The major policy ends with modifier 3 and limit 10,
// and the minor one keeps 2 and 10.
void GameVariablesJSONData::PopulateTypeValues(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(REWARD_LEVEL_POLICY_SOURCE);
    // Built whole here and shared read-only once the record is complete.
    tsl::ordered_map<std::int32_t, std::shared_ptr<RewardLevelMajorPolicy>> majors;
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::int32_t key = Core::GetID(sheet.GetCell(COLUMN_TYPE, y));
        const std::string subType = sheet.GetCell(COLUMN_SUBTYPE, y);
        const std::string levelModifier = sheet.GetCell(COLUMN_LEVELMODIFIER, y);
        const double modifierValue = sheet.GetCellAsDouble(COLUMN_MODIFIERVALUE, y);
        // An empty cell leaves this without a value, which keeps "no limit given" apart from a
        // written limit of 0.
        std::optional<BoostableNumber> limit;
        if (!sheet.IsCellEmpty(COLUMN_LIMIT, y))
        {
            limit = ImportRules::Boosted(bag, sheet, sheet.GetCellAsDouble(COLUMN_LIMIT, y), COLUMN_LIMITBOOSTS, y);
        }
        auto& major = majors[key];
        // The first row of a type seeds the major policy even if it names a sub type, so a type
        // that has no row of its own still gets a rule, a rate and a limit.
        if (major == nullptr)
        {
            major = std::make_shared<RewardLevelMajorPolicy>();
            major->levelModifier = levelModifier;
            major->modifierValue = modifierValue;
            major->limit = limit;
        }
        if (subType.empty())
        {
            // The kind's own row sets its rule and rate; its cap stays the one its first row gave.
            major->levelModifier = levelModifier;
            major->modifierValue = modifierValue;
            continue;
        }
        auto minor = std::make_shared<RewardLevelPolicy>();
        minor->levelModifier = levelModifier;
        minor->modifierValue = modifierValue;
        minor->limit = limit;
        // A later row with the same type and sub type replaces the earlier minor policy.
        major->minorPolicies[Core::GetID(subType)] = std::move(minor);
    }
    for (auto& [key, major] : majors)
    {
        global->rewardPolicyByMajorId[key] = major;
    }
}

// Groups the rows twice: by name into definitions, then by condition bucket inside each
// definition. Rows of one name with buckets A, B, A give two buckets, A holding the first and
// third policy and B the second. Buckets keep the order of their first appearance, and policies
// the order of their rows.
void GameVariablesJSONData::PopulatePricingPolicies(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(GLOBAL_PRICINGPOLICY_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell(COLUMN_NAME, y);
        if (name.empty())
        {
            continue;
        }
        const std::string bucket = sheet.GetCell(COLUMN_CONDITIONBUCKET, y);
        ImportRules::RequireRow(bag, sheet, COLUMN_CONDITIONBUCKET, y, "Conditions.tsv",
                                fmt::format("Pricing Policy [{}] has a bad ConditionBucket [{}]", name, bucket), false);
        ImportRules::RequireRow(bag, sheet, COLUMN_CONDITION, y, "Conditions.tsv",
                                fmt::format("Pricing Policy [{}] has a Condition that doesn't exist [{}]", name,
                                            sheet.GetCell(COLUMN_CONDITION, y)));
        // The bucket's condition and the policy's own condition are separate: the first is stored
        // once on the bucket, this one on each policy within it.
        PricingPolicy policy;
        policy.condition = sheet.GetCell(COLUMN_CONDITION, y);
        policy.type = Core::GetID(sheet.GetCell(COLUMN_TYPE, y));
        policy.subType = Core::GetID(sheet.GetCell(COLUMN_SUBTYPE, y));
        policy.valueType = sheet.GetCell(COLUMN_VALUETYPE, y);
        policy.valueMin =
            ImportRules::Boosted(bag, sheet, sheet.GetCellAsDouble(COLUMN_VALUEMIN, y), COLUMN_VALUEMINBOOSTS, y);
        policy.valueMax =
            ImportRules::Boosted(bag, sheet, sheet.GetCellAsDouble(COLUMN_VALUEMAX, y), COLUMN_VALUEMAXBOOSTS, y);

        auto& definition = pricingPolicyByName[name];
        if (definition == nullptr)
        {
            definition = std::make_shared<PricingPolicyDefinition>();
            definition->SetName(name);
        }
        auto found = std::find_if(definition->buckets.begin(), definition->buckets.end(),
                                  [&bucket](const PricingPolicyBucket& b) { return b.condition.str() == bucket; });
        if (found == definition->buckets.end())
        {
            PricingPolicyBucket fresh;
            fresh.condition = bucket;
            definition->buckets.push_back(std::move(fresh));
            // The search ended at the old end of the list, and adding an element may move the
            // others, so the iterator is taken anew to point at the bucket just added.
            found = definition->buckets.end() - 1;
        }
        found->policies.push_back(std::move(policy));
    }
}

// Takes the name from the first column by position, whatever its header says. Rows that share a
// name are not merged; each becomes a package of its own.
std::vector<std::shared_ptr<DisplayPackageData>> GameVariablesJSONData::GetDisplayPackages(const TSVData& sheet)
{
    std::vector<std::shared_ptr<DisplayPackageData>> packages;
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell(0, y);
        if (name.empty())
        {
            continue;
        }
        auto package = std::make_shared<DisplayPackageData>();
        package->SetName(name);
        for (int x = 1; x < sheet.Width(); ++x)
        {
            const std::string key = sheet.GetHeaderFromX(x);
            // When a header repeats, the leftmost filled cell wins, because an empty cell adds no
            // key. With two columns of the same header, cells "a" and "b" give "a", while an empty
            // cell and "b" give "b".
            if (key.empty() || package->contents->ContainsKey(key))
            {
                continue;
            }
            if (std::string cell = sheet.GetCell(x, y); !cell.empty())
            {
                package->contents->Add(key, std::move(cell));
            }
        }
        packages.push_back(std::move(package));
    }
    return packages;
}

void GameVariablesJSONData::PopulateGlobalVariables(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(GLOBAL_VARIABLES_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell(COLUMN_VARIABLE, y);
        if (name.empty())
        {
            continue;
        }
        // The emplace leaves an existing entry alone, so of two rows with the same name the first
        // keeps its value and the second is logged and dropped.
        if (!GlobalVariables.emplace(name, sheet.GetCell(COLUMN_VALUE, y)).second)
        {
            Core::Debug::LogError(
                fmt::format("GlobalVariables detected duplicate keys, remove one please, key is: {}", name));
        }
    }
    // The record receives the values as the text found in the sheet; nothing here converts them to
    // numbers.
    for (const auto& [name, value] : GlobalVariables)
    {
        global->globalVariables[name] = value;
    }
}

void GameVariablesJSONData::PopulatePlayerVariables(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(PLAYER_VARIABLES_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell(COLUMN_VARIABLE, y);
        if (name.empty())
        {
            continue;
        }
        // The value is read as a whole number and then held as a double, which is exact for
        // magnitudes up to 2^53.
        auto variable =
            std::make_shared<PlayerVariable>(name, Core::GetID(name),
                                             BoostableNumber(static_cast<double>(sheet.GetCellAsLong(COLUMN_VALUE, y)),
                                                             bag.BoostIdsOfCell(sheet, COLUMN_BOOSTS, y)));
        variable->SetName(name);
        // The tag column is optional in this sheet, so it is asked for only once its header is
        // known to exist.
        if (sheet.HasHeader(COLUMN_TAG))
        {
            for (auto& tag : sheet.GetAllCells(COLUMN_TAG, y))
            {
                variable->tags.push_back(std::move(tag));
            }
        }
        sheet.StopIf(!PlayerVariables.emplace(name, std::move(variable)).second,
                     fmt::format("line {}: the player variable {} is defined twice", y + 1, name));
    }
}

void GameVariablesJSONData::PopulateObtainables(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(GLOBAL_OBTAINABLES);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell(COLUMN_NAME, y);
        if (name.empty())
        {
            continue;
        }
        // Rows of one name form one list in sheet order, so a repeated name extends the list and
        // is no duplicate.
        obtainables[name].push_back(
            DataBag::GenerateObtainable(sheet.GetCell(COLUMN_TYPE, y), sheet.GetCell(COLUMN_SUBTYPE, y),
                                        BoostableNumber(static_cast<double>(sheet.GetCellAsLong(COLUMN_AMOUNT, y)),
                                                        bag.BoostIdsOfCell(sheet, COLUMN_BOOSTGROUP, y))));
    }
}

// Files each row under exactly one of three maps, by how narrow it is: type and tag, type and sub
// type, or type alone.
void GameVariablesJSONData::PopulateInventoryItemPolicies(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(GLOBAL_INVENTORY_POLICIES);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string type = sheet.GetCell(COLUMN_TYPE, y);
        if (type.empty())
        {
            continue;
        }
        const InventoryItemPolicy policy(BoostableNumber(static_cast<double>(sheet.GetCellAsLong(COLUMN_VALUELIMIT, y)),
                                                         bag.BoostIdsOfCell(sheet, COLUMN_VALUELIMITBOOSTS, y)),
                                         BoostableNumber(static_cast<double>(sheet.GetCellAsLong(COLUMN_STACKLIMIT, y)),
                                                         bag.BoostIdsOfCell(sheet, COLUMN_STACKLIMITBOOSTS, y)));
        const std::int32_t key = Core::GetID(type);
        const std::string tag = sheet.HasHeader(COLUMN_TAG) ? sheet.GetCell(COLUMN_TAG, y) : std::string();
        const std::string subType = sheet.GetCell(COLUMN_SUBTYPE, y);
        // The tag is tested first, so a row that fills both tag and sub type is filed by its tag
        // and its sub type is not used. Where two rows share the same keys, the later one replaces
        // the earlier.
        if (!tag.empty())
        {
            global->itemPolicyByTypeThenTag[key][tag] = policy;
        }
        else if (subType.empty())
        {
            global->itemPolicyByType[key] = policy;
        }
        else
        {
            global->itemPolicyByTypeThenSubType[key][Core::GetID(subType)] = policy;
        }
    }
}

// Files the mistrust values by the same choice as the item policies: a tag goes before a sub type,
// and a row with neither applies to the type as a whole. The two sets of maps have to be keyed
// alike only by convention, as nothing ties them together in code.
void GameVariablesJSONData::PopulateTrust(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(GLOBAL_TRUSTRATINGS_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string type = sheet.GetCell(COLUMN_TYPE, y);
        if (type.empty())
        {
            continue;
        }
        const std::int64_t value = sheet.GetCellAsLong(COLUMN_MISTRUSTVALUE, y);
        const std::int32_t key = Core::GetID(type);
        const std::string tag = sheet.HasHeader(COLUMN_TAG) ? sheet.GetCell(COLUMN_TAG, y) : std::string();
        const std::string subType = sheet.GetCell(COLUMN_SUBTYPE, y);
        if (!tag.empty())
        {
            global->mistrustByTypeThenTag[key][tag] = value;
        }
        else if (subType.empty())
        {
            global->mistrustByType[key] = value;
        }
        else
        {
            global->mistrustByTypeThenSubType[key][Core::GetID(subType)] = value;
        }
    }
}

void GameVariablesJSONData::PopulateDifficulties(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(GLOBAL_DIFFICULTY_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell(COLUMN_NAME, y);
        if (name.empty())
        {
            continue;
        }
        auto difficulty = std::make_shared<DifficultyData>();
        difficulty->SetName(name);
        difficulty->difference = sheet.GetCellAsFloat(COLUMN_DIFFERENCE, y);
        difficulty->multiplier = sheet.GetCellAsFloat(COLUMN_MULTIPLIER, y);
        difficulty->experience = BoostableNumber(sheet.GetCellAsDouble(COLUMN_EXPERIENCE, y),
                                                 bag.BoostIdsOfCell(sheet, COLUMN_EXPERIENCEBOOSTS, y));
        // Both lists hold the same object, so a change made through one is seen through the other.
        // The bands stay in sheet order; they are neither sorted nor checked for repeated names.
        difficulties.push_back(difficulty);
        global->difficulties.push_back(difficulty);
    }
}

void GameVariablesJSONData::PopulateOrderedNames(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(GLOBAL_ORDEREDNAMES_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string reference = sheet.GetCell(COLUMN_REFERENCE, y);
        if (!reference.empty())
        {
            // The order of the rows is the order of the names, and a name listed twice under one
            // reference stays in the list twice.
            global->orderedNames[reference].push_back(sheet.GetCell(COLUMN_NAME, y));
        }
    }
}

// Lists the player variables, obtainables, display packages, pricing policies and difficulties,
// then the "Global" record last. Apart from the obtainables, the importer's own objects are shared
// with the list, so changing an entry changes the importer's state too.
std::vector<std::shared_ptr<NamedResource>> GameVariablesJSONData::GetProtobufSerializableObject() const
{
    std::vector<std::shared_ptr<NamedResource>> records;
    AppendRecords(records, PlayerVariables);
    for (const auto& [name, list] : obtainables)
    {
        // Obtainables are stored as bare lists, so a named definition is made around a copy of
        // each list, anew on every call.
        auto definition = std::make_shared<ObtainablesDefinition>();
        definition->SetName(name);
        definition->obtainables = list;
        records.push_back(definition);
    }
    records.insert(records.end(), displayPackageDatas.begin(), displayPackageDatas.end());
    AppendRecords(records, pricingPolicyByName);
    records.insert(records.end(), difficulties.begin(), difficulties.end());
    records.push_back(global);
    return records;
}

} // namespace Core::Data
