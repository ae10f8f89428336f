#include "CoreLib/Collections/ObjectExtensions.h"

#include <nlohmann/json.hpp>

#include "CoreLib/Fields/JsonWalker.h"

namespace Core::ObjectExtensions
{

void CopyLikeNamedFields(Record& target, const Record& source)
{
    // The JSON form is the one walker that reads and writes every storage kind by name, so the copy goes
    // through it, keeping only the members the target declares.
    nlohmann::ordered_json members = nlohmann::ordered_json::parse(Fields::WriteJson(source));
    nlohmann::ordered_json kept = nlohmann::ordered_json::object();
    for (auto& [name, value] : members.items())
    {
        if (target.Type().FindField(std::string_view(name)) != nullptr)
        {
            kept[name] = std::move(value);
        }
    }
    Fields::ReadJson(target, kept.dump());
}

} // namespace Core::ObjectExtensions
