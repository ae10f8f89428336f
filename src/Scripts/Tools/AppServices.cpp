/*
 * Looks up service identities in the settings' serviceKeys, giving an empty string for a name that
 * is absent.
 */
#include "Scripts/Tools/AppServices.h"

#include <algorithm>

#include "Platform/Settings/Settings.h"

namespace Quarrin::AppServices
{

namespace
{
std::string Setting(const Platform::Settings& settings, std::string_view name)
{
    const auto found = settings.serviceKeys.find(name);
    return found != settings.serviceKeys.end() ? found->second : std::string();
}
} // namespace

std::string Crashlytics::FabricApiKey(const Platform::Settings& settings)
{
    std::string key = Setting(settings, API_KEY_SETTING);
    // All or nothing: a key of 39 digits, or one with a capital A, comes back empty rather than
    // trimmed or converted.
    const bool wellFormed =
        key.size() == 40 &&
        std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    return wellFormed ? key : std::string();
}

// Returned as it stands in the settings, with no check of its form, as are the two ids below.
std::string Firebase::app_id(const Platform::Settings& settings)
{
    return Setting(settings, APP_ID_SETTING);
}

std::string Facebook::DevelopmentAppId(const Platform::Settings& settings)
{
    return Setting(settings, DEVELOPMENT_APP_ID_SETTING);
}

std::string Facebook::ProductionAppId(const Platform::Settings& settings)
{
    return Setting(settings, PRODUCTION_APP_ID_SETTING);
}

} // namespace Quarrin::AppServices
