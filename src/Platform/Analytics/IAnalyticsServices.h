#pragma once
/// The outside services that hear analytics events, attribution and their user
/// properties, each as the narrowest interface the game needs: the engine's
/// event log, the cloud analytics, the app-event log, and the install
/// attribution. `LocalAnalyticsServices` and `LocalAttribution` are the local
/// stand-ins: they reach no service and write JSON lines into capped files in
/// the data folder.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"
#include "CoreLib/Values/Value.h"
#include "Platform/Analytics/JsonLinesFile.h"

namespace Platform
{

/// One parameter of a cloud analytics event: a text, a 64-bit whole number or a 64-bit real.
struct AnalyticsParameter
{
    std::string name;
    std::variant<std::string, std::int64_t, double> value;
};

using UserProperties = std::vector<std::pair<std::string, std::string>>;

class IAnalyticsServices
{
    QUARRIN_SYSTEM_NAME(IAnalyticsServices, "Platform.IAnalyticsServices")

public:
    virtual ~IAnalyticsServices() = default;

    /// The engine's analytics: a custom event with its payload (null for none).
    virtual void LogCustomEvent(std::string_view name, const Core::ValueMap* payload) = 0;

    /// The cloud analytics.
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) = 0;

    /// The app-event log: it must be initialised, and is told once per start that the application is active.
    virtual bool IsAppEventsInitialized() const = 0;
    virtual void InitializeAppEvents() = 0;
    virtual void ActivateApp() = 0;
    virtual void UpdateUserProperties(const UserProperties& properties) = 0;
    virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum, const Core::ValueMap* payload) = 0;
};

class IAttributionService
{
    QUARRIN_SYSTEM_NAME(IAttributionService, "Platform.IAttributionService")

public:
    struct Callbacks
    {
        std::function<void(std::string)> onConversionDataError;
        std::function<void(std::string)> onAppOpenAttributionFailure;
    };

    virtual ~IAttributionService() = default;
    virtual void Initialize(std::string_view appId, std::string_view developerKey, Callbacks callbacks) = 0;
    virtual void LoadConversionData(std::string_view origin) = 0;
    virtual void SetCustomerUserId(std::string_view userId) = 0;
};

/// Stand-in for every analytics service: one JSON line per call in "analytics.jsonl".
class LocalAnalyticsServices final : public IAnalyticsServices, public Core::Object
{
public:
    explicit LocalAnalyticsServices(const std::filesystem::path& dataFolder,
                                    std::uintmax_t capBytes = JsonLinesFile::DEFAULT_CAP_BYTES);

    void LogCustomEvent(std::string_view name, const Core::ValueMap* payload) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    bool IsAppEventsInitialized() const override { return true; }
    void InitializeAppEvents() override {}
    void ActivateApp() override;
    void UpdateUserProperties(const UserProperties& properties) override;
    void LogAppEvent(std::string_view name, std::optional<float> valueToSum, const Core::ValueMap* payload) override;

    const JsonLinesFile& File() const { return m_file; }

private:
    JsonLinesFile m_file;
};

/// Stand-in for the attribution service: its calls as JSON lines in "attribution.jsonl"; it never reports back.
class LocalAttribution final : public IAttributionService, public Core::Object
{
public:
    explicit LocalAttribution(const std::filesystem::path& dataFolder,
                              std::uintmax_t capBytes = JsonLinesFile::DEFAULT_CAP_BYTES);

    void Initialize(std::string_view appId, std::string_view developerKey, Callbacks callbacks) override;
    void LoadConversionData(std::string_view origin) override;
    void SetCustomerUserId(std::string_view userId) override;

private:
    JsonLinesFile m_file;
};

/// A value as JSON for the stand-ins' lines; objects without a table show their type name.
std::string ValueToJsonText(const Core::Value& value);

} // namespace Platform
