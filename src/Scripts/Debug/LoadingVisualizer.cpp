/*
 * Records named loading steps in one recorder shared by the whole process, and converts them to
 * and from JSON. MarkData creates or advances a step, AddMetaData adds values to a step that
 * exists, and an import replaces the whole set. ExportToJson hands a copy of the steps to the
 * thread pool, which writes the file. Time stamps are local wall-clock times, and their text
 * carries no offset. The recorder has no lock, so its callers must not overlap on different
 * threads.
 */
#include "Scripts/Debug/LoadingVisualizer.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Time/Clock.h"
#include "Platform/Folders/Folders.h"

namespace Scripts
{

namespace
{
using Json = nlohmann::ordered_json;
using Core::DateTime;

struct Recorder
{
    LoadingVisualizer::Steps steps;
    std::optional<std::filesystem::path> dataFolder;
    // Borrowed, not owned; null selects the system clock. A clock set here must stay alive until
    // it is replaced.
    const Core::IClock* clock = nullptr;
};

Recorder& State()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static Recorder recorder;
    return recorder;
}

// Day count from the origin of DateTime's ticks to 1970-01-01, where the chrono calendar starts;
// Split subtracts it and FromIsoText adds it back.
constexpr std::int64_t DAYS_TO_EPOCH = DateTime::EPOCH_TICKS / DateTime::TICKS_PER_DAY;

DateTime LocalNow()
{
    const Core::IClock& clock = State().clock ? *State().clock : Core::SystemClock::Instance();
    const std::int64_t utc = clock.UtcNowMilliseconds();
    const std::time_t seconds = static_cast<std::time_t>(utc / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The zone's offset is in seconds and is added as milliseconds: with an offset of 3600, 12:00
    // UTC becomes 13:00.
    return {DateTime::EPOCH_TICKS +
                (utc + static_cast<std::int64_t>(local.tm_gmtoff) * 1000) * DateTime::TICKS_PER_MILLISECOND,
            Core::DateTimeKind::Local};
}

struct Civil
{
    int year;
    unsigned month, day, hour, minute, second, millisecond;
};

Civil Split(const DateTime& time)
{
    const std::int64_t days = time.ticks / DateTime::TICKS_PER_DAY;
    // Milliseconds since midnight; finer ticks are dropped. A rest of 47,109,250 splits below into
    // 13:05:09.250.
    const std::int64_t rest = time.ticks % DateTime::TICKS_PER_DAY / DateTime::TICKS_PER_MILLISECOND;
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{days - DAYS_TO_EPOCH}}};
    return {static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            static_cast<unsigned>(rest / 3'600'000),
            static_cast<unsigned>(rest / 60'000 % 60),
            static_cast<unsigned>(rest / 1000 % 60),
            static_cast<unsigned>(rest % 1000)};
}

/// The JSON form of a date-time: "2026-01-01T13:05:09.250".
std::string IsoText(const DateTime& time)
{
    const Civil c = Split(time);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}", c.year, c.month, c.day, c.hour, c.minute, c.second,
                       c.millisecond);
}

DateTime FromIsoText(const std::string& text)
{
    int year = 0;
    unsigned month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
    // Six fields are enough: the fraction is optional and counts as 0 when absent.
    const int read =
        std::sscanf(text.c_str(), "%d-%u-%uT%u:%u:%u.%u", &year, &month, &day, &hour, &minute, &second, &millisecond);
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    // The ok() test catches dates that scan well but do not exist, such as 2026-02-30.
    if (read < 6 || !date.ok() || hour > 23 || minute > 59 || second > 59 || millisecond > 999)
    {
        throw std::invalid_argument(fmt::format("\"{}\" is not a date-time", text));
    }
    const std::int64_t days = std::chrono::sys_days{date}.time_since_epoch().count() + DAYS_TO_EPOCH;
    return {days * DateTime::TICKS_PER_DAY + ((hour * 60 + minute) * 60 + second) * DateTime::TICKS_PER_SECOND +
                static_cast<std::int64_t>(millisecond) * DateTime::TICKS_PER_MILLISECOND,
            Core::DateTimeKind::Local};
}

/// The form of the time a message came: "01/31/2026 01:05:09.250 PM".
std::string NoteText(const DateTime& time)
{
    const Civil c = Split(time);
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 13 shows as 01 PM.
    const unsigned hour12 = c.hour % 12 == 0 ? 12 : c.hour % 12;
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}.{:03} {}", c.month, c.day, c.year, hour12, c.minute,
                       c.second, c.millisecond, c.hour < 12 ? "AM" : "PM");
}

Json ValueJson(const LoadingVisualizer::MetaValue& value)
{
    return std::visit([](const auto& inner) { return Json(inner); }, value);
}

LoadingVisualizer::MetaValue JsonValue(const Json& json)
{
    if (json.is_string())
    {
        return json.get<std::string>();
    }
    if (json.is_boolean())
    {
        return json.get<bool>();
    }
    // Tested before is_number, which is also true for integers; the other way round, 5 would come
    // back as a double.
    if (json.is_number_integer())
    {
        return json.get<std::int64_t>();
    }
    if (json.is_number())
    {
        return json.get<double>();
    }
    // Null, arrays and objects have no case of their own and are kept as their JSON text, so null
    // becomes the string "null".
    return json.dump();
}

// Keeps an export inside its folder by refusing separators of either kind, dot names, embedded
// zeros and rooted paths. An empty name passes, but ExportToJson has filled it in before asking.
bool IsPlainFileName(const std::string& name)
{
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        name.find('\0') != std::string::npos)
    {
        return false;
    }
    const std::filesystem::path path(name);
    return !path.has_root_path() && path.filename() == path;
}
} // namespace

void LoadingVisualizer::MarkData(std::string_view Id, float progress, std::optional<std::string> message)
{
    const bool noMessage = !message || message->empty();
    auto found = State().steps.find(Id);
    if (found == State().steps.end())
    {
        VisualizerData step;
        step.Id = std::string(Id);
        step.startTimeStamp = LocalNow();
        // Only a step first marked at 0 gets this default; one first marked at 0.5 without text
        // has no message.
        if (noMessage && progress == 0.0F)
        {
            message = "Started";
        }
        found = State().steps.emplace(step.Id, std::move(step)).first;
    }
    VisualizerData& step = found->second;
    step.Id = std::string(Id);
    // Replaced on each call, even by nothing, whereas progress never falls: a step at 0.6 that is
    // marked 0.4 stays at 0.6.
    step.message = std::move(message);
    step.progress = std::max(step.progress, progress);
    const DateTime now = LocalNow();
    // Tests the argument, not the stored progress, so each further mark at 1 moves the end time
    // and a later, lower mark leaves it alone.
    if (progress == 1.0F)
    {
        if (!step.message || step.message->empty())
        {
            step.message = "Finished";
        }
        step.endTimeStamp = now;
    }
    if (step.message)
    {
        // The message itself is the key, so repeating a message replaces its earlier time, and a
        // value added under the same key is overwritten.
        step.metadata[*step.message] = NoteText(now);
    }
}

void LoadingVisualizer::MarkData(float progress, std::optional<std::string> message, std::source_location caller)
{
    static_cast<void>(progress);
    static_cast<void>(message);
    static_cast<void>(caller);
}

void LoadingVisualizer::AddMetaData(std::string_view Id, const std::string& key, MetaValue value)
{
    const auto found = State().steps.find(Id);
    // Values for an unknown step are dropped; this call never creates one.
    if (found != State().steps.end())
    {
        found->second.metadata[key] = std::move(value);
    }
}

void LoadingVisualizer::Clear()
{
    State().steps.clear();
}

const LoadingVisualizer::Steps& LoadingVisualizer::Data()
{
    // This is the live map, not a copy: later marks show through it, and Clear or an import
    // discards its entries.
    return State().steps;
}

std::string LoadingVisualizer::ToJson(const Steps& steps)
{
    Json root = Json::object();
    for (const auto& [id, step] : steps)
    {
        Json metadata = Json::object();
        for (const auto& [key, value] : step.metadata)
        {
            metadata[key] = ValueJson(value);
        }
        // A missing message is written as null, which an import reads back as no message. Both
        // stamps are written even for an unfinished step, as the import requires them.
        root[id] = Json{{"Id", step.Id},
                        {"progress", step.progress},
                        {"message", step.message ? Json(*step.message) : Json(nullptr)},
                        {"startTimeStamp", IsoText(step.startTimeStamp)},
                        {"endTimeStamp", IsoText(step.endTimeStamp)},
                        {"metadata", std::move(metadata)}};
    }
    return root.dump(2);
}

Core::Task<void> LoadingVisualizer::ExportToJson(std::string fileName)
{
    if (fileName.empty())
    {
        // A time of 13:05:09.250 on 31 January 2026 gives "loading-20260131-130509-250".
        const Civil c = Split(LocalNow());
        fileName = fmt::format("loading-{:04}{:02}{:02}-{:02}{:02}{:02}-{:03}", c.year, c.month, c.day, c.hour,
                               c.minute, c.second, c.millisecond);
    }
    if (!IsPlainFileName(fileName))
    {
        // A bad name is reported through the task, so callers meet it where they await the result.
        return Core::Task<void>::FromException(
            std::make_exception_ptr(std::invalid_argument(fmt::format("\"{}\" is not a plain file name", fileName))));
    }
    const std::filesystem::path file = ExportFolder() / (fileName + ".json");
    return Core::ThreadPool::Shared().Run(
        [steps = State().steps, file]()
        {
            const std::string text = ToJson(steps);
            if (text.empty())
            {
                return;
            }
            std::filesystem::create_directories(file.parent_path());
            std::ofstream stream(file, std::ios::binary | std::ios::trunc);
            stream << text;
            // Flushing brings write errors out here; left to the destructor they would go
            // unnoticed. A file that could not be opened fails this test too.
            if (!stream.flush())
            {
                throw std::runtime_error(fmt::format("{} could not be written", file.string()));
            }
        },
        Core::WorldAccess::Free);
}

void LoadingVisualizer::ImportFromJson(std::string_view json)
{
    const Json root = Json::parse(json);
    if (!root.is_object())
    {
        throw std::invalid_argument("the loading steps must be a JSON object");
    }
    // Filled aside and moved in at the end, so malformed input that throws midway leaves the
    // recorded steps as they were.
    Steps steps;
    for (const auto& [id, entry] : root.items())
    {
        VisualizerData step;
        // A missing Id falls back to the entry's key and a missing progress to 0, but a missing
        // time stamp makes at() throw.
        step.Id = entry.value("Id", id);
        step.progress = entry.value("progress", 0.0F);
        const Json message = entry.value("message", Json());
        if (message.is_string())
        {
            step.message = message.get<std::string>();
        }
        step.startTimeStamp = FromIsoText(entry.at("startTimeStamp").get<std::string>());
        step.endTimeStamp = FromIsoText(entry.at("endTimeStamp").get<std::string>());
        // Held in a named variable because items() refers to its object, and a temporary would be
        // gone before the loop ran.
        const Json metadata = entry.value("metadata", Json::object());
        for (const auto& [key, value] : metadata.items())
        {
            step.metadata[key] = JsonValue(value);
        }
        steps.emplace(id, std::move(step));
    }
    State().steps = std::move(steps);
}

void LoadingVisualizer::ImportFromFile(const std::filesystem::path& filePath)
{
    std::ifstream stream(filePath, std::ios::binary);
    // Thrown before anything is parsed, so the current steps survive an unreadable path.
    if (!stream)
    {
        throw std::runtime_error(fmt::format("{} cannot be read", filePath.string()));
    }
    std::ostringstream text;
    text << stream.rdbuf();
    ImportFromJson(text.str());
}

std::filesystem::path LoadingVisualizer::ExportFolder()
{
    // A folder that has been set takes the place of the platform's; the subfolder is added to
    // either.
    return State().dataFolder.value_or(Platform::DataFolder()) / "LoadingData";
}

void LoadingVisualizer::SetDataFolder(std::filesystem::path dataFolder)
{
    State().dataFolder = std::move(dataFolder);
}

void LoadingVisualizer::SetClock(const Core::IClock* clock)
{
    State().clock = clock;
}

} // namespace Scripts
