#pragma once
/// Choice boxes from "ChoiceBoxes.tsv": the tree a box draws its options
/// from, and how many of them the player may pick.
#include <string>

#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Economy/ChoiceBoxDefinition.h"

namespace Core::Data
{

class ChoiceBoxJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view CHOICE_BOX_SOURCE = "ChoiceBoxes.tsv";

    std::vector<std::string> RelevantImportedData() const override { return {std::string(CHOICE_BOX_SOURCE)}; }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "ChoiceBoxes.bytes"; }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override
    {
        return {choiceBoxes.begin(), choiceBoxes.end()};
    }
    std::string JsonFileName() const override { return "ChoiceBoxes.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    std::vector<std::shared_ptr<ChoiceBoxDefinition>> choiceBoxes;
};

} // namespace Core::Data
