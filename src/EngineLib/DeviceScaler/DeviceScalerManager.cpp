/*
 * Chooses one device row at start, applies it to the display and tells the registered handlers.
 * `SystemStart` loads and indexes the rows, reads the device stats, sends them off without
 * waiting, applies the best match, and then builds the levels around it. The order matters:
 * matching reads `m_rows` and `m_stats`, and the levels grow from `m_current` through the name
 * index. A stored quality choice is an index into those levels, so it is applied last.
 */
#include "EngineLib/DeviceScaler/DeviceScalerManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "CoreLib/Log/Debug.h"

namespace EngineLib
{

namespace
{
// An empty prefix matches every text.
bool StartsWith(std::string_view text, std::string_view prefix, bool ignoreCase)
{
    if (prefix.size() > text.size())
    {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i)
    {
        const char a = text[i];
        const char b = prefix[i];
        // `std::tolower` is undefined for negative values other than EOF, so plain chars pass
        // through `unsigned char` first.
        if (ignoreCase ? std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b))
                       : a != b)
        {
            return false;
        }
    }
    return true;
}

// Runs detached, so no caller can receive an exception: a cancel ends it quietly, and every other
// failure becomes the one log line below. The stats come by value because the coroutine may
// outlive the call that started it.
Core::Task<> Report(IDeviceReportSink* sink, DeviceStats stats)
{
    bool ok = false;
    try
    {
        ok = co_await sink->SendDeviceStats(std::move(stats));
    }
    catch (const Core::TaskCanceled&)
    {
        // A stop dropped the report: the next start sends its own.
        co_return;
    }
    catch (...)
    {
        ok = false;
    }
    if (!ok)
    {
        Core::Debug::LogError("Failed to report to the server what our device stats were");
    }
}
} // namespace

void DeviceScalerManager::Describe(Core::Systems::SystemDescription& description)
{
    description.InjectOptional(&DeviceScalerManager::m_gameData);
    description.InjectOptional(&DeviceScalerManager::m_reports);
    description.InjectOptional(&DeviceScalerManager::m_preferences);
    description.Start("SystemStart", &DeviceScalerManager::SystemStart, {.jobName = "DeviceScalerManager.SystemStart"});
    description.Stop("StopSystem", &DeviceScalerManager::StopSystem);
}

DeviceScalerManager::DeviceScalerManager(std::shared_ptr<IDeviceDisplay> display) : m_display(std::move(display))
{
    if (m_display != nullptr)
    {
        // The size is taken before this manager changes the resolution; `ApplySettings` goes back
        // to it for rows without a usable height.
        m_initialWidth = m_display->ScreenWidth();
        m_initialHeight = m_display->ScreenHeight();
    }
}

void DeviceScalerManager::SetRows(std::vector<DeviceRow> rows)
{
    m_rows = std::move(rows);
}

std::shared_ptr<Core::Dependency::JobExecutionState> DeviceScalerManager::SystemStart()
{
    _deviceDefinitionsbyName.clear();
    std::vector<DeviceRow> rows = m_rows;
    if (m_gameData != nullptr && m_gameData->Ref() != nullptr)
    {
        // Game data replaces the rows given through `SetRows`; the two are not merged.
        rows.clear();
        m_gameData->Ref()->GetAllOfType(rows);
    }
    // `GetBestMatchingSetting` reads the member, not this local list, so the loaded rows must be
    // stored before it runs.
    m_rows = rows;
    for (const DeviceRow& row : rows)
    {
        // When two rows share a name, the later one takes it, and the lower/higher links lead to
        // that one.
        _deviceDefinitionsbyName.insert_or_assign(row->name.str(), row);
    }
    FetchDeviceStats();
    if (m_reports != nullptr)
    {
        Report(m_reports, m_stats).Detach();
    }
    ApplySettings(GetBestMatchingSetting());
    BuildDeviceLevels();
    // With no preferences the value is -1, which fails the range check, and the best match stays.
    // The upper bound matters because the number of levels depends on the current rows and the
    // matched device.
    const int stored = m_preferences != nullptr ? m_preferences->GetInt(GRAPHICS_QUALITY_PPK, -1) : -1;
    if (stored > 0 && stored < static_cast<int>(m_levels.size()))
    {
        ApplySettings(m_levels[static_cast<size_t>(stored)]);
    }
    return Core::Dependency::JobExecutionState::Completed();
}

void DeviceScalerManager::StopSystem(Core::ResetSettings /*reset*/)
{
    // Only the name index is emptied. The applied row, the levels and the handlers outlive a stop,
    // while `Find` gives null until the next start fills the index.
    _deviceDefinitionsbyName.clear();
}

void DeviceScalerManager::FetchDeviceStats()
{
    m_stats = m_display != nullptr ? m_display->ReadDeviceStats() : DeviceStats{};
    // Set after the read, so it overrides whatever platform the display reported; the rows are
    // matched against this value.
    m_stats.currentPlatform = "Android";
}

// Works in two passes. An exact device id wins at once, without a look at platform or memory.
// Otherwise rows whose id begins the model name, in any case, form the pool, or all rows do when
// there are none, and the last row in the pool that meets every condition is chosen.
DeviceRow DeviceScalerManager::GetBestMatchingSetting() const
{
    std::vector<DeviceRow> prefixRows;
    for (const DeviceRow& row : m_rows)
    {
        if (!row->deviceId.IsAbsent() && row->deviceId.str() == m_stats.deviceModel)
        {
            return row;
        }
        if (!row->deviceId.IsAbsent() && StartsWith(m_stats.deviceModel, row->deviceId.str(), true))
        {
            prefixRows.push_back(row);
        }
    }
    const std::vector<DeviceRow>& pool = prefixRows.empty() ? m_rows : prefixRows;
    DeviceRow chosen;
    for (const DeviceRow& row : pool)
    {
        const bool platform = !row->platform.IsAbsent() && row->platform.str() == m_stats.currentPlatform;
        // A missing minimum accepts every device, and an equal amount is enough: a row asking for
        // 2048 fits a device with 2048. A missing platform, in contrast, rules the row out.
        const bool memory = !row->memory.has_value() || *row->memory <= m_stats.memory;
        const bool graphics = !row->graphicsMemory.has_value() || *row->graphicsMemory <= m_stats.graphicsMemorySize;
        const bool device = row->deviceId.empty() || StartsWith(m_stats.deviceModel, row->deviceId.str(), false);
        if (platform && memory && graphics && device)
        {
            // There is no break, so later rows win. With 4096 of memory, rows asking for 2048 and
            // then 3072 give the second; in the reverse order they would give the one asking for
            // 2048. The order of the rows is therefore part of the data.
            chosen = row;
        }
    }
    if (chosen == nullptr)
    {
        Core::Debug::LogError("Could not find a matching device setting", ToValue(m_stats));
        // The first row serves as the fallback even though it failed the conditions. Null comes
        // back only when there are no rows, and `ApplySettings` then logs it and changes nothing.
        return m_rows.empty() ? nullptr : m_rows.front();
    }
    return chosen;
}

Core::Value ToValue(const DeviceStats& stats)
{
    auto fields = std::make_shared<Core::ValueMap>();
    fields->emplace("deviceModel", Core::Value(stats.deviceModel));
    fields->emplace("memory", Core::Value(stats.memory));
    fields->emplace("maxTextureSize", Core::Value(stats.maxTextureSize));
    fields->emplace("graphicsDeviceName", Core::Value(stats.graphicsDeviceName));
    fields->emplace("graphicsDeviceType", Core::Value(stats.graphicsDeviceType));
    fields->emplace("graphicsMemorySize", Core::Value(stats.graphicsMemorySize));
    fields->emplace("currentPlatform", Core::Value(stats.currentPlatform));
    return Core::Value(std::move(fields));
}

Core::ValueMap DeviceScalerManager::ToDebugObject() const
{
    Core::ValueMap snapshot;
    snapshot.emplace("CurrentDeviceStats", ToValue(m_stats));
    snapshot.emplace("CurrentSettings",
                     m_current != nullptr
                         ? Core::Value(std::const_pointer_cast<Core::Data::DeviceScalerDataDefinition>(m_current))
                         : Core::Value());
    return snapshot;
}

void DeviceScalerManager::ApplySettings(const DeviceRow& row)
{
    if (row == nullptr)
    {
        Core::Debug::LogError("No device setting to apply; the current settings stay");
        return;
    }
    // Compares pointers, not contents: the same row again skips both the display and the handlers,
    // while an equal row in a new object is applied in full.
    if (row == m_current)
    {
        return;
    }
    if (m_display != nullptr)
    {
        const std::vector<std::string> levels = m_display->QualityLevelNames();
        // The position of the name in the display's list is the level index. A name that is not in
        // the list leaves the quality level as it is.
        auto quality = std::find(levels.begin(), levels.end(), row->qualitySettingsName.str());
        if (quality != levels.end())
        {
            m_display->SetQualityLevel(static_cast<int>(quality - levels.begin()));
        }
        int height = 0;
        const std::string& text = row->screenResolutionHeight.str();
        // `from_chars` reads the leading number and ignores what follows, so "720p" gives 720.
        // Text with no leading number, or a number too large for an int, sets an error.
        const bool parsed =
            !text.empty() && std::from_chars(text.data(), text.data() + text.size(), height).ec == std::errc();
        // An empty height is a normal setting and restores the initial size silently; unreadable
        // text, zero and negative numbers do the same but are logged.
        if (text.empty() || !parsed || height <= 0)
        {
            if (!text.empty())
            {
                Core::Debug::LogError("Device setting " + row->name.str() +
                                      " has a screen height that is no number: " + text);
            }
            m_display->SetResolution(m_initialWidth, m_initialHeight, true);
        }
        else
        {
            // The width follows from the screen's present shape: at 1920 by 1080 the ratio is
            // about 1.778, so a height of 720 gives a width of 1280. The cast drops any fraction.
            const float ratio =
                static_cast<float>(m_display->ScreenWidth()) / static_cast<float>(m_display->ScreenHeight());
            m_display->SetResolution(static_cast<int>(ratio * static_cast<float>(height)), height, true);
        }
        // A row without a frame rate keeps the current one.
        if (row->targetFPS.has_value())
        {
            m_display->SetTargetFrameRate(*row->targetFPS);
        }
        else
        {
            Core::Debug::LogError("Device setting " + row->name.str() + " has no target frame rate; it stays");
        }
    }
    // Set before the handlers run, so one that asks for `CurrentSettings` gets the new row.
    m_current = row;
    // A copy is walked because a handler may register or unregister during the call, which would
    // disturb a loop over the member map. A handler removed in the middle of a round is still
    // called in that round.
    const auto handlers = _deviceScalerChangedHandlers;
    for (const auto& [key, handler] : handlers)
    {
        handler(row);
    }
}

// Gives null for an absent, empty or unknown name, which is what ends the walks in
// `BuildDeviceLevels`.
DeviceRow DeviceScalerManager::Find(const Core::RecordText& name) const
{
    if (name.IsAbsent() || name.empty())
    {
        return nullptr;
    }
    auto found = _deviceDefinitionsbyName.find(name.str());
    return found == _deviceDefinitionsbyName.end() ? nullptr : found->second;
}

// Orders the levels from lowest to highest with the applied row somewhere inside. With "mid"
// applied, linked to "low" and "high", the list grows from [mid] to [low, mid] to [low, mid,
// high].
void DeviceScalerManager::BuildDeviceLevels()
{
    m_levels.clear();
    if (m_current == nullptr)
    {
        return;
    }
    m_levels.push_back(m_current);
    // Looks through the whole list, so the upward walk also stops at a row that the downward walk
    // added. Without this check a ring of names would loop forever.
    auto seen = [&](const DeviceRow& row)
    { return std::find(m_levels.begin(), m_levels.end(), row) != m_levels.end(); };
    for (DeviceRow row = Find(m_current->lower); row != nullptr; row = Find(row->lower))
    {
        if (seen(row))
        {
            Core::Debug::LogError("Device settings form a ring through " + row->name.str() + "; the levels stop there");
            break;
        }
        // Each row found here is lower than the one before it, so it goes to the front.
        m_levels.insert(m_levels.begin(), row);
    }
    for (DeviceRow row = Find(m_current->higher); row != nullptr; row = Find(row->higher))
    {
        if (seen(row))
        {
            Core::Debug::LogError("Device settings form a ring through " + row->name.str() + "; the levels stop there");
            break;
        }
        m_levels.push_back(row);
    }
}

int DeviceScalerManager::CurrentLevel() const
{
    // Searching for the applied row keeps the answer right after a stored level is applied without
    // a rebuild. A row from outside the levels gives -1.
    auto found = std::find(m_levels.begin(), m_levels.end(), m_current);
    return found == m_levels.end() || m_current == nullptr ? -1 : static_cast<int>(found - m_levels.begin());
}

int DeviceScalerManager::RegisterForDeviceScalingChanges(Handler handler)
{
    if (!handler)
    {
        return -1;
    }
    // Keys start at 1 and are not handed out again after an unregister, so -1 can stand for a
    // refused empty handler.
    const int key = ++m_nextKey;
    _deviceScalerChangedHandlers.emplace(key, handler);
    // The row is null when nothing has been applied yet, so handlers must accept null.
    handler(m_current);
    return key;
}

void DeviceScalerManager::UnregisterForDeviceScalingChanges(int key)
{
    // An unknown key, including the -1 of a refused handler, removes nothing.
    _deviceScalerChangedHandlers.erase(key);
}

} // namespace EngineLib
