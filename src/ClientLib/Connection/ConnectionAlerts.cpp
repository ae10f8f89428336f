/*
 * Turns a social platform into the fixed text that stands for it in data; `None` and values
 * without a case give "None".
 */
#include "ClientLib/Connection/ConnectionAlerts.h"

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

} // namespace Core
