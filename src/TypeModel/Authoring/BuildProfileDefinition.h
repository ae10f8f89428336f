#pragma once
/// Build profiles: the settings of one build flavour for the build automation,
/// authored like other definitions. Nothing in the running game reads them.
///
/// Only a profile's kind and its base fields travel on the wire; every setting
/// below lives in the authored documents alone, so a decoded profile holds the
/// defaults of its constructor. The signing passwords are secrets of the build
/// machine: they are never logged or exported, and stay in the record only so
/// that stored profiles still read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TypeModel/Containers/DataList.h"
#include "TypeModel/Containers/StringValueDictionary.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct BuildProfileDefinition : NamedResource
{
    QUARRIN_RECORD(BuildProfileDefinition)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 102;
    static constexpr std::int32_t ROOT_DATA_ID = 4;
    static constexpr std::string_view ITEM_NAME = "buildProfile";

    Core::RecordText companyName;
    Core::RecordText productName;
    Core::RecordText applicationIdentifier;
    Core::RecordText versionName = "1.0.0";
    std::optional<bool> warningAsErrors = true;
    std::optional<std::int32_t> facebookAppId;
    DataList<std::string> defineSymbols;
    DataList<std::string> buildOptions;
    DataList<std::string> sceneOverrides;
    StringValueDictionary fileReplacements;
};

struct AndroidBuildProfileDefinition : BuildProfileDefinition
{
    QUARRIN_RECORD(AndroidBuildProfileDefinition)

    Core::RecordText keystoreName = "";
    Core::RecordText keystorePass = "";
    Core::RecordText keyaliasName = "";
    Core::RecordText keyaliasPass = "";
    Core::RecordText googleGamesID = "";
    std::optional<bool> splitBinaries = false;
    Core::RecordText gpgsAppId = "";
};

struct IOSBuildProfileDefinition : BuildProfileDefinition
{
    QUARRIN_RECORD(IOSBuildProfileDefinition)

    Core::RecordText developerTeamId;
    Core::RecordText provisioningProfileId;
    Core::RecordText provisioningProfileType;
    std::optional<bool> allowHTTP;
    std::vector<std::string> services;
    DataList<std::string> enablements;
};

} // namespace Core::Data
