#pragma once
/// Condition sets: the rows of one name in "Conditions.tsv" are its conditions,
/// and "Conditions_SuccessData.tsv" says whether any one of them is enough.
#include <map>
#include <set>
#include <string>

#include <tsl/ordered_map.h>

#include "Authoring/Sheets/DataProvider.h"
#include "Authoring/Sheets/TSVData.h"
#include "TypeModel/Definitions/ConditionData.h"

namespace Core::Data
{

class ConditionJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view CONDITIONS_SOURCE = "Conditions.tsv";
    static constexpr std::string_view SUCCESS_SOURCE = "Conditions_SuccessData.tsv";

    ConditionJSONData() = default;
    /// Populates from `bag` at once.
    explicit ConditionJSONData(DataBag& bag) { Populate(bag); }

    std::vector<std::string> RelevantImportedData() const override
    {
        return {std::string(CONDITIONS_SOURCE), std::string(SUCCESS_SOURCE)};
    }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "Conditions.bytes"; }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "Conditions.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    /// For tools that list what code a condition needs: adds the sub types of every row of `conditionRef` in the
    /// condition sheet to the set of its type.
    static void ConditionCodeRequired(const TSVData& conditions, std::string_view conditionRef,
                                      std::map<std::string, std::set<std::string>>& conditionCode);

    std::map<std::string, std::set<std::string>> codeRequired;
    tsl::ordered_map<std::string, std::shared_ptr<ConditionData>> conditionsByRef;
};

} // namespace Core::Data
