/*
 * Stands in for the analytics services and appends each call to a list for its kind, so a test can
 * compare contents and order afterwards. Nothing is sent anywhere, and the readiness of the app
 * events is a flag the test sets.
 */
#pragma once
// Analytics services that keep every call, so tests read what each outside service was told.

#include <string>
#include <vector>

#include "Platform/Analytics/IAnalyticsServices.h"

namespace Testing
{

class RecordingAnalytics final : public Platform::IAnalyticsServices, public Core::Object
{
public:
    struct Event
    {
        std::string name;
        Core::ValueMap payload;
    };

    void LogCustomEvent(std::string_view name, const Core::ValueMap* payload) override
    {
        // A null payload is kept as an empty map, so a test cannot tell the two apart here.
        engine.push_back({std::string(name), payload != nullptr ? *payload : Core::ValueMap{}});
    }
    void SetUserProperty(std::string_view name, std::string_view value) override
    {
        userProperties.emplace_back(name, value);
    }
    void LogEvent(std::string_view name, const std::vector<Platform::AnalyticsParameter>& parameters) override
    {
        cloud.emplace_back(std::string(name), parameters);
    }
    bool IsAppEventsInitialized() const override { return appEventsReady; }
    void InitializeAppEvents() override { ++initializations; }
    void ActivateApp() override { ++activations; }
    void UpdateUserProperties(const Platform::UserProperties& properties) override
    {
        appProperties.push_back(properties);
    }
    // The payload is not kept; a test reads it from the engine or cloud list instead.
    void LogAppEvent(std::string_view name, std::optional<float> value, const Core::ValueMap*) override
    {
        appEvents.emplace_back(std::string(name), value);
    }

    // Ready by default, so a start goes through; a test sets it to false to hold the start back.
    bool appEventsReady = true;
    int initializations = 0;
    int activations = 0;
    std::vector<Event> engine;
    std::vector<std::pair<std::string, std::string>> userProperties;
    // Entries stand in order of arrival, so an event sent to all three services has the same index
    // here, in engine and in appEvents.
    std::vector<std::pair<std::string, std::vector<Platform::AnalyticsParameter>>> cloud;
    std::vector<Platform::UserProperties> appProperties;
    std::vector<std::pair<std::string, std::optional<float>>> appEvents;
};

} // namespace Testing
