/*
 * Groups the records by kind and name, then turns each group of two or more into one problem line.
 * Check runs Find and throws a single ImportError with the lines joined, so an author sees all
 * repeats at once. Neither changes the records, and the map holds pointers into the caller's
 * vector, which must stay unchanged while Find runs.
 */
#include "Authoring/Checks/DuplicateDefinitions.h"

#include <map>
#include <utility>

#include <fmt/format.h>

#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Fields/XmlReader.h"
#include "TypeModel/Localisation/LanguageData.h"
#include "TypeModel/Localisation/TextData.h"

namespace Core::Data::DuplicateDefinitions
{

std::vector<std::string> Find(const std::vector<AuthoredRecord>& records)
{
    std::map<std::pair<std::string_view, std::string>, std::vector<const AuthoredRecord*>> byKindAndName;
    std::vector<std::pair<std::string_view, std::string>> order;
    for (const AuthoredRecord& authored : records)
    {
        const NamedResource& record = *authored.record;
        if (dynamic_cast<const TextData*>(&record) != nullptr || dynamic_cast<const LanguageData*>(&record) != nullptr)
        {
            continue;
        }
        auto key = std::make_pair(record.Type().name, record.name.str());
        auto& seen = byKindAndName[key];
        // A size of one here means this record is the second of its key, so the key is queued
        // exactly once however many more follow. Names met as A, B, B, A, A give the order B, A,
        // with counts of 2 and 3.
        if (seen.size() == 1)
        {
            order.push_back(key);
        }
        seen.push_back(&authored);
    }
    std::vector<std::string> problems;
    for (const auto& key : order)
    {
        std::vector<std::string> sources;
        for (const AuthoredRecord* authored : byKindAndName[key])
        {
            sources.push_back(authored->source);
        }
        problems.push_back(fmt::format("{} \"{}\" is defined {} times, in {}; expected one definition of that name",
                                       Core::Fields::ShortTypeName(byKindAndName[key].front()->record->Type()),
                                       key.second, sources.size(), fmt::join(sources, " and ")));
    }
    return problems;
}

void Check(const std::vector<AuthoredRecord>& records)
{
    const std::vector<std::string> problems = Find(records);
    if (!problems.empty())
    {
        throw ImportError(fmt::format("{}", fmt::join(problems, "\n")));
    }
}

} // namespace Core::Data::DuplicateDefinitions
