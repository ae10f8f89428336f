#pragma once
/// Stores from "Stores.tsv" and their stock: the fixed items of
/// "Stores_StaticInventory.tsv", the drawn buckets of
/// "Stores_RandomizedInventory.tsv", the drawn items of
/// "Stores_DynamicInventory.tsv" and the store levels of
/// "Stores_Progression.tsv".
///
/// Bad references in the stock are all reported before the import stops.
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Economy/DynamicInventoryDefinition.h"
#include "TypeModel/Economy/StoreDefinition.h"

namespace Core::Data
{

class StoreGenericJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view STORE_SOURCE = "Stores.tsv";
    static constexpr std::string_view STATIC_SOURCE = "Stores_StaticInventory.tsv";
    static constexpr std::string_view RANDOM_SOURCE = "Stores_RandomizedInventory.tsv";
    static constexpr std::string_view DYNAMIC_SOURCE = "Stores_DynamicInventory.tsv";
    static constexpr std::string_view PROGRESSION_SOURCE = "Stores_Progression.tsv";
    static constexpr std::string_view CALENDAR_SOURCE = "Calendars.tsv";

    std::vector<std::string> RelevantImportedData() const override
    {
        return {std::string(STORE_SOURCE), std::string(STATIC_SOURCE), std::string(RANDOM_SOURCE),
                std::string(DYNAMIC_SOURCE)};
    }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "StoreGeneric.bytes"; }
    /// The stores, then the drawn items.
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "StoreGeneric.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    std::vector<std::shared_ptr<DynamicInventoryDefinition>> dynamicInventories;
    std::vector<std::shared_ptr<StoreDefinition>> stores;

private:
    void GenerateDynamicInventory(DataBag& bag);
    void GenerateStaticInventory(DataBag& bag);
    void GenerateRandomInventory(DataBag& bag);
    void GenerateLevels(DataBag& bag);
    void GenerateStores(DataBag& bag);

    bool m_anyErrors = false;
    tsl::ordered_map<std::string, std::vector<StoreStaticInventory>> m_static;
    tsl::ordered_map<std::string, std::vector<StoreRandomInventory>> m_random;
    tsl::ordered_map<std::string, NumberedDictionary<StoreLevel>> m_levels;
};

} // namespace Core::Data
