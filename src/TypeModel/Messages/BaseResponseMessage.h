#pragma once
/// The root of every reply of the game server: the reply's own fields as a
/// sub-message under the include tag of its class, then the version header.
///
/// `messageType` holds the full dotted name of the class that the sender
/// built; each reply class derives from Response<Self>, which sets it from the
/// class's table. A zero version means the server makes no demand.

#include <cstdint>
#include <string>
#include <string_view>

#include "CoreLib/Fields/FieldTable.h"

namespace Core
{

class BaseResponseMessage : public Record
{
    QUARRIN_RECORD(BaseResponseMessage)

public:
    BaseResponseMessage();

    /// Copies `messageType`, `recommendedBuildVersion`, `requiredAndroidBuildVersion`,
    /// `recommendedGameDataVersion` and `requiredGameDataVersion` onto `target`.
    BaseResponseMessage& CopyTo(BaseResponseMessage& target) const;

    RecordText messageType;
    std::int32_t recommendedBuildVersion = 0;
    std::int32_t requiredBuildVersion = 0;
    std::int32_t recommendedGameDataVersion = 0;
    std::int32_t requiredGameDataVersion = 0;
    std::int32_t requiredIOSBuildVersion = 0;
    std::int32_t requiredAndroidBuildVersion = 0;
};

/// The base of each reply class: sets `messageType` to the class's external name.
template <typename Self>
class Response : public BaseResponseMessage
{
public:
    Response() { messageType = std::string(Self::StaticType().name); }
};

/// The mark of a reply; it has no members.
class IBaseResponseMessage
{
public:
    virtual ~IBaseResponseMessage() = default;
};

/// A reply that reports a failure on the server's side; consumers test for this, never for a class.
class IErrorResponse : public IBaseResponseMessage
{
public:
    virtual std::int32_t ErrorCode() const = 0;
    virtual std::string_view ErrorMessage() const = 0;
    virtual bool ClientMustResync() const = 0;
};

/// The values of `errorCode`; other numbers may come and are shown by number.
namespace ErrorCodes
{
inline constexpr std::int32_t BAD_REQUEST = 400;
inline constexpr std::int32_t UNAUTHORIZED = 401;
inline constexpr std::int32_t NOT_FOUND = 404;
inline constexpr std::int32_t REQUEST_TIMEOUT = 408;
inline constexpr std::int32_t INTERNAL_SERVER_ERROR = 500;
inline constexpr std::int32_t BAD_GATEWAY = 502;
inline constexpr std::int32_t UNKNOWN_ERROR = 600;
inline constexpr std::int32_t EXCEPTION = 601;
inline constexpr std::int32_t SYNC_ERROR = 602;
inline constexpr std::int32_t REJECTED = 603;
inline constexpr std::int32_t USER_NOT_FOUND = 604;
inline constexpr std::int32_t INVALID_SESSION = 605;
inline constexpr std::int32_t LOGIN_DENIED = 606;
inline constexpr std::int32_t USERNAME_CHANGE_FAILED = 607;
inline constexpr std::int32_t ACCOUNT_SUSPENDED = 608;
inline constexpr std::int32_t SOCIAL_LOGIN_ERROR = 609;
inline constexpr std::int32_t SOCIAL_USER_NOT_FOUND = 610;
inline constexpr std::int32_t SOCIAL_USER_ALREADY_EXISTS = 611;
inline constexpr std::int32_t SOCIAL_PLATFORM_ALREADY_REGISTERED = 612;
inline constexpr std::int32_t SOCIAL_PLATFORM_NOT_REGISTERED = 613;
inline constexpr std::int32_t SOCIAL_PLATFORM_INVALID_AUTH = 614;
inline constexpr std::int32_t LATEST_CLIENT_VERSION_REQUIRED = 615;
inline constexpr std::int32_t LATEST_GAMEDATA_VERSION_REQUIRED = 616;
inline constexpr std::int32_t INVALID_DUNGEON_RUN = 617;
inline constexpr std::int32_t COULD_NOT_AFFORD = 618;
inline constexpr std::int32_t UNCLAIMED_PVP_REWARDS = 619;
inline constexpr std::int32_t FAILED_TO_OPEN_CHOICE_BOX = 620;
inline constexpr std::int32_t FAILED_TO_UPGRADE_BUILDING = 621;
inline constexpr std::int32_t FAILED_TO_EQUIP_ENTITY = 622;
inline constexpr std::int32_t FAILED_TO_UNEQUIP_ENTITY = 623;
inline constexpr std::int32_t BUILDING_COLLECT_ERROR = 624;
inline constexpr std::int32_t FAILED_TO_RETRIEVE_INVENTORY = 625;
inline constexpr std::int32_t FAILED_TO_CLEAR_INVENTORY = 626;
inline constexpr std::int32_t NO_STATIC_ITEMS_LEFT_TO_PURCHASE = 627;
inline constexpr std::int32_t NO_DYNAMIC_ITEMS_LEFT_TO_PURCHASE = 628;
inline constexpr std::int32_t INVALID_DYNAMIC_INVENTORY_INDEX = 629;
inline constexpr std::int32_t FAILED_TO_PAID_REFRESH_STORE = 630;
inline constexpr std::int32_t INVALID_ITEM_TYPE = 631;
inline constexpr std::int32_t ITEM_NOT_FOUND = 632;
inline constexpr std::int32_t RECONCILE_INVENTORY_FAILED = 634;

/// The constant's name of a code ("COULD_NOT_AFFORD"), or empty for a number without one.
std::string_view Name(std::int32_t code);
} // namespace ErrorCodes

} // namespace Core
