/*
 * Declares an importer that loads two sheets into two ordered maps and serves both of its outputs
 * from one record list. ToJson calls GetProtobufSerializableObject, so both outputs carry the same
 * records in the same order, and neither has an offer to write until Populate has run.
 */
#pragma once
/// Real-money offers from "RealMoney.tsv" and the offers pushed once enough
/// points are earned, from "RealMoney_PushSpecial.tsv".
#include <string>

#include <tsl/ordered_map.h>

#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Economy/RealMoneyDefinition.h"
#include "TypeModel/Economy/RealMoneyPushDefinition.h"

namespace Core::Data
{

class RealMoneyJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view OFFER_SOURCE = "RealMoney.tsv";
    static constexpr std::string_view PUSH_SOURCE = "RealMoney_PushSpecial.tsv";

    std::vector<std::string> RelevantImportedData() const override
    {
        return {std::string(OFFER_SOURCE), std::string(PUSH_SOURCE)};
    }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "RealMoney.bytes"; }
    /// The offers, then the pushed offers.
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "RealMoney.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    // Keyed by the Name cell; the map iterates in insertion order, so the records follow the rows
    // of the sheet.
    tsl::ordered_map<std::string, std::shared_ptr<RealMoneyDefinition>> realMonies;
    tsl::ordered_map<std::string, std::shared_ptr<RealMoneyPushDefinition>> realMoneyPushes;
};

} // namespace Core::Data
