#pragma once
/// A process-wide recorder of named loading steps: how far each got, its last
/// message, when it started and finished, and timestamped notes. The steps can
/// be written to a JSON file in the "LoadingData" folder of the data folder,
/// which the developer log upload sends along, and read back from JSON.
///
/// The recorder is meant for the main thread; an export works on a copy taken
/// when it is asked for, so later reports do not change it.

#include <filesystem>
#include <map>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Time/DateTime.h"

namespace Core
{
class IClock;
}

namespace Scripts
{

class LoadingVisualizer
{
public:
    /// A note's value: text, a number or a flag.
    using MetaValue = std::variant<std::string, double, std::int64_t, bool>;

    struct VisualizerData
    {
        std::string Id;
        float progress = 0.0F;
        /// The last message; none while no report has carried one.
        std::optional<std::string> message;
        /// Local time.
        Core::DateTime startTimeStamp;
        /// Local time of the report with progress 1; the minimum date-time until then.
        Core::DateTime endTimeStamp;
        std::map<std::string, MetaValue> metadata;

        friend bool operator==(const VisualizerData&, const VisualizerData&) = default;
    };

    using Steps = std::map<std::string, VisualizerData, std::less<>>;

    /// Records a report of step `Id`. A first report with progress 0 and no message reads "Started", one with
    /// progress 1 and no message "Finished"; progress only rises. Each message is noted with the time it came.
    static void MarkData(std::string_view Id, float progress, std::optional<std::string> message);
    /// A report named by the place that calls it rather than by a step id records nothing.
    static void MarkData(float progress, std::optional<std::string> message,
                         std::source_location caller = std::source_location::current());
    /// Sets note `key` of step `Id`; a step not yet reported is left alone.
    static void AddMetaData(std::string_view Id, const std::string& key, MetaValue value);
    /// A note keyed by a manager object rather than by a step id records nothing.
    template <typename Manager>
        requires(!std::is_convertible_v<const Manager&, std::string_view>)
    static void AddMetaData(const Manager& manager, const std::string& key, MetaValue value)
    {
        static_cast<void>(manager);
        static_cast<void>(key);
        static_cast<void>(value);
    }
    static void Clear();
    static const Steps& Data();

    /// Writes the steps, as now, to `fileName` + ".json" in the export folder on a worker, replacing a file of
    /// that name; an empty name is made from the time. The name must be one plain file name: one with a
    /// folder separator, "." or "..", or a root gives a faulted task and writes nothing.
    static Core::Task<void> ExportToJson(std::string fileName);
    /// Replaces the steps by those of `json`; text that does not decode throws and keeps the steps.
    static void ImportFromJson(std::string_view json);
    static void ImportFromFile(const std::filesystem::path& filePath);

    /// The step file's text, as an export writes it.
    static std::string ToJson(const Steps& steps);

    /// Where exports go: "LoadingData" below the data folder.
    static std::filesystem::path ExportFolder();
    static void SetDataFolder(std::filesystem::path dataFolder);
    /// The clock of the time stamps; the system clock unless set.
    static void SetClock(const Core::IClock* clock);
};

} // namespace Scripts
