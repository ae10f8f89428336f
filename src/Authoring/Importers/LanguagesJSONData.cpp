/*
 * Reads the language sheet into LanguageData records, one for each row with a name, and stops at a
 * symbol that is empty or already taken. The records stay in languageData, from which the
 * serializable list is built.
 */
#include "Authoring/Importers/LanguagesJSONData.h"

#include <set>

#include "Authoring/Sheets/DataBag.h"

namespace Core::Data
{

void LanguagesJSONData::Populate(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(LANGUAGE_SOURCE);
    std::set<std::string> symbols;
    // Row 0 holds the headers, so the data starts at 1.
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Supported_Language", y);
        if (name.empty())
        {
            continue;
        }
        const std::string symbol = sheet.GetCell("Symbol", y);
        // The symbol names the language's text file: two entries of one symbol would write one file twice.
        sheet.StopIf(symbol.empty() || !symbols.insert(symbol).second,
                     "expected a symbol of its own for each language " +
                         sheet.GetLocString(sheet.HeaderToXValue("Symbol"), y));
        languageData.push_back(std::make_shared<LanguageData>(
            name, sheet.GetCell("Language_Name", y), symbol, Core::RecordText(std::string()),
            sheet.GetCellAsInt("Server_ID", y), sheet.GetCell("Translate_Key", y), sheet.GetCellAsInt("Engine_ID", y)));
    }
}

std::vector<std::shared_ptr<NamedResource>> LanguagesJSONData::GetProtobufSerializableObject() const
{
    // The iterator range converts each pointer to one of the base type; the records are shared,
    // not copied.
    return {languageData.begin(), languageData.end()};
}

} // namespace Core::Data
