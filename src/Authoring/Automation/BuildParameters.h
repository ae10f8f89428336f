#pragma once
/// The settings of a build: given on the command line of an unattended build
/// ("-name value" pairs, switches, and "-customParameters" holding
/// "name=value|name=value"), or read from a developer's local JSON file.
///
/// Parameters that hold signing passwords are kept as given but never shown:
/// ToJson and every message write "***" in their place, also for such an
/// assignment inside "-customParameters".
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

namespace Core::Data::Automation
{

class BuildParameters
{
public:
    static constexpr std::string_view BUILD_VERSION_NAME_PARAMETER = "buildVersionName";
    static constexpr std::string_view BUILD_VERSION_NUMBER_PARAMETER = "buildNumber";
    static constexpr std::string_view BUILD_PROFILE_PARAMETER = "buildProfile";
    static constexpr std::string_view BUILD_OUTPUT_PATH_PARAMETER = "buildOutputPath";
    static constexpr std::string_view BUILD_ANDROID_SDK_KEY = "androidSdk";
    static constexpr std::string_view BUILD_ADDITIONAL_SCRIPTING_DEFINE_SYMBOLS = "scriptingDefineSymbols";
    static constexpr std::string_view BUILD_SCRIPTS_ONLY = "buildScriptsOnly";
    static constexpr std::string_view BUILD_PLAYER_CONTENT = "buildPlayerContent";
    static constexpr std::string_view BUILD_ASSETCATALOG_ACTIVE_PROFILE_NAME = "assetCatalogActiveProfileName";
    static constexpr std::string_view BUILD_ANDROID_ASSETBUNDLES = "buildAndroidAssetbundles";
    static constexpr std::string_view BUILD_IOS_ASSETBUNDLES = "buildIOSAssetbundles";
    static constexpr std::string_view BUILD_APP_BUNDLE = "buildAppBundle";
    static constexpr std::string_view CUSTOM_PARAMETERS_KEY = "-customParameters";
    static constexpr std::string_view LOCAL_PARAMETERS_FILE = "localBuildParameters.json";
    static constexpr std::size_t INITIAL_CAPACITY = 16;

    BuildParameters() { commandLineParameters.reserve(INITIAL_CAPACITY); }

    /// From the arguments of an unattended build (without the program name). A name given twice, or a custom
    /// assignment without "=", is an ImportError.
    static BuildParameters FromCommandLine(std::span<const std::string> arguments);
    /// From a JSON object of name → text; a missing file or another shape is an ImportError.
    static BuildParameters FromLocalFile(const std::filesystem::path& path);
    /// The parameters of this build: an unattended build's command line, or else the developer's local file in
    /// the folder above `applicationDataFolder`, whose path is written to the log.
    static BuildParameters Load(bool unattended, std::span<const std::string> arguments,
                                const std::filesystem::path& applicationDataFolder);

    /// The value as T (text, whole number, real or flag), or T's empty value when the name is absent; a value that
    /// does not convert is an ImportError.
    template <typename T>
    T GetValue(std::string_view key) const
    {
        T result{};
        TryGetValue(key, result);
        return result;
    }
    bool TryGetValue(std::string_view key, std::string& result) const;
    bool TryGetValue(std::string_view key, long long& result) const;
    bool TryGetValue(std::string_view key, int& result) const;
    bool TryGetValue(std::string_view key, double& result) const;
    bool TryGetValue(std::string_view key, bool& result) const;
    bool Has(std::string_view key) const
    {
        return commandLineParameters.find(std::string(key)) != commandLineParameters.end();
    }

    /// The parameters as indented JSON, secrets masked.
    std::string ToJson() const;
    /// Whether a parameter's value is a secret of the signing step.
    static bool IsSecret(std::string_view name);

    /// Absent values are switches.
    tsl::ordered_map<std::string, std::optional<std::string>> commandLineParameters;

private:
    void Add(std::string name, std::optional<std::string> value);
    const std::optional<std::string>* Find(std::string_view key) const;
};

} // namespace Core::Data::Automation
