/*
 * Lets a reply be read in two ways: by its concrete type, or through small interfaces for what
 * several kinds have in common. The container interfaces hand out profiles, blob changes and
 * leaderboard participations, and `IErrorResponse` does the same for errors, so a consumer needn't
 * know each class. The `Get...` methods return a new list, while the `Sync...` methods return
 * references into the reply, so writing through them changes it. A list built from single pointers
 * can hold null entries, so check the items and not just the size.
 */
#pragma once
/// Every reply the game server can send: one class per kind with its own
/// fields (the version header is the root's). The classes are plain data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Random/DebugCoreRandom.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Messages/BaseResponseMessage.h"
#include "TypeModel/Messages/TransferRecords.h"
#include "TypeModel/Stored/InventoryInstance.h"

namespace Core
{

/// A reply that carries user profiles; the listeners of the user cache take them from here.
class IUserDataContainer
{
public:
    virtual ~IUserDataContainer() = default;
    /// The profiles the reply carries; an empty list, or null items, when it carries none.
    virtual std::vector<std::shared_ptr<Shared::DTO::UserDTO>> GetUserDTOs() const = 0;
};

/// A reply that carries blob changes for the blob store.
class IBlobOperationsContainer
{
public:
    virtual ~IBlobOperationsContainer() = default;
    // The list comes by value: adding or removing entries leaves the reply alone, but the
    // operations it points to are shared with the reply.
    virtual std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> GetBlobOperations() const = 0;
};

/// A reply that carries leaderboard participations.
class ILeaderboardParticipantContainer
{
public:
    virtual ~ILeaderboardParticipantContainer() = default;
    // Entries can be null, since `ChallengeUserResponse` and `FetchChallengeableUsersResponse`
    // pass their pointers on without filtering.
    virtual std::vector<std::shared_ptr<Core::LeaderboardParticipant>> GetLeaderboardParticipants() const = 0;
};

/// A reply with the members of a synchronisation, read and written by the inventory and the tutorial.
class ISyncContainer : public IBlobOperationsContainer, public IUserDataContainer
{
public:
    // Hands out the pointer itself by reference, so a handler can replace the profile as well as
    // read it, and in both implementers `GetUserDTOs()` then returns the new one. The reference is
    // valid only while the reply lives.
    virtual std::shared_ptr<Shared::DTO::UserDTO>& SyncUser() = 0;
    virtual std::vector<std::shared_ptr<Core::Storage::InventoryInstance>>& SyncInventoryItems() = 0;
    // The list that `GetBlobOperations()` copies, but writable in place: entries appended here
    // appear in later calls to that method.
    virtual std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>>& SyncBlobData() = 0;
    // Neither implementer creates the progress object in advance, so the pointer is null until
    // decoding or a handler fills it.
    virtual std::shared_ptr<Shared::DTO::TutorialProgressDTO>& SyncTutorialProgress() = 0;
};

class PingResponse : public Response<PingResponse>
{
    QUARRIN_RECORD(PingResponse)

public:
};

class SuccessResponse : public Response<SuccessResponse>
{
    QUARRIN_RECORD(SuccessResponse)

public:
    SuccessResponse() = default;
    explicit SuccessResponse(std::string text) : message(std::move(text)) {}

    RecordText message;
};

// Offers its three values as plain fields and again through `IErrorResponse`.
// `UserNotFoundResponse` implements that interface without deriving from this class, so error
// handling should test for the interface and not for `ErrorResponse`.
class ErrorResponse : public Response<ErrorResponse>, public IErrorResponse
{
    QUARRIN_RECORD(ErrorResponse)

public:
    ErrorResponse() = default;
    ErrorResponse(std::int32_t code, std::string text, bool resync)
        : errorCode(code), errorMessage(std::move(text)), clientMustResync(resync)
    {
    }

    /// "[code] message", then whether the client must resynchronise.
    std::string ToString() const
    {
        // Code 5 with the text `Busy` and resync set gives `[5] Busy`, a line break, then ` Client
        // must resync=True` with its leading space. The conditional needs its parentheses because
        // `+` binds tighter than `?:`.
        return "[" + std::to_string(errorCode) + "] " + errorMessage.str() +
               "\n Client must resync=" + (clientMustResync ? "True" : "False");
    }

    std::int32_t errorCode = 0;
    RecordText errorMessage;
    bool clientMustResync = false;

    std::int32_t ErrorCode() const override { return errorCode; }
    // A view owns no text, so don't keep it beyond the life of the reply or past a change to
    // `errorMessage`.
    std::string_view ErrorMessage() const override { return errorMessage; }
    bool ClientMustResync() const override { return clientMustResync; }
};

/// Whether a login made the account or found it.
enum class ConnectAccountType : std::int32_t
{
    // Also the default in `LoginResponse`, so a reply in which the type was not set reads as a new
    // account.
    NEW_USER = 0,
    EXISTING_USER = 1,
};

class LoginResponse : public Response<LoginResponse>, public IUserDataContainer, public IBlobOperationsContainer
{
    QUARRIN_RECORD(LoginResponse)

public:
    using ConnectAccountType = Core::ConnectAccountType;

    LoginResponse() = default;
    /// The first six fields; the profile and the blob changes stay absent.
    LoginResponse(std::int64_t userId, ConnectAccountType accountType, std::string token,
                  std::vector<std::shared_ptr<SocialAccountDTO>> failed, std::string userName, SocialPlatform bound)
        : assignedUserId(userId), connectAccountType(accountType), sessionToken(std::move(token)),
          failedSocialAccounts(std::move(failed)), assignedUserName(std::move(userName)), boundSocialAccounts(bound)
    {
    }

    std::int64_t assignedUserId = 0;
    ConnectAccountType connectAccountType = ConnectAccountType::NEW_USER;
    // The one reply field registered with the `SECRET` mark. Don't copy its value into another
    // field or into a message text, where the mark is lost.
    RecordText sessionToken;
    std::vector<std::shared_ptr<SocialAccountDTO>> failedSocialAccounts;
    RecordText assignedUserName;
    SocialPlatform boundSocialAccounts = SocialPlatform::None;
    std::shared_ptr<Shared::DTO::UserDTO> userDTO;
    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> blobData;

    // Gives a list of exactly one item, which is null when `userDTO` is absent, as it is after the
    // six-argument constructor. Checking that the list isn't empty is therefore not enough.
    std::vector<std::shared_ptr<Shared::DTO::UserDTO>> GetUserDTOs() const override { return {userDTO}; }

    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> GetBlobOperations() const override { return blobData; }
};

class ConfirmSessionTokenResponse : public Response<ConfirmSessionTokenResponse>
{
    QUARRIN_RECORD(ConfirmSessionTokenResponse)

public:
    ConfirmSessionTokenResponse() = default;
    explicit ConfirmSessionTokenResponse(bool required) : loginRequired(required) {}

    // Defaults to `false`, so a reply that doesn't set it asks for no new login.
    bool loginRequired = false;
};

class LoginRejectedResponse : public Response<LoginRejectedResponse>
{
    QUARRIN_RECORD(LoginRejectedResponse)

public:
    LoginRejectedResponse() = default;
    // Three of the four arguments are strings, so a mix-up compiles. The order is title id,
    // description id, duration, reason.
    LoginRejectedResponse(std::string titleId, std::string descId, std::int64_t duration, std::string why)
        : locTitleId(std::move(titleId)), locDescId(std::move(descId)), suspensionDuration(duration),
          reason(std::move(why))
    {
    }

    RecordText locTitleId;
    RecordText locDescId;
    // The type states no unit, so sender and reader have to agree on one. An unset value can't be
    // told from a duration of 0.
    std::int64_t suspensionDuration = 0;
    RecordText reason;
};

} // namespace Core

namespace Shared::NetMessages
{

class GetInventoryResponse : public Core::Response<GetInventoryResponse>
{
    QUARRIN_RECORD(GetInventoryResponse)

public:
    GetInventoryResponse() = default;
    // Moves the list in, but the inventory objects stay shared with the caller, so the reply is
    // not a frozen snapshot of them.
    explicit GetInventoryResponse(std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> rows)
        : inventoryItems(std::move(rows))
    {
    }

    std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> inventoryItems;
};

class BuildingCollectResponse : public Core::Response<BuildingCollectResponse>
{
    QUARRIN_RECORD(BuildingCollectResponse)

public:
    // A list, although `BuildingCollectRequest` names a single building, so don't assume exactly
    // one entry.
    std::vector<std::int64_t> lastCollectedSeconds;
};

// Holds a participant but doesn't implement `ILeaderboardParticipantContainer`, so code that works
// through that interface passes it by and has to read `participant` directly. The pointer is null
// until it is set.
class LeaderboardParticipantResponse : public Core::Response<LeaderboardParticipantResponse>
{
    QUARRIN_RECORD(LeaderboardParticipantResponse)

public:
    std::shared_ptr<Core::LeaderboardParticipant> participant;
};

class LeaderboardParticipantsResponse : public Core::Response<LeaderboardParticipantsResponse>,
                                        public Core::ILeaderboardParticipantContainer
{
    QUARRIN_RECORD(LeaderboardParticipantsResponse)

public:
    std::vector<std::shared_ptr<Core::LeaderboardParticipant>> participants;

    std::vector<std::shared_ptr<Core::LeaderboardParticipant>> GetLeaderboardParticipants() const override
    {
        return participants;
    }
};

// Has the same payload as `LeaderboardParticipantsResponse` but is registered under its own name,
// so the two aren't interchangeable on the wire.
class LeaderboardParticipationResponse : public Core::Response<LeaderboardParticipationResponse>,
                                         public Core::ILeaderboardParticipantContainer
{
    QUARRIN_RECORD(LeaderboardParticipationResponse)

public:
    std::vector<std::shared_ptr<Core::LeaderboardParticipant>> participants;

    std::vector<std::shared_ptr<Core::LeaderboardParticipant>> GetLeaderboardParticipants() const override
    {
        return participants;
    }
};

class ChallengeUserResponse : public Core::Response<ChallengeUserResponse>,
                              public Core::ILeaderboardParticipantContainer
{
    QUARRIN_RECORD(ChallengeUserResponse)

public:
    ChallengeUserResponse() = default;
    // Accepts a null loadout or participation without complaint, so readers have to check both
    // pointers.
    ChallengeUserResponse(bool victory, std::shared_ptr<Shared::DTO::EntityLoadoutDTO> loadout,
                          std::vector<std::shared_ptr<Core::Data::Obtainable>> gained, std::int64_t fightSeed,
                          std::shared_ptr<Core::LeaderboardParticipant> participation)
        : won(victory), opponentLoadout(std::move(loadout)), rewards(std::move(gained)), seed(fightSeed),
          updatedParticipation(std::move(participation))
    {
    }

    bool won = false;
    std::shared_ptr<Shared::DTO::EntityLoadoutDTO> opponentLoadout;
    std::vector<std::shared_ptr<Core::Data::Obtainable>> rewards;
    std::int64_t seed = 0;
    std::shared_ptr<Core::LeaderboardParticipant> updatedParticipation;

    std::vector<std::shared_ptr<Core::LeaderboardParticipant>> GetLeaderboardParticipants() const override
    {
        // Wraps the single pointer in a list of one. If the reply has no participation the list
        // still has one entry, a null one.
        return {updatedParticipation};
    }
};

class FetchChallengeableUsersResponse : public Core::Response<FetchChallengeableUsersResponse>,
                                        public Core::IUserDataContainer,
                                        public Core::ILeaderboardParticipantContainer
{
    QUARRIN_RECORD(FetchChallengeableUsersResponse)

public:
    FetchChallengeableUsersResponse() = default;
    // The own participation is the first argument but the second member. Members are initialized
    // in declaration order, whatever order the initializers are written in, so the list here
    // follows the members.
    FetchChallengeableUsersResponse(std::shared_ptr<Core::LeaderboardParticipant> own,
                                    std::vector<std::shared_ptr<Shared::DTO::ChallengeableUserData>> offered)
        : challengeableUserDataList(std::move(offered)), self(std::move(own))
    {
    }

    std::vector<std::shared_ptr<Shared::DTO::ChallengeableUserData>> challengeableUserDataList;
    std::shared_ptr<Core::LeaderboardParticipant> self;

    // Builds a new list on each call, one entry per candidate in the same order. `self` isn't
    // included, since it is a participation and not a profile.
    std::vector<std::shared_ptr<Shared::DTO::UserDTO>> GetUserDTOs() const override
    {
        std::vector<std::shared_ptr<Shared::DTO::UserDTO>> users;
        for (const auto& candidate : challengeableUserDataList)
        {
            // A missing candidate gives a null entry and isn't skipped, so positions still match
            // `challengeableUserDataList`: with the second of three missing, the result is the
            // first user, null, the third user.
            users.push_back(candidate ? candidate->user : nullptr);
        }
        return users;
    }

    std::vector<std::shared_ptr<Core::LeaderboardParticipant>> GetLeaderboardParticipants() const override
    {
        std::vector<std::shared_ptr<Core::LeaderboardParticipant>> participants;
        // With no candidates the result is empty even if `self` is set. Code that needs the own
        // participation from such a reply has to read `self` directly.
        if (challengeableUserDataList.empty())
        {
            return participants;
        }
        // `self` goes first, so candidate i ends up at index i + 1: three candidates give four
        // entries, the first candidate at index 1. There is no null check, so entry 0 can be null.
        participants.push_back(self);
        for (const auto& candidate : challengeableUserDataList)
        {
            participants.push_back(candidate ? candidate->leaderboardParticipant : nullptr);
        }
        return participants;
    }
};

class GetServerTimeResponse : public Core::Response<GetServerTimeResponse>
{
    QUARRIN_RECORD(GetServerTimeResponse)

public:
    // Fills `time` from the system clock, unlike the defaulted constructors around it. Its body is
    // in the source file, which keeps `<chrono>` out of this header's own includes.
    GetServerTimeResponse();

    Core::DateTime time;
};

class GetUserInfoResponse : public Core::Response<GetUserInfoResponse>, public Core::IUserDataContainer
{
    QUARRIN_RECORD(GetUserInfoResponse)

public:
    GetUserInfoResponse() = default;
    explicit GetUserInfoResponse(std::vector<std::shared_ptr<Shared::DTO::UserDTO>> users)
        : userInfoList(std::move(users))
    {
    }

    std::vector<std::shared_ptr<Shared::DTO::UserDTO>> userInfoList;

    std::vector<std::shared_ptr<Shared::DTO::UserDTO>> GetUserDTOs() const override { return userInfoList; }
};

class SocialAccountLoginResponse : public Core::Response<SocialAccountLoginResponse>, public Core::IUserDataContainer
{
    QUARRIN_RECORD(SocialAccountLoginResponse)

public:
    SocialAccountLoginResponse() = default;
    /// The two profiles; `userId` stays 0.
    SocialAccountLoginResponse(std::shared_ptr<Shared::DTO::UserDTO> previous,
                               std::shared_ptr<Shared::DTO::UserDTO> next)
        : from(std::move(previous)), to(std::move(next))
    {
    }

    // Stands on its own: nothing here takes it from `from` or `to`, so whoever needs it has to set
    // it.
    std::int64_t userId = 0;
    std::shared_ptr<Shared::DTO::UserDTO> from;
    std::shared_ptr<Shared::DTO::UserDTO> to;

    // Always two entries, `from` at index 0 and `to` at index 1, and either may be null. The order
    // matters to a consumer that lets the last profile win.
    std::vector<std::shared_ptr<Shared::DTO::UserDTO>> GetUserDTOs() const override { return {from, to}; }
};

class CheckGameDataVersionResponse : public Core::Response<CheckGameDataVersionResponse>
{
    QUARRIN_RECORD(CheckGameDataVersionResponse)

public:
    CheckGameDataVersionResponse() = default;
    explicit CheckGameDataVersionResponse(std::int32_t version) : currentGameDataVersion(version) {}

    std::int32_t currentGameDataVersion = 0;
};

class LoadTutorialProgressResponse : public Core::Response<LoadTutorialProgressResponse>
{
    QUARRIN_RECORD(LoadTutorialProgressResponse)

public:
    LoadTutorialProgressResponse() = default;
    // An initializer in a constructor replaces the one at the member, so the default object isn't
    // created here at all, and a null argument leaves the field null.
    explicit LoadTutorialProgressResponse(std::shared_ptr<Shared::DTO::TutorialProgressDTO> progress)
        : tutorialProgressDTO(std::move(progress))
    {
    }

    // Not null after default construction, whereas the field of the same name in `SyncResponse`
    // starts as null. Code that handles both can't rely on the pointer being set.
    std::shared_ptr<Shared::DTO::TutorialProgressDTO> tutorialProgressDTO =
        std::make_shared<Shared::DTO::TutorialProgressDTO>();
};

// Adds no fields, so receiving this type is the whole answer.
class SaveTutorialProgressResponse : public Core::Response<SaveTutorialProgressResponse>
{
    QUARRIN_RECORD(SaveTutorialProgressResponse)

public:
};

class FetchBlobDataResponse : public Core::Response<FetchBlobDataResponse>, public Core::IBlobOperationsContainer
{
    QUARRIN_RECORD(FetchBlobDataResponse)

public:
    FetchBlobDataResponse() = default;
    explicit FetchBlobDataResponse(std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> operations)
        : blobOperations(std::move(operations))
    {
    }

    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> blobOperations;

    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> GetBlobOperations() const override
    {
        return blobOperations;
    }
};

class SendUsernameChangeResponse : public Core::Response<SendUsernameChangeResponse>, public Core::IUserDataContainer
{
    QUARRIN_RECORD(SendUsernameChangeResponse)

public:
    SendUsernameChangeResponse() = default;
    explicit SendUsernameChangeResponse(std::shared_ptr<Shared::DTO::UserDTO> user) : userDTO(std::move(user)) {}

    std::shared_ptr<Shared::DTO::UserDTO> userDTO;

    std::vector<std::shared_ptr<Shared::DTO::UserDTO>> GetUserDTOs() const override { return {userDTO}; }
};

// Keeps the four parts of a sync as public fields and offers the same ones by reference through
// `ISyncContainer`. The parts are independent: one that isn't filled stays null or empty without
// affecting the rest.
class SyncResponse : public Core::Response<SyncResponse>, public Core::ISyncContainer
{
    QUARRIN_RECORD(SyncResponse)

public:
    std::shared_ptr<Shared::DTO::UserDTO> userDTO;
    std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> inventoryItems;
    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> blobData;
    std::shared_ptr<Shared::DTO::TutorialProgressDTO> tutorialProgressDTO;

    std::vector<std::shared_ptr<Shared::DTO::UserDTO>> GetUserDTOs() const override { return {userDTO}; }

    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> GetBlobOperations() const override { return blobData; }

    std::shared_ptr<Shared::DTO::UserDTO>& SyncUser() override { return userDTO; }
    std::vector<std::shared_ptr<Core::Storage::InventoryInstance>>& SyncInventoryItems() override
    {
        return inventoryItems;
    }
    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>>& SyncBlobData() override { return blobData; }
    std::shared_ptr<Shared::DTO::TutorialProgressDTO>& SyncTutorialProgress() override { return tutorialProgressDTO; }
};

// Has the members and accessors of `SyncResponse` without inheriting from it, so a handler written
// against `ISyncContainer` takes either. On the receiving side, anything found in these members
// was put there locally, for example through the `Sync...` references.
class ExecuteDungeonResponse : public Core::Response<ExecuteDungeonResponse>, public Core::ISyncContainer
{
    QUARRIN_RECORD(ExecuteDungeonResponse)

public:
    // The members of a sync reply, none of which travels: a decoded reply holds none of them.
    std::shared_ptr<Shared::DTO::UserDTO> userDTO;
    std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> inventoryItems;
    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> blobData;
    std::shared_ptr<Shared::DTO::TutorialProgressDTO> tutorialProgressDTO;

    std::vector<std::shared_ptr<Shared::DTO::UserDTO>> GetUserDTOs() const override { return {userDTO}; }

    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> GetBlobOperations() const override { return blobData; }

    std::shared_ptr<Shared::DTO::UserDTO>& SyncUser() override { return userDTO; }
    std::vector<std::shared_ptr<Core::Storage::InventoryInstance>>& SyncInventoryItems() override
    {
        return inventoryItems;
    }
    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>>& SyncBlobData() override { return blobData; }
    std::shared_ptr<Shared::DTO::TutorialProgressDTO>& SyncTutorialProgress() override { return tutorialProgressDTO; }
};

class UserNotFoundResponse : public Core::Response<UserNotFoundResponse>, public Core::IErrorResponse
{
    QUARRIN_RECORD(UserNotFoundResponse)

public:
    UserNotFoundResponse() = default;
    // Sets the code itself, so callers give only the text and the resync flag:
    // `UserNotFoundResponse("Gone", true)` reports code 604.
    UserNotFoundResponse(std::string text, bool resync)
        : errorCode(604), errorMessage(std::move(text)), clientMustResync(resync)
    {
    }

    // Still 0 after default construction; the 604 comes from the two-argument constructor and
    // isn't a property of the type.
    std::int32_t errorCode = 0;
    Core::RecordText errorMessage;
    bool clientMustResync = false;

    std::int32_t ErrorCode() const override { return errorCode; }
    std::string_view ErrorMessage() const override { return errorMessage; }
    bool ClientMustResync() const override { return clientMustResync; }
};

// Carries only the logs. Unlike `ExecuteDungeonResponse` it has no sync members and isn't an
// `ISyncContainer`, so handlers of that interface can't be given this reply.
class DebugExecuteDungeonResponse : public Core::Response<DebugExecuteDungeonResponse>
{
    QUARRIN_RECORD(DebugExecuteDungeonResponse)

public:
    std::vector<std::shared_ptr<Core::DebugRandomLog>> randomLogs;
};

} // namespace Shared::NetMessages
