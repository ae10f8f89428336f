#pragma once
/// Fits the client to the device: reads its properties, reports them to the
/// server, picks the best-matching device row of the game data, applies it
/// (quality level, resolution, frame rate) and tells the scaler components.
///
/// A missing row, a missing setting or a ring of lower/higher names is logged
/// and the defaults stay: the levels list never repeats a row.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Tasks/Task.h"
#include "Platform/Preferences/IPreferences.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Localisation/DeviceScalerDataDefinition.h"

namespace EngineLib
{

using DeviceRow = std::shared_ptr<const Core::Data::DeviceScalerDataDefinition>;

struct DeviceStats
{
    std::string deviceModel;
    int32_t memory = 0;
    int32_t maxTextureSize = 0;
    std::string graphicsDeviceName;
    std::string graphicsDeviceType;
    int32_t graphicsMemorySize = 0;
    std::string currentPlatform = "Android";
};

/// The device and display as the manager sees them.
class IDeviceDisplay
{
public:
    virtual ~IDeviceDisplay() = default;
    virtual DeviceStats ReadDeviceStats() const = 0;
    virtual std::vector<std::string> QualityLevelNames() const = 0;
    virtual void SetQualityLevel(int index) = 0;
    /// The screen in pixels.
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    virtual void SetResolution(int width, int height, bool fullScreen) = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
};

/// Where the device report goes: the server, through the connection.
class IDeviceReportSink
{
    QUARRIN_SYSTEM_NAME(IDeviceReportSink, "EngineLib.IDeviceReportSink")

public:
    virtual ~IDeviceReportSink() = default;
    /// True when the server answered with success; cancelled when a stop (a soft restart, the shutdown)
    /// dropped the report before its answer, which is no failure.
    virtual Core::Task<bool> SendDeviceStats(DeviceStats stats) = 0;
};

class IDeviceScalerManager
{
    QUARRIN_SYSTEM_NAME(IDeviceScalerManager, "EngineLib.IDeviceScalerManager")

public:
    using Handler = std::function<void(const DeviceRow&)>;
    virtual ~IDeviceScalerManager() = default;
    virtual DeviceRow CurrentSettings() const = 0;
    virtual const DeviceStats& CurrentDeviceStats() const = 0;
    virtual const std::vector<DeviceRow>& SettingLevels() const = 0;
    virtual int CurrentLevel() const = 0;
    virtual void ApplySettings(const DeviceRow& deviceSettings) = 0;
    /// Adds the handler and calls it at once with the current row; returns a key for Unregister.
    virtual int RegisterForDeviceScalingChanges(Handler handler) = 0;
    virtual void UnregisterForDeviceScalingChanges(int key) = 0;
};

/// The report as a map of its fields, in their order, for logs and debug snapshots.
Core::Value ToValue(const DeviceStats& stats);

class DeviceScalerManager final : public IDeviceScalerManager,
                                  public Core::IDebuggable,
                                  public Core::Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(DeviceScalerManager, "EngineLib.DeviceScalerManager")

    static inline const char* const GRAPHICS_QUALITY_PPK = "GraphicsQualityKey";

    explicit DeviceScalerManager(std::shared_ptr<IDeviceDisplay> display);

    Core::DataRef<Core::Data::IGameData>* m_gameData = nullptr;
    IDeviceReportSink* m_reports = nullptr;
    Platform::IPreferences* m_preferences = nullptr;

    DeviceRow CurrentSettings() const override { return m_current; }
    const DeviceStats& CurrentDeviceStats() const override { return m_stats; }
    const std::vector<DeviceRow>& SettingLevels() const override { return m_levels; }
    int CurrentLevel() const override;
    void ApplySettings(const DeviceRow& deviceSettings) override;
    int RegisterForDeviceScalingChanges(Handler handler) override;
    void UnregisterForDeviceScalingChanges(int key) override;

    std::shared_ptr<Core::Dependency::JobExecutionState> SystemStart();
    void StopSystem(Core::ResetSettings reset);
    void FetchDeviceStats();
    DeviceRow GetBestMatchingSetting() const;
    void BuildDeviceLevels();
    void SetDeviceInfo(DeviceStats testStats) { m_stats = std::move(testStats); }
    /// Rows to choose from when no game data is registered (tests, tools).
    void SetRows(std::vector<DeviceRow> rows);
    /// {"CurrentDeviceStats": the report, "CurrentSettings": the applied row, none before one}.
    Core::ValueMap ToDebugObject() const override;

private:
    DeviceRow Find(const Core::RecordText& name) const;

    std::shared_ptr<IDeviceDisplay> m_display;
    std::vector<DeviceRow> m_rows;
    std::map<std::string, DeviceRow, std::less<>> _deviceDefinitionsbyName;
    int m_initialWidth = 0;
    int m_initialHeight = 0;
    DeviceRow m_current;
    DeviceStats m_stats;
    std::vector<DeviceRow> m_levels;
    std::map<int, Handler> _deviceScalerChangedHandlers;
    int m_nextKey = 0;
};

} // namespace EngineLib
