/*
 * Declares the importer that keeps the parsed global sheets in public containers between reading
 * and export. Populate fills them through the private steps, and both output formats are then
 * produced from the one list that GetProtobufSerializableObject assembles. The column names are
 * shared by several sheets, so changing one constant can affect more than one step.
 */
#pragma once
/// The global tuning record "Global" and its companions: player variables,
/// named lists of obtainables, display packages, pricing policies and
/// difficulty bands.
///
/// "GlobalVariables.tsv" is required; the other global sheets are read when
/// the content has them.
#include <map>
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "Authoring/Sheets/DataProvider.h"
#include "Authoring/Sheets/TSVData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/GlobalData.h"
#include "TypeModel/Definitions/PlayerVariable.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Economy/PricingPolicyDefinition.h"
#include "TypeModel/Progression/DifficultyData.h"

namespace Core::Data
{

// Calling an export method before Populate gives a list with nothing but an unnamed global record,
// as that record exists from construction and is listed unconditionally.
class GameVariablesJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view GLOBAL_VARIABLES_SOURCE = "GlobalVariables.tsv";
    static constexpr std::string_view PLAYER_VARIABLES_SOURCE = "PlayerVariables.tsv";
    static constexpr std::string_view GLOBAL_OBTAINABLES = "Global_Obtainables.tsv";
    static constexpr std::string_view GLOBAL_INVENTORY_POLICIES = "Global_InventoryPolicies.tsv";
    static constexpr std::string_view GLOBAL_DIFFICULTY_SOURCE = "Global_Difficulty.tsv";
    static constexpr std::string_view GLOBAL_ORDEREDNAMES_SOURCE = "Global_OrderedNames.tsv";
    static constexpr std::string_view GLOBAL_TRUSTRATINGS_SOURCE = "Global_TrustRatings.tsv";
    static constexpr std::string_view REWARD_LEVEL_POLICY_SOURCE = "Global_RewardLevelPolicies.tsv";
    static constexpr std::string_view GLOBAL_DISPLAY_PACKAGES_SOURCE = "Global_DisplayPackages.tsv";
    static constexpr std::string_view GLOBAL_PRICINGPOLICY_SOURCE = "Global_PricingPolicies.tsv";
    static constexpr std::string_view GLOBAL_VARIABLES_OUTPUT = "GlobalVariables.json";
    static constexpr std::string_view GLOBAL_VARIABLES_OUTPUT_PROTO = "GlobalVariables.bytes";

    /// The column headers of the global sheets. The aesthetic column is authored but not read.
    static constexpr std::string_view COLUMN_VARIABLE = "Variable";
    // Serves both variable sheets: kept as text for global variables, read as a whole number for
    // player variables.
    static constexpr std::string_view COLUMN_VALUE = "Value";
    static constexpr std::string_view COLUMN_BOOSTS = "Boosts";
    static constexpr std::string_view COLUMN_NAME = "Name";
    static constexpr std::string_view COLUMN_REFERENCE = "Reference";
    // Types and sub types are turned into ids with Core::GetID for the policies, so those maps are
    // keyed by number, whereas tags stay text.
    static constexpr std::string_view COLUMN_TYPE = "Type";
    static constexpr std::string_view COLUMN_SUBTYPE = "SubType";
    static constexpr std::string_view COLUMN_LEVELMODIFIER = "LevelModifier";
    static constexpr std::string_view COLUMN_MODIFIERVALUE = "ModifierValue";
    static constexpr std::string_view COLUMN_AMOUNT = "Amount";
    // Belongs to the reward level policies, where an empty cell means that no limit is set.
    static constexpr std::string_view COLUMN_LIMIT = "Limit";
    static constexpr std::string_view COLUMN_LIMITBOOSTS = "LimitBoosts";
    // Holds the boosts of the "Amount" column in the obtainables sheet; the header text, not the
    // constant's name, is what has to match.
    static constexpr std::string_view COLUMN_BOOSTGROUP = "AmountBoosts";
    static constexpr std::string_view COLUMN_VALUELIMIT = "ValueLimit";
    static constexpr std::string_view COLUMN_VALUELIMITBOOSTS = "ValueLimitBoosts";
    static constexpr std::string_view COLUMN_STACKLIMIT = "StackLimit";
    static constexpr std::string_view COLUMN_STACKLIMITBOOSTS = "StackLimitBoosts";
    // Optional in the sheets of player variables, item policies and trust values; the code checks
    // for the header before reading it.
    static constexpr std::string_view COLUMN_TAG = "Tag";
    static constexpr std::string_view COLUMN_AESTHETIC = "Aesthetic";
    static constexpr std::string_view COLUMN_DIFFERENCE = "Difference";
    static constexpr std::string_view COLUMN_MULTIPLIER = "Multiplier";
    static constexpr std::string_view COLUMN_EXPERIENCE = "Experience";
    static constexpr std::string_view COLUMN_EXPERIENCEBOOSTS = "ExperienceBoosts";
    static constexpr std::string_view COLUMN_VALUETYPE = "ValueType";
    static constexpr std::string_view COLUMN_VALUEMIN = "ValueMin";
    static constexpr std::string_view COLUMN_VALUEMAX = "ValueMax";
    static constexpr std::string_view COLUMN_VALUEMINBOOSTS = "ValueMinBoosts";
    static constexpr std::string_view COLUMN_VALUEMAXBOOSTS = "ValueMaxBoosts";
    static constexpr std::string_view COLUMN_CONDITION = "Condition";
    // Decides which bucket of a pricing policy a row joins, while "Condition" is stored on the
    // single policy inside that bucket.
    static constexpr std::string_view COLUMN_CONDITIONBUCKET = "ConditionBucket";
    static constexpr std::string_view COLUMN_MISTRUSTVALUE = "MistrustValue";

    /// One package per row named by its first cell; every other header is a key of its contents.
    static std::vector<std::shared_ptr<DisplayPackageData>> GetDisplayPackages(const TSVData& sheet);

    std::vector<std::string> RelevantImportedData() const override;
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return std::string(GLOBAL_VARIABLES_OUTPUT_PROTO); }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return std::string(GLOBAL_VARIABLES_OUTPUT); }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    // Holds the first value given for each name; Populate copies the entries into the global
    // record.
    tsl::ordered_map<std::string, std::string> GlobalVariables;
    tsl::ordered_map<std::string, std::shared_ptr<PlayerVariable>> PlayerVariables;
    // Bare lists by name, given their named definitions at export.
    tsl::ordered_map<std::string, DataList<BoostableObtainable>> obtainables;
    // The same objects are also listed inside the global record.
    std::vector<std::shared_ptr<DifficultyData>> difficulties;
    std::vector<std::shared_ptr<DisplayPackageData>> displayPackageDatas;
    tsl::ordered_map<std::string, std::shared_ptr<PricingPolicyDefinition>> pricingPolicyByName;
    // Made with the importer so that the Populate steps can write to it without a null check. It
    // must not be reset to null, since the export dereferences or lists it as it stands.
    std::shared_ptr<GlobalData> global = std::make_shared<GlobalData>();

private:
    void PopulateGlobalVariables(DataBag& bag);
    void PopulatePlayerVariables(DataBag& bag);
    // Reads the reward level policies, despite the general name.
    void PopulateTypeValues(DataBag& bag);
    void PopulateObtainables(DataBag& bag);
    void PopulateInventoryItemPolicies(DataBag& bag);
    void PopulateDifficulties(DataBag& bag);
    void PopulateOrderedNames(DataBag& bag);
    void PopulatePricingPolicies(DataBag& bag);
    // Fills the three mistrust maps of the global record.
    void PopulateTrust(DataBag& bag);
};

} // namespace Core::Data
