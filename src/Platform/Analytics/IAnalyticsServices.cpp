/*
 * Writes analytics and attribution calls as compact JSON, one line per logged call. Payload values
 * take a detour: ValueToJsonText renders each as text with secrets masked, and PayloadJson parses
 * that text back, so it nests as real JSON and not as a quoted string. The analytics channels
 * share one file and are told apart by their "service" field, while attribution lines go to a file
 * of their own without that field.
 */
#include "Platform/Analytics/IAnalyticsServices.h"

#include <nlohmann/json.hpp>

#include "CoreLib/Fields/JsonWalker.h"

namespace Platform
{

namespace
{

// A null payload and an empty one both give {}, so readers find an object under "payload" either
// way.
nlohmann::json PayloadJson(const Core::ValueMap* payload)
{
    nlohmann::json out = nlohmann::json::object();
    if (payload != nullptr)
    {
        for (const auto& [key, value] : *payload)
        {
            // The last argument turns off exceptions: text that does not parse would give a
            // discarded value instead of a throw.
            out[key] = nlohmann::json::parse(ValueToJsonText(value), nullptr, false);
        }
    }
    return out;
}

} // namespace

std::string ValueToJsonText(const Core::Value& value)
{
    try
    {
        return Core::Fields::WriteJson(value, {.maskSecrets = true, .nameObjectsWithoutTable = true});
    }
    catch (const std::exception&)
    {
        // The type name is dumped as a quoted JSON string, so PayloadJson can still parse the
        // result when a value cannot be written.
        return nlohmann::json(value.TypeName()).dump();
    }
}

LocalAnalyticsServices::LocalAnalyticsServices(const std::filesystem::path& dataFolder, std::uintmax_t capBytes)
    : m_file(dataFolder / "analytics.jsonl", capBytes)
{
}

void LocalAnalyticsServices::LogCustomEvent(std::string_view name, const Core::ValueMap* payload)
{
    m_file.Append(nlohmann::json{{"service", "engine"}, {"event", name}, {"payload", PayloadJson(payload)}}.dump());
}

void LocalAnalyticsServices::SetUserProperty(std::string_view name, std::string_view value)
{
    m_file.Append(nlohmann::json{{"service", "cloud"}, {"userProperty", name}, {"value", value}}.dump());
}

void LocalAnalyticsServices::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters)
{
    nlohmann::json params = nlohmann::json::object();
    for (const AnalyticsParameter& parameter : parameters)
    {
        // Assigning the alternative the variant holds keeps its JSON type: the integer 5 is
        // written as 5, the real 5.0 as 5.0 and the text as "5". If a name repeats, the last value
        // stays.
        std::visit([&](const auto& value) { params[parameter.name] = value; }, parameter.value);
    }
    m_file.Append(nlohmann::json{{"service", "cloud"}, {"event", name}, {"parameters", params}}.dump());
}

void LocalAnalyticsServices::ActivateApp()
{
    m_file.Append(nlohmann::json{{"service", "appEvents"}, {"activated", true}}.dump());
}

void LocalAnalyticsServices::UpdateUserProperties(const UserProperties& properties)
{
    nlohmann::json props = nlohmann::json::object();
    for (const auto& [key, value] : properties)
    {
        props[key] = value;
    }
    m_file.Append(nlohmann::json{{"service", "appEvents"}, {"userProperties", props}}.dump());
}

void LocalAnalyticsServices::LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                                         const Core::ValueMap* payload)
{
    nlohmann::json line{{"service", "appEvents"}, {"event", name}, {"payload", PayloadJson(payload)}};
    // An absent sum leaves the field out, while a sum of 0 is still written, so the two can be
    // told apart.
    if (valueToSum.has_value())
    {
        line["valueToSum"] = *valueToSum;
    }
    m_file.Append(line.dump());
}

LocalAttribution::LocalAttribution(const std::filesystem::path& dataFolder, std::uintmax_t capBytes)
    : m_file(dataFolder / "attribution.jsonl", capBytes)
{
}

void LocalAttribution::Initialize(std::string_view appId, std::string_view, Callbacks)
{
    // The developer key is a credential of the outside service; it stays out of the file.
    m_file.Append(nlohmann::json{{"initialize", appId}}.dump());
}

void LocalAttribution::LoadConversionData(std::string_view origin)
{
    m_file.Append(nlohmann::json{{"loadConversionData", origin}}.dump());
}

void LocalAttribution::SetCustomerUserId(std::string_view userId)
{
    m_file.Append(nlohmann::json{{"customerUserId", userId}}.dump());
}

} // namespace Platform
