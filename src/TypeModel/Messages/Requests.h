/*
 * Pairs what is sent with where it goes. A concrete type derives from `Request<itself>`, so the
 * base knows the exact type, and holds a static `NETWORK_REQUEST` that can be read from the class
 * without an instance. A sender uses a value constructor or assigns the public fields;
 * `RequestCollectionRequest` can then gather several requests by base pointer. The four types that
 * record decisions also implement `IChoiceRequest`, so their choices can be read without knowing
 * the kind. Field values aren't checked here: unset ids are 0, unset lists are empty and most
 * unset pointers are null.
 */
#pragma once
/// Every request the client can send: one class per kind, each with its
/// endpoint declaration and its own fields (the header is the root's). The
/// classes are plain data; the senders fill them.

#include <cstdint>
#include <memory>
#include <vector>

#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Messages/BaseRequestMessage.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{

// The path stops at the bare `api/main` prefix, where the other `api/main/...` types add an
// action. It adds no fields, so an instance carries only what it inherits.
class PingRequest : public Request<PingRequest>
{
    QUARRIN_RECORD(PingRequest)

public:
    static constexpr NetworkRequestAttribute NETWORK_REQUEST{"api/main", RequestAuthorizationType::OnlineOnly};
};

class LoginRequest : public Request<LoginRequest>
{
    QUARRIN_RECORD(LoginRequest)

public:
    // The third argument is written out as `false` only here and in `ConfirmSessionTokenRequest`;
    // the other declarations leave it at its default. Dropping it would still compile, so keep it
    // when the declaration is edited.
    static constexpr NetworkRequestAttribute NETWORK_REQUEST{"api/account/login",
                                                             RequestAuthorizationType::OfflineCapable, false};

    LoginRequest() = default;
    // Takes the list by value and moves it in, so a caller that passes a temporary avoids copying
    // the vector. The accounts themselves stay shared with whoever else holds them.
    LoginRequest(std::int64_t playerId, std::vector<std::shared_ptr<SocialAccountDTO>> accounts)
        : availableSocialAccountDTO(std::move(accounts))
    {
        // `userId` belongs to a base class, so it can't stand in the initializer list and is
        // assigned in the body.
        userId = playerId;
    }

    std::vector<std::shared_ptr<Core::SocialAccountDTO>> availableSocialAccountDTO;
};

class DisconnectRequest : public Request<DisconnectRequest>
{
    QUARRIN_RECORD(DisconnectRequest)

public:
    static constexpr NetworkRequestAttribute NETWORK_REQUEST{"api/account/disconnect",
                                                             RequestAuthorizationType::OnlineOnly};
};

// Bundles several requests into one message. The elements are held by base pointer, so different
// kinds can sit side by side, and the vector keeps the order in which they were added.
class RequestCollectionRequest : public Request<RequestCollectionRequest>
{
    QUARRIN_RECORD(RequestCollectionRequest)

public:
    // `SyncRequest` declares this same path, so the path alone doesn't tell the two kinds apart.
    // Code that maps a path back to a type needs the record type as well.
    static constexpr NetworkRequestAttribute NETWORK_REQUEST{"api/main/Sync", RequestAuthorizationType::OnlineOnly};

    RequestCollectionRequest() = default;
    // The collected objects aren't cloned: ownership is shared, so a later change to a request
    // that was handed in also shows up here. An empty list is accepted and gives an empty
    // collection.
    explicit RequestCollectionRequest(std::vector<std::shared_ptr<Core::BaseRequestMessage>> collected)
        : requests(std::move(collected))
    {
    }

    std::vector<std::shared_ptr<Core::BaseRequestMessage>> requests;
};

// Declares no field for a token, so whatever identifies the session has to come from the inherited
// part of the message or from the transport.
class ConfirmSessionTokenRequest : public Request<ConfirmSessionTokenRequest>
{
    QUARRIN_RECORD(ConfirmSessionTokenRequest)

public:
    static constexpr NetworkRequestAttribute NETWORK_REQUEST{"api/account/ConfirmSessionToken",
                                                             RequestAuthorizationType::OnlineOnly, false};
};

} // namespace Core

namespace Shared::NetMessages
{

/// A request that carries the player's recorded choices, in the order they were made.
class IChoiceRequest
{
public:
    // Lets a request be destroyed through this interface. The interface has no link to
    // `BaseRequestMessage`, so reaching it from a base request pointer takes a cross-cast such as
    // `dynamic_cast`.
    virtual ~IChoiceRequest() = default;
    // Returns a reference to the list inside the request, not a copy. It is valid only while the
    // request lives, and it shows later edits to that list.
    virtual const std::vector<std::int32_t>& Choices() const = 0;
};

class GetInventoryRequest : public Core::Request<GetInventoryRequest>
{
    QUARRIN_RECORD(GetInventoryRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/GetInventory",
                                                                   Core::RequestAuthorizationType::OfflineCapable};
};

// Reports a whole run in one message. `sequence`, `choices` and `roomResults` are separate vectors
// and nothing here keeps their lengths equal, so a reader must not index one by the size of
// another.
class ExecuteDungeonRequest : public Core::Request<ExecuteDungeonRequest>, public IChoiceRequest
{
    QUARRIN_RECORD(ExecuteDungeonRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/ExecuteDungeon",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    /// How a run ended (bit flags; a finished run sends exactly one of the three).
    enum class CompletionType : std::int32_t
    {
        // The starting value of `completion`, so a request whose outcome was not filled in doesn't
        // pass for a win, a loss or a withdrawal.
        None = 0,
        // The values are single bits, so a mask of several outcomes fits one integer: `Win` and
        // `Lose` together are 2 | 4 = 6. A scoped enum has no built-in `|`, so building such a
        // mask takes casts through `std::int32_t`. A new outcome would take the next free bit, 8.
        Withdraw = 1,
        Win = 2,
        Lose = 4,
    };

    // A 64-bit id, as in `StartDungeonRequest`. The debug variant has a 32-bit `scrollDefId` in
    // its place, so don't copy a value from one to the other.
    std::int64_t scrollId = 0;
    std::vector<std::int32_t> sequence;
    CompletionType completion = CompletionType::None;
    std::vector<std::int32_t> choices;
    std::vector<std::int32_t> roomResults;

    // Serves the interface straight from the public field, so filling `choices` is all a sender
    // has to do and there is no second copy to keep up to date.
    const std::vector<std::int32_t>& Choices() const override { return choices; }
};

class EntityPaidLevelRequest : public Core::Request<EntityPaidLevelRequest>
{
    QUARRIN_RECORD(EntityPaidLevelRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/EntityPaidLevel",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    // There is no value constructor, so forgetting this assignment still compiles and the request
    // goes out with id 0.
    std::int64_t entityId = 0;
};

class BuildingUpgradeRequest : public Core::Request<BuildingUpgradeRequest>
{
    QUARRIN_RECORD(BuildingUpgradeRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/BuildingUpgrade",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    std::int64_t buildingId = 0;
    // The upgrade is named by text, not by an enum or a number, so the compiler can't catch a
    // misspelled name.
    Core::RecordText upgrade;
    bool isPremium = false;
};

// Has the same two fields as `EntityUnEquipRequest`; only the type and its path tell equipping
// from unequipping. Building the wrong one of the pair compiles and sends the same ids with the
// opposite meaning.
class EntityEquipRequest : public Core::Request<EntityEquipRequest>
{
    QUARRIN_RECORD(EntityEquipRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/EntityEquip",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    // Both ids have the same type, so a swap of `sourceId` and `targetId` goes unnoticed by the
    // compiler.
    std::int64_t sourceId = 0;
    std::int64_t targetId = 0;
};

class EntityUnEquipRequest : public Core::Request<EntityUnEquipRequest>
{
    QUARRIN_RECORD(EntityUnEquipRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/EntityUnEquip",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    std::int64_t sourceId = 0;
    std::int64_t targetId = 0;
};

class BuildingCollectRequest : public Core::Request<BuildingCollectRequest>
{
    QUARRIN_RECORD(BuildingCollectRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/BuildingCollect",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    std::int64_t buildingId = 0;
    // Defaults to `false`, so the sender has to state explicitly that an ad was watched.
    bool adWatched = false;
};

class OpenChoiceBoxRequest : public Core::Request<OpenChoiceBoxRequest>, public IChoiceRequest
{
    QUARRIN_RECORD(OpenChoiceBoxRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/OpenChoiceBox",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    OpenChoiceBoxRequest() = default;
    // Moves the finished list into `choices`, which `Choices()` then hands out. Default
    // construction followed by assignment gives the same result.
    OpenChoiceBoxRequest(std::int64_t box, std::vector<std::int32_t> recorded)
        : boxId(box), choices(std::move(recorded))
    {
    }

    std::int64_t boxId = 0;
    std::vector<std::int32_t> choices;

    const std::vector<std::int32_t>& Choices() const override { return choices; }
};

class CraftRequest : public Core::Request<CraftRequest>, public IChoiceRequest
{
    QUARRIN_RECORD(CraftRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/Craft",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    // The vector keeps order and allows the same id twice; nothing here removes duplicates.
    std::vector<std::int64_t> componentIds;
    std::int32_t paidTarget = 0;
    bool isPremium = false;
    std::vector<std::int32_t> choices;

    const std::vector<std::int32_t>& Choices() const override { return choices; }
};

class StoreStaticPurchaseRequest : public Core::Request<StoreStaticPurchaseRequest>
{
    QUARRIN_RECORD(StoreStaticPurchaseRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/StoreStaticPurchase",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    std::int64_t storeId = 0;
    std::int32_t index = 0;
    bool isPremium = false;
};

// Repeats the three fields of `StoreStaticPurchaseRequest` and adds `dynamicIndex`. The two types
// aren't related by inheritance, so a field added to one has to be added to the other by hand.
class StoreDynamicPurchaseRequest : public Core::Request<StoreDynamicPurchaseRequest>
{
    QUARRIN_RECORD(StoreDynamicPurchaseRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/StoreDynamicPurchase",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    std::int64_t storeId = 0;
    std::int32_t index = 0;
    bool isPremium = false;
    // An unset value reads 0, just like a deliberate 0, so a receiver can't tell that it was
    // forgotten. The same goes for `index`.
    std::int32_t dynamicIndex = 0;
};

class LeaderboardParticipantRequest : public Core::Request<LeaderboardParticipantRequest>
{
    QUARRIN_RECORD(LeaderboardParticipantRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/LeaderboardParticipant",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    LeaderboardParticipantRequest() = default;
    // The participant comes first, then the leaderboard. Both are 32-bit integers, so swapped
    // arguments compile: `(12, 3)` means participant 12 on leaderboard 3.
    LeaderboardParticipantRequest(std::int32_t participant, std::int32_t leaderboard)
        : participantId(participant), leaderboardId(leaderboard)
    {
    }

    std::int32_t participantId = 0;
    std::int32_t leaderboardId = 0;
};

// Asks by rank, so it has no participant id. The three fields share one integer type and there is
// no value constructor, so a sender sets them by name.
class LeaderboardParticipantsRequest : public Core::Request<LeaderboardParticipantsRequest>
{
    QUARRIN_RECORD(LeaderboardParticipantsRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/LeaderboardParticipants",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    std::int32_t leaderboardId = 0;
    std::int32_t rank = 0;
    std::int32_t range = 0;
};

// Names only the participant and no leaderboard. `LeaderboardParticipationResponse` holds a list,
// not a single participation.
class LeaderboardParticipationRequest : public Core::Request<LeaderboardParticipationRequest>
{
    QUARRIN_RECORD(LeaderboardParticipationRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/LeaderboardParticipation",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    LeaderboardParticipationRequest() = default;
    explicit LeaderboardParticipationRequest(std::int32_t participant) : participantId(participant) {}

    std::int32_t participantId = 0;
};

class LeaderboardClaimRewardsRequest : public Core::Request<LeaderboardClaimRewardsRequest>
{
    QUARRIN_RECORD(LeaderboardClaimRewardsRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/LeaderboardClaimRewards",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    // `LeaderboardParticipantRequest` holds the same two ids but has a value constructor; here
    // both must be assigned one by one or they go out as 0.
    std::int32_t participantId = 0;
    std::int32_t leaderboardId = 0;
};

class ChallengeUserRequest : public Core::Request<ChallengeUserRequest>
{
    QUARRIN_RECORD(ChallengeUserRequest)

public:
    // The path says `ChallengePlayer` while the class says `ChallengeUser`, so a path can't be
    // derived from the class name.
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/ChallengePlayer",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    ChallengeUserRequest() = default;
    // The parameter is the user to challenge, and inside this constructor it hides the inherited
    // `userId` that `LoginRequest` sets. Only `targetUserId` is filled; the inherited member is
    // left as it was.
    explicit ChallengeUserRequest(std::int64_t userId) : targetUserId(userId) {}

    std::int64_t targetUserId = 0;
};

class FetchChallengeableUsersRequest : public Core::Request<FetchChallengeableUsersRequest>
{
    QUARRIN_RECORD(FetchChallengeableUsersRequest)

public:
    // Passes only the authorization type and no path, as do `LogoutRequest`,
    // `CheckGameDataVersionRequest` and `SetEntityLoadoutRequest`. Code that reads a path from
    // `NETWORK_REQUEST` has to allow for these four.
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{Core::RequestAuthorizationType::OnlineOnly};

    enum class FetchType : std::int32_t
    {
        // A default-constructed request has this value, so asking for a free or paid refresh is a
        // deliberate step. The numbers are written out so that reordering the names can't shift
        // them.
        Default = 0,
        FreeRefresh = 1,
        PaidRefresh = 2,
    };

    FetchChallengeableUsersRequest() = default;
    explicit FetchChallengeableUsersRequest(FetchType type) : updateType(type) {}

    FetchType updateType = FetchType::Default;
};

class GetServerTimeRequest : public Core::Request<GetServerTimeRequest>
{
    QUARRIN_RECORD(GetServerTimeRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/system/GetServerTime",
                                                                   Core::RequestAuthorizationType::OnlineOnly};
};

class GetUserInfoRequest : public Core::Request<GetUserInfoRequest>
{
    QUARRIN_RECORD(GetUserInfoRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/GetUserInfo",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    GetUserInfoRequest() = default;
    explicit GetUserInfoRequest(std::vector<std::int64_t> userIds) : targetUserIDs(std::move(userIds)) {}

    // Asks for several users at once. Nothing here promises that the list in `GetUserInfoResponse`
    // has the same length or order.
    std::vector<std::int64_t> targetUserIDs;
};

// Binding, unbinding and logging in with a social account are three types with the same single
// payload, told apart by type and path. A change to that payload has to be repeated in all three.
class BindSocialAccountRequest : public Core::Request<BindSocialAccountRequest>
{
    QUARRIN_RECORD(BindSocialAccountRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/account/BindSocialAccount",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    BindSocialAccountRequest() = default;
    explicit BindSocialAccountRequest(std::shared_ptr<Core::SocialAccountDTO> account)
        : socialAccountDTO(std::move(account))
    {
    }

    // Null after default construction, and the value constructor accepts a null pointer too, so a
    // reader has to check before dereferencing.
    std::shared_ptr<Core::SocialAccountDTO> socialAccountDTO;
};

class UnbindSocialAccountRequest : public Core::Request<UnbindSocialAccountRequest>
{
    QUARRIN_RECORD(UnbindSocialAccountRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/account/UnbindSocialAccount",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    UnbindSocialAccountRequest() = default;
    explicit UnbindSocialAccountRequest(std::shared_ptr<Core::SocialAccountDTO> account)
        : socialAccountDTO(std::move(account))
    {
    }

    std::shared_ptr<Core::SocialAccountDTO> socialAccountDTO;
};

// Carries one chosen account, whereas `LoginRequest` carries a list of available ones.
class SocialAccountLoginRequest : public Core::Request<SocialAccountLoginRequest>
{
    QUARRIN_RECORD(SocialAccountLoginRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/account/SocialAccountLogin",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    SocialAccountLoginRequest() = default;
    explicit SocialAccountLoginRequest(std::shared_ptr<Core::SocialAccountDTO> account)
        : socialAccountDTO(std::move(account))
    {
    }

    std::shared_ptr<Core::SocialAccountDTO> socialAccountDTO;
};

class LogoutRequest : public Core::Request<LogoutRequest>
{
    QUARRIN_RECORD(LogoutRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{Core::RequestAuthorizationType::OnlineOnly};
};

class DeleteAccountRequest : public Core::Request<DeleteAccountRequest>
{
    QUARRIN_RECORD(DeleteAccountRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/account/DeleteAccount",
                                                                   Core::RequestAuthorizationType::OnlineOnly};
};

// Adds no field for the client's own version. The number to compare with comes back in
// `CheckGameDataVersionResponse::currentGameDataVersion`.
class CheckGameDataVersionRequest : public Core::Request<CheckGameDataVersionRequest>
{
    QUARRIN_RECORD(CheckGameDataVersionRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{Core::RequestAuthorizationType::OnlineOnly};
};

class StartDungeonRequest : public Core::Request<StartDungeonRequest>
{
    QUARRIN_RECORD(StartDungeonRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/StartDungeon",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    std::int64_t scrollId = 0;
};

class SalvagerPurchaseRequest : public Core::Request<SalvagerPurchaseRequest>
{
    QUARRIN_RECORD(SalvagerPurchaseRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/SalvagerPurchase",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    std::int64_t salvagerId = 0;
    std::int32_t itemIndex = 0;
    bool isPremium = false;
};

class SetEntityLoadoutRequest : public Core::Request<SetEntityLoadoutRequest>
{
    QUARRIN_RECORD(SetEntityLoadoutRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{Core::RequestAuthorizationType::OfflineCapable};

    SetEntityLoadoutRequest() = default;
    // The list to unequip comes before the list to equip. Both have the same type, so a swap
    // compiles and reverses the request: `(7, {1}, {2, 3})` unequips 1 from source 7 and equips 2
    // and 3.
    SetEntityLoadoutRequest(std::int64_t source, std::vector<std::int64_t> unequip, std::vector<std::int64_t> equip)
        : sourceId(source), unequipIds(std::move(unequip)), equipIds(std::move(equip))
    {
    }

    std::int64_t sourceId = 0;
    // Either list may be empty, and nothing here stops an id from being in both. One message
    // covers the whole change, where `EntityEquipRequest` and `EntityUnEquipRequest` name a single
    // pair of ids.
    std::vector<std::int64_t> unequipIds;
    std::vector<std::int64_t> equipIds;
};

class LoadTutorialProgressRequest : public Core::Request<LoadTutorialProgressRequest>
{
    QUARRIN_RECORD(LoadTutorialProgressRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/LoadTutorialProgress",
                                                                   Core::RequestAuthorizationType::OnlineOnly};
};

class SaveTutorialProgressRequest : public Core::Request<SaveTutorialProgressRequest>
{
    QUARRIN_RECORD(SaveTutorialProgressRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/SaveTutorialProgress",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    // Starts as a new object instead of null, so a sender can write to it directly. The
    // initializer runs for each request built, so two requests don't share one by default.
    std::shared_ptr<Shared::DTO::TutorialProgressDTO> tutorialProgressDTO =
        std::make_shared<Shared::DTO::TutorialProgressDTO>();
};

class FetchBlobDataRequest : public Core::Request<FetchBlobDataRequest>
{
    QUARRIN_RECORD(FetchBlobDataRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/FetchBlobData",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    FetchBlobDataRequest() = default;
    // The ids serve local code only: a request rebuilt from its encoded form has an empty list,
    // whatever was passed here.
    explicit FetchBlobDataRequest(std::vector<std::int64_t> ids) : blobIds(std::move(ids)) {}

    /// The blobs asked for; not on the wire, so the request travels empty.
    std::vector<std::int64_t> blobIds;
};

// Uses the same `BlobDataOperation` type that `FetchBlobDataResponse` brings back, so one
// representation serves both directions. Unlike the fetch, it is declared `OnlineOnly`.
class SendBlobDataRequest : public Core::Request<SendBlobDataRequest>
{
    QUARRIN_RECORD(SendBlobDataRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/SendBlobData",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    SendBlobDataRequest() = default;
    explicit SendBlobDataRequest(std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> operations)
        : blobOperations(std::move(operations))
    {
    }

    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> blobOperations;
};

class SendUsernameChangeRequest : public Core::Request<SendUsernameChangeRequest>
{
    QUARRIN_RECORD(SendUsernameChangeRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/account/SendUsernameChange",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    SendUsernameChangeRequest() = default;
    // Takes an ordinary string, so callers needn't build a `RecordText`. No length or character
    // check takes place here.
    explicit SendUsernameChangeRequest(std::string name) : userName(std::move(name)) {}

    Core::RecordText userName;
};

class StorePaidRefreshRequest : public Core::Request<StorePaidRefreshRequest>
{
    QUARRIN_RECORD(StorePaidRefreshRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/StorePaidRefresh",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    std::int64_t storeId = 0;
};

class SyncRequest : public Core::Request<SyncRequest>
{
    QUARRIN_RECORD(SyncRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/Sync",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    /// What to synchronise, as bits.
    enum class SyncOptions : std::int32_t
    {
        // The default of `syncOptions`, so a request selects nothing until options are set.
        None = 0,
        // The parts are single bits and can be combined: inventory and tutorial together are 1 | 4
        // = 5, and testing that for blobs, 5 & 2, gives 0. A scoped enum has no built-in `|` or
        // `&`, so both take casts to `std::int32_t`.
        Inventory = 1,
        Blob = 2,
        Tutorial = 4,
    };

    SyncRequest() = default;
    // `rows` can be left out, which gives an empty list. Options and rows are stored
    // independently: passing rows doesn't set the `Inventory` bit, so the caller has to set both.
    explicit SyncRequest(SyncOptions options, std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> rows = {})
        : syncOptions(options), inventoryItems(std::move(rows))
    {
    }

    SyncOptions syncOptions = SyncOptions::None;
    // Shares the inventory objects instead of copying them, so a change made to one before the
    // message is encoded goes out with it.
    std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> inventoryItems;
};

class CancelCurrentDungeonRequest : public Core::Request<CancelCurrentDungeonRequest>
{
    QUARRIN_RECORD(CancelCurrentDungeonRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/CancelCurrentDungeon",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    CancelCurrentDungeonRequest() = default;
    explicit CancelCurrentDungeonRequest(std::int64_t id) : originItemId(id) {}

    std::int64_t originItemId = 0;
};

// The numbers start at 0 and the texts are filled separately, so a value that could not be read
// looks like a real 0. The types state no unit, so sender and receiver have to agree on how
// `memory` and `graphicsMemorySize` are measured.
class SendDeviceStatsRequest : public Core::Request<SendDeviceStatsRequest>
{
    QUARRIN_RECORD(SendDeviceStatsRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/SendDeviceStats",
                                                                   Core::RequestAuthorizationType::OnlineOnly};

    Core::RecordText deviceModel;
    std::int32_t memory = 0;
    std::int32_t maxTextureSize = 0;
    Core::RecordText graphicsDeviceName;
    Core::RecordText graphicsDeviceType;
    std::int32_t graphicsMemorySize = 0;
    Core::RecordText currentPlatform;
};

class DebugAddObtainablesRequest : public Core::Request<DebugAddObtainablesRequest>
{
    QUARRIN_RECORD(DebugAddObtainablesRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/DebugAddObtainables",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    std::vector<std::shared_ptr<Core::Data::Obtainable>> obtainables;
};

// Mirrors `ExecuteDungeonRequest` but names the scroll by `scrollDefId` and adds a `level`. The
// fields are repeated, not inherited, so one added there has to be added here too if debug runs
// need it.
class DebugExecuteDungeonRequest : public Core::Request<DebugExecuteDungeonRequest>, public IChoiceRequest
{
    QUARRIN_RECORD(DebugExecuteDungeonRequest)

public:
    static constexpr Core::NetworkRequestAttribute NETWORK_REQUEST{"api/main/DebugExecuteDungeon",
                                                                   Core::RequestAuthorizationType::OfflineCapable};

    std::int32_t scrollDefId = 0;
    std::vector<std::int32_t> sequence;
    // Borrows the enum of `ExecuteDungeonRequest`, so an outcome added there is available here
    // without a second definition.
    ExecuteDungeonRequest::CompletionType completion = ExecuteDungeonRequest::CompletionType::None;
    std::vector<std::int32_t> choices;
    std::vector<std::int32_t> roomResults;
    std::int64_t level = 0;

    const std::vector<std::int32_t>& Choices() const override { return choices; }
};

} // namespace Shared::NetMessages
