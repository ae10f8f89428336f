/*
 * Gathers condition rows into one ConditionData per name and combines each with its optional row
 * in the success sheet. Populate makes three passes: it groups the rows, builds the conditions
 * while noting which success rows were used, then rejects success rows that match no condition.
 * ConditionCodeRequired is separate and works straight from a sheet, not from what Populate built.
 */
#include "Authoring/Importers/ConditionJSONData.h"

#include <fmt/format.h>

#include "Authoring/Sheets/DataBag.h"
#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Log/Debug.h"

namespace Core::Data
{

void ConditionJSONData::Populate(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(CONDITIONS_SOURCE);
    tsl::ordered_map<std::string, std::vector<DefinitionPtr<Condition>>> groups;
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        // The group is created before the type is looked at, so a name whose rows are all "None"
        // still becomes a condition, with an empty list, and can be referred to.
        auto& group = groups[name];
        const std::string type = sheet.GetCell("Type", y);
        if (type == "None")
        {
            continue;
        }
        group.push_back(std::make_shared<Condition>(
            type, sheet.GetCell("SubType", y), sheet.GetCell("ValueOperation", y), sheet.GetCellAsInt("Value", y)));
        codeRequired["ConditionType"].insert(type);
    }

    const TSVData& success = bag.GetTSVData(SUCCESS_SOURCE);
    std::set<std::string> used;
    for (auto& [name, conditions] : groups)
    {
        // Stays false when the name has no success row. With several rows for one name, the first
        // decides.
        bool succeedOnAny = false;
        if (success.CellExistsUnderHeader("Name", name))
        {
            succeedOnAny = success.GetCellAsBool("SucceedOnAny", success.GetAllRowsOf("Name", name).front());
            used.insert(name);
        }
        conditionsByRef.emplace(name, std::make_shared<ConditionData>(name, conditions, succeedOnAny));
    }
    // The throw waits until the loop has ended, so that each unused name is logged in the same
    // run.
    bool anyUnused = false;
    for (int y = 1; y < success.Height(); ++y)
    {
        const std::string name = success.GetCell("Name", y);
        if (!name.empty() && used.find(name) == used.end())
        {
            Core::Debug::LogError(fmt::format("Conditions_SuccessData is defined but not used: [{}]", name));
            anyUnused = true;
        }
    }
    if (anyUnused)
    {
        throw ImportError("Condition JSON Data had bad data, please see above error logs and correct");
    }
}

void ConditionJSONData::ConditionCodeRequired(const TSVData& conditions, std::string_view conditionRef,
                                              std::map<std::string, std::set<std::string>>& conditionCode)
{
    // An empty or unknown reference adds nothing and is not an error here.
    if (conditionRef.empty() || !conditions.CellExistsUnderHeader("Name", conditionRef))
    {
        return;
    }
    for (const int y : conditions.GetAllRowsOf("Name", conditionRef))
    {
        // Indexing creates the entry for the type even when the subtype is blank, so a type
        // without subtypes is still recorded, with an empty set. Results add to what the caller's
        // map already holds.
        auto& subTypes = conditionCode[conditions.GetCell("Type", y)];
        if (std::string subType = conditions.GetCell("SubType", y); !subType.empty())
        {
            subTypes.insert(std::move(subType));
        }
    }
}

std::vector<std::shared_ptr<NamedResource>> ConditionJSONData::GetProtobufSerializableObject() const
{
    std::vector<std::shared_ptr<NamedResource>> records;
    AppendRecords(records, conditionsByRef);
    return records;
}

} // namespace Core::Data
