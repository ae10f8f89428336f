/*
 * Reads one language's texts from several sheets while the object is being constructed, so
 * Populate has nothing left to do. Each row with an id gets its line breaks and, given a colour
 * table, its colour codes converted before it is stored. Duplicate ids are gathered over all
 * sheets and thrown together at the end. The language's symbol selects the column and also forms
 * both output file names.
 */
#include "Authoring/Importers/TextJSONData.h"

#include <set>

#include <fmt/format.h>

#include "Authoring/Sheets/ImportError.h"
#include "Authoring/Sheets/TSVData.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/ColorCodes.h"
#include "CoreLib/Text/Format.h"

namespace Core::Data
{
namespace
{
// Turns a backslash followed by n into one newline; a lone backslash, also at the very end, is
// kept. A doubled backslash is no escape: two backslashes and an n give one backslash and a
// newline.
std::string WithLineBreaks(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n')
        {
            out.push_back('\n');
            ++i;
        }
        else
        {
            out.push_back(text[i]);
        }
    }
    return out;
}
} // namespace

TextJSONData::TextJSONData(std::shared_ptr<LanguageData> language, const std::vector<const TSVData*>& sheets,
                           const ColorCodeTable* colors)
    : languageData(std::move(language))
{
    const std::string symbol = languageData->Symbol.str();
    std::set<std::string> seen;
    std::string duplicates;
    for (const TSVData* sheet : sheets)
    {
        if (!sheet->HasHeader(symbol))
        {
            throw ImportError(fmt::format("{}: expected a column headed {} for the texts of {}", sheet->FileName(),
                                          symbol, languageData->name.str()));
        }
        for (int y = 1; y < sheet->Height(); ++y)
        {
            try
            {
                const std::string id = sheet->GetCell("Text_ID", y);
                if (id.empty())
                {
                    continue;
                }
                std::string text = WithLineBreaks(sheet->GetCell(symbol, y));
                if (colors != nullptr)
                {
                    text = colors->ReplaceColorCodes(text);
                }
                // The set spans all sheets, so the same id in two sheets is a duplicate as well.
                // Reading goes on to name every duplicate in one exception; the repeated row is
                // still appended, but the constructor then throws and no object results.
                if (!seen.insert(id).second)
                {
                    Core::Debug::LogError(fmt::format("Duplicate Key found! [{}] please adjust.", id));
                    duplicates += duplicates.empty() ? id : ", " + id;
                }
                textData.push_back(std::make_shared<TextData>(id, std::move(text)));
            }
            catch (const std::exception&)
            {
                // Adds the sheet and the row's first cell to the log, then rethrows the same
                // exception unchanged.
                Core::Debug::LogError("There was an error while reading " + sheet->FileName() + " for " +
                                      sheet->GetCell(0, y));
                throw;
            }
        }
    }
    if (!duplicates.empty())
    {
        throw ImportError("Duplicate Key Are Not Allowed! [" + duplicates + "]");
    }
}

std::string TextJSONData::ProtobufFileName() const
{
    return Core::Format(TEXT_OUTPUT_BASE, languageData->Symbol.str());
}

std::string TextJSONData::JsonFileName() const
{
    return fmt::format("Text_{}.json", languageData->Symbol.str());
}

std::vector<std::shared_ptr<NamedResource>> TextJSONData::GetProtobufSerializableObject() const
{
    std::vector<std::shared_ptr<NamedResource>> records(textData.begin(), textData.end());
    records.push_back(languageData);
    return records;
}

} // namespace Core::Data
