#include "ClientLib/Connection/ConnectionAlerts.h"

#include "SharedLib/Text/GameText.h"

namespace Core
{

std::string_view SocialPlatformName(SocialPlatform platform)
{
    switch (platform)
    {
    case SocialPlatform::GooglePlayGames:
        return "GooglePlayGames";
    case SocialPlatform::GameCenter:
        return "GameCenter";
    case SocialPlatform::Facebook:
        return "Facebook";
    case SocialPlatform::None:
        break;
    }
    return "None";
}

std::string SocialPlatformTextId(SocialPlatform platform)
{
    return "SocialPlatform" + std::string(SocialPlatformName(platform));
}

std::string SocialPlatformTitle(SocialPlatform platform)
{
    const std::string id = SocialPlatformTextId(platform);
    // Without the game's texts (a bare test, a sheet that lacks the row) the name in data still says which.
    return Data::GameText::HasID(id) ? Data::GameText::Get(id) : std::string(SocialPlatformName(platform));
}

} // namespace Core
