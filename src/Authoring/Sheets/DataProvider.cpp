/*
 * Builds one JSON text by writing the records between brackets in list order.
 */
#include "Authoring/Sheets/DataProvider.h"

#include "CoreLib/Fields/JsonWalker.h"

namespace Core::Data
{

std::string RecordsToJson(const std::vector<std::shared_ptr<NamedResource>>& records)
{
    Core::Fields::JsonWriteOptions options;
    options.maskSecrets = true;
    std::string json = "[";
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        // An empty list skips the loop and still gives a valid empty array.
        json += i == 0 ? "\n" : ",\n";
        json += Core::Fields::WriteJson(*records[i], options);
    }
    json += "\n]\n";
    return json;
}

} // namespace Core::Data
