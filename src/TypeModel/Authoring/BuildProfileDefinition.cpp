#include "TypeModel/Authoring/BuildProfileDefinition.h"

namespace Core::Data
{

// The settings have no wire number: a profile travels as its kind and base fields only.
QUARRIN_DEFINE_RECORD(BuildProfileDefinition, "Core.Data.Automation.BuildProfileDefinition", NamedResource,
                      {Field<&BuildProfileDefinition::companyName>("companyName", 0, NO_WIRE),
                       Field<&BuildProfileDefinition::productName>("productName", 0, NO_WIRE),
                       Field<&BuildProfileDefinition::applicationIdentifier>("applicationIdentifier", 0, NO_WIRE),
                       Field<&BuildProfileDefinition::versionName>("versionName", 0, NO_WIRE),
                       Field<&BuildProfileDefinition::warningAsErrors>("warningAsErrors", 0, NO_WIRE),
                       Field<&BuildProfileDefinition::facebookAppId>("facebookAppId", 0, NO_WIRE),
                       Field<&BuildProfileDefinition::defineSymbols>("defineSymbols", 0, NO_WIRE),
                       Field<&BuildProfileDefinition::buildOptions>("buildOptions", 0, NO_WIRE),
                       Field<&BuildProfileDefinition::sceneOverrides>("sceneOverrides", 0, NO_WIRE),
                       Field<&BuildProfileDefinition::fileReplacements>("fileReplacements", 0, NO_WIRE)},
                      {IncludeInfo{100, &AndroidBuildProfileDefinition::StaticType},
                       IncludeInfo{101, &IOSBuildProfileDefinition::StaticType}})

QUARRIN_DEFINE_RECORD(AndroidBuildProfileDefinition, "Core.Data.Automation.AndroidBuildProfileDefinition",
                      BuildProfileDefinition,
                      {Field<&AndroidBuildProfileDefinition::keystoreName>("keystoreName", 0, NO_WIRE),
                       Field<&AndroidBuildProfileDefinition::keystorePass>("keystorePass", 0, NO_WIRE | SECRET),
                       Field<&AndroidBuildProfileDefinition::keyaliasName>("keyaliasName", 0, NO_WIRE),
                       Field<&AndroidBuildProfileDefinition::keyaliasPass>("keyaliasPass", 0, NO_WIRE | SECRET),
                       Field<&AndroidBuildProfileDefinition::googleGamesID>("googleGamesID", 0, NO_WIRE),
                       Field<&AndroidBuildProfileDefinition::splitBinaries>("splitBinaries", 0, NO_WIRE),
                       Field<&AndroidBuildProfileDefinition::gpgsAppId>("gpgsAppId", 0, NO_WIRE)})

QUARRIN_DEFINE_RECORD(IOSBuildProfileDefinition, "Core.Data.Automation.IOSBuildProfileDefinition",
                      BuildProfileDefinition,
                      {Field<&IOSBuildProfileDefinition::developerTeamId>("developerTeamId", 0, NO_WIRE),
                       Field<&IOSBuildProfileDefinition::provisioningProfileId>("provisioningProfileId", 0, NO_WIRE),
                       Field<&IOSBuildProfileDefinition::provisioningProfileType>("provisioningProfileType", 0,
                                                                                  NO_WIRE),
                       Field<&IOSBuildProfileDefinition::allowHTTP>("allowHTTP", 0, NO_WIRE),
                       Field<&IOSBuildProfileDefinition::services>("services", 0, NO_WIRE | NOT_INHERITED),
                       Field<&IOSBuildProfileDefinition::enablements>("enablements", 0, NO_WIRE)})

} // namespace Core::Data
