/*
 * Provides the language table to two outputs, protobuf and JSON, from one list of records.
 * Populate must run first, since both outputs are built from what it leaves in languageData.
 */
#pragma once
/// The language table: one entry per row of the language sheet, in sheet order.
#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Localisation/LanguageData.h"

namespace Core::Data
{

class LanguagesJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view LANGUAGE_SOURCE = "Language.tsv";
    static constexpr std::string_view LANGUAGE_OUTPUT = "LanguageData.bytes";

    std::vector<std::string> RelevantImportedData() const override { return {std::string(LANGUAGE_SOURCE)}; }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return std::string(LANGUAGE_OUTPUT); }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "LanguageData.json"; }
    // Going through the protobuf record list keeps the records and their order the same in both
    // outputs.
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    const std::vector<std::shared_ptr<LanguageData>>& GetData() const { return languageData; }

    // Populate appends without clearing, so a second call would add the rows again.
    std::vector<std::shared_ptr<LanguageData>> languageData;
};

} // namespace Core::Data
