#pragma once
/// The text table of one language: every row of the text sheets with an id,
/// the text taken from the column headed by the language's symbol, then the
/// language entry itself.
#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Localisation/TextData.h"

namespace Core
{
class ColorCodeTable;
}

namespace Core::Data
{
class TSVData;

class TextJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view LOCALIZATION_TEXT_SOURCE = "Text_Localization.tsv";
    /// The file of one language's texts: {0} is the language's symbol.
    static constexpr std::string_view TEXT_OUTPUT_BASE = "Text_{0}.bytes";

    TextJSONData() = default;
    /// Reads the texts at once; a duplicate id, or a sheet without the language's column, is an ImportError.
    /// With the game's colour table, the colour codes of the texts become the colours' digits.
    TextJSONData(std::shared_ptr<LanguageData> language, const std::vector<const TSVData*>& sheets,
                 const ColorCodeTable* colors = nullptr);

    std::vector<std::string> RelevantImportedData() const override { return {std::string(LOCALIZATION_TEXT_SOURCE)}; }
    void Populate(DataBag&) override {}
    std::string ProtobufFileName() const override;
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    // Each language's file is written by the compiler, which knows the languages.
    bool ShouldGenerateProtobuf() const override { return false; }
    std::string JsonFileName() const override;
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    std::shared_ptr<LanguageData> languageData;
    std::vector<std::shared_ptr<TextData>> textData;
};

} // namespace Core::Data
