#pragma once
/// The outside services' identities that the build tools write into a build:
/// the crash reports' key, the cloud services' configuration file and the
/// social network's application ids. The client never reads them at run time.
/// Secrets and per-installation ids are settings ("serviceKeys" of the
/// settings file), never values in the code.

#include <string>
#include <string_view>

namespace Platform
{
struct Settings;
}

namespace Quarrin::AppServices
{

namespace Crashlytics
{
/// The service key that holds the crash-report service's API key.
inline constexpr std::string_view API_KEY_SETTING = "crashReportsApiKey";
/// The API key: 40 lower-case hexadecimal digits, or empty when the settings hold none of that form.
std::string FabricApiKey(const Platform::Settings& settings);
} // namespace Crashlytics

namespace Firebase
{
inline constexpr std::string_view servicesFileName = "google-services.json";
inline constexpr std::string_view FirebaseGoogleServicesDev = "../AppServicesConfig/Dev/";
inline constexpr std::string_view FirebaseGoogleServicesProd = "../AppServicesConfig/Prod/";
inline constexpr std::string_view package_name = "net.quarrin.client";
inline constexpr std::string_view APP_ID_SETTING = "cloudProjectNumber";
/// The cloud project number; empty when the settings name none.
std::string app_id(const Platform::Settings& settings);
} // namespace Firebase

namespace Facebook
{
inline constexpr std::string_view DEVELOPMENT_APP_ID_SETTING = "socialDevelopmentAppId";
inline constexpr std::string_view PRODUCTION_APP_ID_SETTING = "socialProductionAppId";
std::string DevelopmentAppId(const Platform::Settings& settings);
std::string ProductionAppId(const Platform::Settings& settings);
} // namespace Facebook

} // namespace Quarrin::AppServices
