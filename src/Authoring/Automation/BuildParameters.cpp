/*
 * Fills a map of parameter names to optional text from an unattended build's arguments or from a
 * local JSON file, and converts a text to a number or flag only when a caller asks for that type.
 * Load picks the source, and both readers insert through Add, which refuses a name that is already
 * there. The typed lookups go through Find, which keeps an absent name apart from a switch that
 * has no value. IsSecret judges by the name alone, and both the error messages and ToJson rely on
 * it to decide what to mask.
 */
#include "Authoring/Automation/BuildParameters.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Fields/JsonWalker.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/StringExtensions.h"

namespace Core::Data::Automation
{

// Matches "pass" anywhere in the name and in any case, so "keystorePass" and "-KEYPASSWORD" both
// count. A secret whose name lacks those letters would be shown in full.
bool BuildParameters::IsSecret(std::string_view name)
{
    const std::string lower = Core::StringExtensions::ToLower(name);
    return lower.find("pass") != std::string::npos;
}

// The error names the parameter but not its value, so a repeated password does not reach the
// message.
void BuildParameters::Add(std::string name, std::optional<std::string> value)
{
    if (commandLineParameters.find(name) != commandLineParameters.end())
    {
        throw ImportError(fmt::format("build parameter {} is given twice; expected each name once", name));
    }
    commandLineParameters.emplace(std::move(name), std::move(value));
}

BuildParameters BuildParameters::FromCommandLine(std::span<const std::string> arguments)
{
    BuildParameters parameters;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        // A stray argument that follows no name is skipped without an error. Names keep their
        // leading dash as part of the key.
        if (arguments[i].empty() || arguments[i].front() != '-')
        {
            continue;
        }
        std::optional<std::string> value;
        // An empty argument counts as a value, but one starting with "-" is taken as the next
        // name: "-offset -5" gives two switches. A custom assignment, "offset=-5", can carry such
        // a value.
        if (i + 1 < arguments.size() && (arguments[i + 1].empty() || arguments[i + 1].front() != '-'))
        {
            value = arguments[++i];
        }
        // Taking a value has already moved i on to it, so the name is then one place back.
        parameters.Add(arguments[i - (value.has_value() ? 1 : 0)], std::move(value));
    }
    const auto custom = parameters.commandLineParameters.find(std::string(CUSTOM_PARAMETERS_KEY));
    if (custom != parameters.commandLineParameters.end() && custom->second.has_value())
    {
        // A copy, because Add inserts into the same map while this text is still being split.
        const std::string assignments = *custom->second;
        std::size_t start = 0;
        // With "a=1|b=2" the passes start at 0 and 4, and the next start, 8, is past the size of
        // 7. Using <= also gives the empty piece after a final "|" a pass, so "a=1|" is refused
        // for lacking "=".
        while (start <= assignments.size())
        {
            const std::size_t end = std::min(assignments.find('|', start), assignments.size());
            const std::string assignment = assignments.substr(start, end - start);
            // Only the first "=" separates, so "a=b=c" gives a the value "b=c".
            const std::size_t equals = assignment.find('=');
            if (equals == std::string::npos)
            {
                throw ImportError(fmt::format("{}: expected name=value, got [{}]", CUSTOM_PARAMETERS_KEY,
                                              IsSecret(assignment) ? "***" : assignment));
            }
            parameters.Add(assignment.substr(0, equals), assignment.substr(equals + 1));
            start = end + 1;
        }
    }
    return parameters;
}

BuildParameters BuildParameters::FromLocalFile(const std::filesystem::path& path)
{
    std::ifstream stream(path);
    if (!stream)
    {
        throw ImportError(fmt::format("{}: the build parameters file could not be read", path.generic_string()));
    }
    // Parsing with exceptions off turns malformed JSON into a discarded value, which is not an
    // object either, so both faults end in the error below.
    const nlohmann::json json = nlohmann::json::parse(stream, nullptr, false);
    if (!json.is_object())
    {
        throw ImportError(fmt::format("{}: expected a JSON object of name and text", path.generic_string()));
    }
    BuildParameters parameters;
    for (const auto& [name, value] : json.items())
    {
        if (!value.is_string())
        {
            throw ImportError(fmt::format("{}: expected the value of {} to be text", path.generic_string(), name));
        }
        parameters.Add(name, value.get<std::string>());
    }
    return parameters;
}

// The arguments are ignored unless the build is unattended; the two sources are not merged. The
// folder should come without a trailing separator, since parent_path of "a/b/" is "a/b" and not
// "a".
BuildParameters BuildParameters::Load(bool unattended, std::span<const std::string> arguments,
                                      const std::filesystem::path& applicationDataFolder)
{
    if (unattended)
    {
        return FromCommandLine(arguments);
    }
    const std::filesystem::path path = applicationDataFolder.parent_path() / LOCAL_PARAMETERS_FILE;
    BuildParameters parameters = FromLocalFile(path);
    Core::Debug::Log("Using build parameters from " + path.generic_string());
    return parameters;
}

// Null means the name is absent; a pointer to an empty optional means a switch. The pointer leads
// into the map, so use it before anything is added.
const std::optional<std::string>* BuildParameters::Find(std::string_view key) const
{
    const auto found = commandLineParameters.find(std::string(key));
    return found != commandLineParameters.end() ? &found->second : nullptr;
}

// A switch yields empty text and true, an absent name empty text and false, so only the return
// value tells them apart.
bool BuildParameters::TryGetValue(std::string_view key, std::string& result) const
{
    const auto* value = Find(key);
    result = value != nullptr ? value->value_or(std::string()) : std::string();
    return value != nullptr;
}

namespace
{
// Throws rather than falling back to zero, so a mistyped number cannot pass for an absent one. The
// key is needed only for the message and its masking.
template <typename T>
T Convert(std::string_view key, const std::string& text)
{
    const std::optional<T> number = Core::StringExtensions::ParseNumberText<T>(text);
    if (!number)
    {
        throw ImportError(fmt::format("build parameter {}: expected a number, got [{}]", key,
                                      BuildParameters::IsSecret(key) ? "***" : text));
    }
    return *number;
}
} // namespace

bool BuildParameters::TryGetValue(std::string_view key, long long& result) const
{
    const auto* value = Find(key);
    // A switch reaches Convert as empty text. When Convert throws, result keeps its former value.
    result = value != nullptr ? Convert<long long>(key, value->value_or("")) : 0;
    return value != nullptr;
}

bool BuildParameters::TryGetValue(std::string_view key, int& result) const
{
    const auto* value = Find(key);
    result = value != nullptr ? Convert<int>(key, value->value_or("")) : 0;
    return value != nullptr;
}

bool BuildParameters::TryGetValue(std::string_view key, double& result) const
{
    const auto* value = Find(key);
    result = value != nullptr ? Convert<double>(key, value->value_or("")) : 0.0;
    return value != nullptr;
}

bool BuildParameters::TryGetValue(std::string_view key, bool& result) const
{
    const auto* value = Find(key);
    result = false;
    if (value == nullptr)
    {
        return false;
    }
    std::string text = Core::StringExtensions::ToLower(value->value_or(""));
    // Trims blanks at both ends, so " True\r\n" is read as "true". Text of blanks only has no
    // first position, and substr would throw on npos.
    const auto first = text.find_first_not_of(" \t\r\n");
    text =
        first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    if (text != "true" && text != "false")
    {
        throw ImportError(fmt::format("build parameter {}: expected true or false, got [{}]", key,
                                      IsSecret(key) ? "***" : *value->operator->()));
    }
    result = text == "true";
    return true;
}

namespace
{
/// The custom assignments with the value of each secret one masked.
std::string MaskedAssignments(const std::string& assignments)
{
    std::string shown;
    std::size_t start = 0;
    // Splits as FromCommandLine does; a change to the separators must be made in both places, or a
    // secret could end up in the wrong piece.
    while (start <= assignments.size())
    {
        const std::size_t end = std::min(assignments.find('|', start), assignments.size());
        const std::string assignment = assignments.substr(start, end - start);
        const std::size_t equals = assignment.find('=');
        shown += start == 0 ? "" : "|";
        // Only the name is tested, so "note=pass" stays readable. A piece without "=" is tested
        // and masked whole; it can occur here because FromLocalFile stores this text without
        // splitting it.
        if (BuildParameters::IsSecret(equals == std::string::npos ? assignment : assignment.substr(0, equals)))
        {
            shown += equals == std::string::npos
                         ? std::string(Core::Fields::SECRET_MASK)
                         : assignment.substr(0, equals + 1) + std::string(Core::Fields::SECRET_MASK);
        }
        else
        {
            shown += assignment;
        }
        start = end + 1;
    }
    return shown;
}
} // namespace

std::string BuildParameters::ToJson() const
{
    // The ordered type keeps the parameters in the order they were added; the plain json type
    // would sort them by name.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [name, value] : commandLineParameters)
    {
        // Tested before secrecy, so a switch shows as null even when its name counts as secret.
        if (!value.has_value())
        {
            json[name] = nullptr;
        }
        else if (IsSecret(name))
        {
            json[name] = std::string(Core::Fields::SECRET_MASK);
        }
        else
        {
            // The custom text is kept under its own key besides the entries split from it, so its
            // secrets have to be masked here a second time.
            json[name] = name == CUSTOM_PARAMETERS_KEY ? MaskedAssignments(*value) : *value;
        }
    }
    return json.dump(2);
}

} // namespace Core::Data::Automation
