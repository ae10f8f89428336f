/*
 * Defines the wire table of the root that server replies share, the copying of its header, and the
 * lookup from an error code to its constant's name. The table numbers the version fields and lists
 * a tag for each derived reply class, so a reply's own data sits beside the common header in one
 * message. The three parts share no changing state: the tables are fixed, and CopyTo writes only
 * to the object it is given.
 */
#include "TypeModel/Messages/BaseResponseMessage.h"

#include <utility>

#include "TypeModel/Messages/Responses.h"

namespace Core
{

// Stays only on a plain root object, since the constructor of Response<Self> runs after this one
// and puts its own class's registered name in place. Keep the literal equal to the name in the
// record definition below.
BaseResponseMessage::BaseResponseMessage() : messageType("Core.BaseResponseMessage") {}

// Works on the header alone: the fields that a derived reply adds are left as they are in target,
// as is any header field not assigned here. The returned reference is target itself, so the call
// can be chained. Copying an object onto itself changes nothing.
BaseResponseMessage& BaseResponseMessage::CopyTo(BaseResponseMessage& target) const
{
    // This replaces the name that target's constructor set. If the two objects are of different
    // classes, target then carries the source's class name while its C++ type stays the same, so
    // the casts in MessageCasts, which go by the real type, still see target's own class.
    target.messageType = messageType;
    target.recommendedBuildVersion = recommendedBuildVersion;
    target.requiredAndroidBuildVersion = requiredAndroidBuildVersion;
    target.recommendedGameDataVersion = recommendedGameDataVersion;
    target.requiredGameDataVersion = requiredGameDataVersion;
    return target;
}

namespace
{
using namespace Core::Fields;
using namespace Shared::NetMessages;

// A reply's tag need not equal that of its request: ExecuteDungeonRequest is 101 while
// ExecuteDungeonResponse is 127, and 115 is ChallengeUserRequest on one side and
// FetchChallengeableUsersResponse on the other. Look tags up in the list of the right root, and
// never derive one from the other. Some requests have no reply class of their own here, such as
// CraftRequest. Changing the tag of an existing entry changes the wire format for that class.
std::vector<IncludeInfo> ResponseIncludes()
{
    return {
        {10, &PingResponse::StaticType},
        {20, &SuccessResponse::StaticType},
        {30, &ErrorResponse::StaticType},
        {40, &LoginResponse::StaticType},
        {50, &ConfirmSessionTokenResponse::StaticType},
        {60, &LoginRejectedResponse::StaticType},
        {100, &GetInventoryResponse::StaticType},
        {106, &BuildingCollectResponse::StaticType},
        {111, &LeaderboardParticipantResponse::StaticType},
        {112, &LeaderboardParticipantsResponse::StaticType},
        {113, &LeaderboardParticipationResponse::StaticType},
        {114, &ChallengeUserResponse::StaticType},
        {115, &FetchChallengeableUsersResponse::StaticType},
        {116, &GetServerTimeResponse::StaticType},
        {117, &GetUserInfoResponse::StaticType},
        {118, &SocialAccountLoginResponse::StaticType},
        {119, &CheckGameDataVersionResponse::StaticType},
        {120, &LoadTutorialProgressResponse::StaticType},
        {121, &SaveTutorialProgressResponse::StaticType},
        {122, &FetchBlobDataResponse::StaticType},
        {124, &SendUsernameChangeResponse::StaticType},
        {126, &SyncResponse::StaticType},
        {127, &ExecuteDungeonResponse::StaticType},
        {128, &UserNotFoundResponse::StaticType},
        {100001, &DebugExecuteDungeonResponse::StaticType},
    };
}

} // namespace

// Fields 1 to 7 and the include tags from 10 upwards are numbers in the same message, so neither
// set may take a number from the other. The numbers, not the order of the members in the class,
// identify the fields.
QUARRIN_DEFINE_RECORD(BaseResponseMessage, "Core.BaseResponseMessage", void,
                      {Field<&BaseResponseMessage::messageType>("messageType", 1),
                       Field<&BaseResponseMessage::recommendedBuildVersion>("recommendedBuildVersion", 2),
                       Field<&BaseResponseMessage::requiredBuildVersion>("requiredBuildVersion", 3),
                       Field<&BaseResponseMessage::recommendedGameDataVersion>("recommendedGameDataVersion", 4),
                       Field<&BaseResponseMessage::requiredGameDataVersion>("requiredGameDataVersion", 5),
                       Field<&BaseResponseMessage::requiredIOSBuildVersion>("requiredIOSBuildVersion", 6),
                       Field<&BaseResponseMessage::requiredAndroidBuildVersion>("requiredAndroidBuildVersion", 7)},
                      ResponseIncludes())

std::string_view ErrorCodes::Name(std::int32_t code)
{
    // Each constant of ErrorCodes has one row, and the text has to be kept equal to the constant's
    // spelling by hand. A new constant without a row still compiles, but its name comes back
    // empty. The views point at string literals, so a caller may keep the result for as long as it
    // likes.
    static constexpr std::pair<std::int32_t, std::string_view> NAMES[] = {
        {BAD_REQUEST, "BAD_REQUEST"},
        {UNAUTHORIZED, "UNAUTHORIZED"},
        {NOT_FOUND, "NOT_FOUND"},
        {REQUEST_TIMEOUT, "REQUEST_TIMEOUT"},
        {INTERNAL_SERVER_ERROR, "INTERNAL_SERVER_ERROR"},
        {BAD_GATEWAY, "BAD_GATEWAY"},
        {UNKNOWN_ERROR, "UNKNOWN_ERROR"},
        {EXCEPTION, "EXCEPTION"},
        {SYNC_ERROR, "SYNC_ERROR"},
        {REJECTED, "REJECTED"},
        {USER_NOT_FOUND, "USER_NOT_FOUND"},
        {INVALID_SESSION, "INVALID_SESSION"},
        {LOGIN_DENIED, "LOGIN_DENIED"},
        {USERNAME_CHANGE_FAILED, "USERNAME_CHANGE_FAILED"},
        {ACCOUNT_SUSPENDED, "ACCOUNT_SUSPENDED"},
        {SOCIAL_LOGIN_ERROR, "SOCIAL_LOGIN_ERROR"},
        {SOCIAL_USER_NOT_FOUND, "SOCIAL_USER_NOT_FOUND"},
        {SOCIAL_USER_ALREADY_EXISTS, "SOCIAL_USER_ALREADY_EXISTS"},
        {SOCIAL_PLATFORM_ALREADY_REGISTERED, "SOCIAL_PLATFORM_ALREADY_REGISTERED"},
        {SOCIAL_PLATFORM_NOT_REGISTERED, "SOCIAL_PLATFORM_NOT_REGISTERED"},
        {SOCIAL_PLATFORM_INVALID_AUTH, "SOCIAL_PLATFORM_INVALID_AUTH"},
        {LATEST_CLIENT_VERSION_REQUIRED, "LATEST_CLIENT_VERSION_REQUIRED"},
        {LATEST_GAMEDATA_VERSION_REQUIRED, "LATEST_GAMEDATA_VERSION_REQUIRED"},
        {INVALID_DUNGEON_RUN, "INVALID_DUNGEON_RUN"},
        {COULD_NOT_AFFORD, "COULD_NOT_AFFORD"},
        {UNCLAIMED_PVP_REWARDS, "UNCLAIMED_PVP_REWARDS"},
        {FAILED_TO_OPEN_CHOICE_BOX, "FAILED_TO_OPEN_CHOICE_BOX"},
        {FAILED_TO_UPGRADE_BUILDING, "FAILED_TO_UPGRADE_BUILDING"},
        {FAILED_TO_EQUIP_ENTITY, "FAILED_TO_EQUIP_ENTITY"},
        {FAILED_TO_UNEQUIP_ENTITY, "FAILED_TO_UNEQUIP_ENTITY"},
        {BUILDING_COLLECT_ERROR, "BUILDING_COLLECT_ERROR"},
        {FAILED_TO_RETRIEVE_INVENTORY, "FAILED_TO_RETRIEVE_INVENTORY"},
        {FAILED_TO_CLEAR_INVENTORY, "FAILED_TO_CLEAR_INVENTORY"},
        {NO_STATIC_ITEMS_LEFT_TO_PURCHASE, "NO_STATIC_ITEMS_LEFT_TO_PURCHASE"},
        {NO_DYNAMIC_ITEMS_LEFT_TO_PURCHASE, "NO_DYNAMIC_ITEMS_LEFT_TO_PURCHASE"},
        {INVALID_DYNAMIC_INVENTORY_INDEX, "INVALID_DYNAMIC_INVENTORY_INDEX"},
        {FAILED_TO_PAID_REFRESH_STORE, "FAILED_TO_PAID_REFRESH_STORE"},
        {INVALID_ITEM_TYPE, "INVALID_ITEM_TYPE"},
        {ITEM_NOT_FOUND, "ITEM_NOT_FOUND"},
        {RECONCILE_INVENTORY_FAILED, "RECONCILE_INVENTORY_FAILED"},
    };
    // A plain scan from the top, so the rows need no sorting; if two rows had the same code, the
    // first would win. For 618 it stops at "COULD_NOT_AFFORD".
    for (const auto& [value, name] : NAMES)
    {
        if (value == code)
        {
            return name;
        }
    }
    // Reached for a number without a row, such as 633, which lies in a gap between 632 and 634.
    // The empty view's data() is null, so test for empty() before handing the pointer to anything
    // that expects a C string.
    return {};
}

} // namespace Core
