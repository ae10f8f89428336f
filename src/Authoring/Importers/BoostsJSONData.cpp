/*
 * Walks the boost group sheet once and logs each repeated pair before throwing, so one compile
 * shows all of them.
 */
#include "Authoring/Importers/BoostsJSONData.h"

#include <set>

#include <fmt/format.h>

#include "Authoring/Sheets/DataBag.h"
#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Log/Debug.h"

namespace Core::Data
{

void BoostsJSONData::ValidateBoostsData(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(BOOST_GROUP_SOURCE);
    std::set<std::string> seen;
    // The flag is static and keeps its value between calls, so it is reset for each check.
    duplicateFound = false;
    // Blank rows are compared too: two of them are a duplicate of the empty pair.
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell(COLUMN_NAME, y);
        const std::string boost = sheet.GetCell(COLUMN_BOOST, y);
        // The tab keeps the two cells apart: without it "ab" with "c" and "a" with "bc" would give
        // the same key. A pair listed three times is logged twice.
        if (!seen.insert(name + "\t" + boost).second)
        {
            Core::Debug::LogError(fmt::format("Duplicate Boost Data found, Reference: {}, Boost: {}", name, boost));
            duplicateFound = true;
        }
    }
    if (duplicateFound)
    {
        throw ImportError("Boosts Groups contain duplicate data!");
    }
}

} // namespace Core::Data
