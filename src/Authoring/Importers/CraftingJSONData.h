#pragma once
/// Crafting recipes from "Crafting.tsv": each row one possible result of the
/// recipe it names, in row order.
#include <string>

#include <tsl/ordered_map.h>

#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Economy/RecipeDefinition.h"

namespace Core::Data
{

class CraftingJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view CRAFTING_SOURCE = "Crafting.tsv";

    std::vector<std::string> RelevantImportedData() const override { return {std::string(CRAFTING_SOURCE)}; }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "Crafting.bytes"; }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "Crafting.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    tsl::ordered_map<std::string, std::shared_ptr<RecipeDefinition>> recipies;
};

} // namespace Core::Data
