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

class ErrorResponse : public Response<ErrorResponse>, public IErrorResponse
{
    QUARRIN_RECORD(ErrorResponse)

public:
    ErrorResponse() = default;
    ErrorResponse(std::int32_t code, std::string text, bool resync)
        : errorCode(code), errorMessage(std::move(text)), clientMustResync(resync)
    {
    }

    std::int32_t errorCode = 0;
    RecordText errorMessage;
    bool clientMustResync = false;

    std::int32_t ErrorCode() const override { return errorCode; }
    std::string_view ErrorMessage() const override { return errorMessage; }
    bool ClientMustResync() const override { return clientMustResync; }
};

class LoginResponse : public Response<LoginResponse>
{
    QUARRIN_RECORD(LoginResponse)

public:
    enum class ConnectAccountType : std::int32_t
    {
        NEW_USER = 0,
        EXISTING_USER = 1,
    };

    std::int64_t assignedUserId = 0;
    ConnectAccountType connectAccountType = ConnectAccountType::NEW_USER;
    RecordText sessionToken;
    std::vector<std::shared_ptr<SocialAccountDTO>> failedSocialAccounts;
    RecordText assignedUserName;
    SocialPlatform boundSocialAccounts = SocialPlatform::None;
    std::shared_ptr<Shared::DTO::UserDTO> userDTO;
    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> blobData;
};

class ConfirmSessionTokenResponse : public Response<ConfirmSessionTokenResponse>
{
    QUARRIN_RECORD(ConfirmSessionTokenResponse)

public:
    bool loginRequired = false;
};

class LoginRejectedResponse : public Response<LoginRejectedResponse>
{
    QUARRIN_RECORD(LoginRejectedResponse)

public:
    RecordText locTitleId;
    RecordText locDescId;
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
    std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> inventoryItems;
};

class BuildingCollectResponse : public Core::Response<BuildingCollectResponse>
{
    QUARRIN_RECORD(BuildingCollectResponse)

public:
    std::vector<std::int64_t> lastCollectedSeconds;
};

class LeaderboardParticipantResponse : public Core::Response<LeaderboardParticipantResponse>
{
    QUARRIN_RECORD(LeaderboardParticipantResponse)

public:
    std::shared_ptr<Core::LeaderboardParticipant> participant;
};

class LeaderboardParticipantsResponse : public Core::Response<LeaderboardParticipantsResponse>
{
    QUARRIN_RECORD(LeaderboardParticipantsResponse)

public:
    std::vector<std::shared_ptr<Core::LeaderboardParticipant>> participants;
};

class LeaderboardParticipationResponse : public Core::Response<LeaderboardParticipationResponse>
{
    QUARRIN_RECORD(LeaderboardParticipationResponse)

public:
    std::vector<std::shared_ptr<Core::LeaderboardParticipant>> participants;
};

class ChallengeUserResponse : public Core::Response<ChallengeUserResponse>
{
    QUARRIN_RECORD(ChallengeUserResponse)

public:
    bool won = false;
    std::shared_ptr<Shared::DTO::EntityLoadoutDTO> opponentLoadout;
    std::vector<std::shared_ptr<Core::Data::Obtainable>> rewards;
    std::int64_t seed = 0;
    std::shared_ptr<Core::LeaderboardParticipant> updatedParticipation;
};

class FetchChallengeableUsersResponse : public Core::Response<FetchChallengeableUsersResponse>
{
    QUARRIN_RECORD(FetchChallengeableUsersResponse)

public:
    std::vector<std::shared_ptr<Shared::DTO::ChallengeableUserData>> challengeableUserDataList;
    std::shared_ptr<Core::LeaderboardParticipant> self;
};

class GetServerTimeResponse : public Core::Response<GetServerTimeResponse>
{
    QUARRIN_RECORD(GetServerTimeResponse)

public:
    GetServerTimeResponse();

    Core::DateTime time;
};

class GetUserInfoResponse : public Core::Response<GetUserInfoResponse>
{
    QUARRIN_RECORD(GetUserInfoResponse)

public:
    std::vector<std::shared_ptr<Shared::DTO::UserDTO>> userInfoList;
};

class SocialAccountLoginResponse : public Core::Response<SocialAccountLoginResponse>
{
    QUARRIN_RECORD(SocialAccountLoginResponse)

public:
    std::int64_t userId = 0;
    std::shared_ptr<Shared::DTO::UserDTO> from;
    std::shared_ptr<Shared::DTO::UserDTO> to;
};

class CheckGameDataVersionResponse : public Core::Response<CheckGameDataVersionResponse>
{
    QUARRIN_RECORD(CheckGameDataVersionResponse)

public:
    std::int32_t currentGameDataVersion = 0;
};

class LoadTutorialProgressResponse : public Core::Response<LoadTutorialProgressResponse>
{
    QUARRIN_RECORD(LoadTutorialProgressResponse)

public:
    std::shared_ptr<Shared::DTO::TutorialProgressDTO> tutorialProgressDTO =
        std::make_shared<Shared::DTO::TutorialProgressDTO>();
};

class SaveTutorialProgressResponse : public Core::Response<SaveTutorialProgressResponse>
{
    QUARRIN_RECORD(SaveTutorialProgressResponse)

public:
};

class FetchBlobDataResponse : public Core::Response<FetchBlobDataResponse>
{
    QUARRIN_RECORD(FetchBlobDataResponse)

public:
    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> blobOperations;
};

class SendUsernameChangeResponse : public Core::Response<SendUsernameChangeResponse>
{
    QUARRIN_RECORD(SendUsernameChangeResponse)

public:
    std::shared_ptr<Shared::DTO::UserDTO> userDTO;
};

class SyncResponse : public Core::Response<SyncResponse>
{
    QUARRIN_RECORD(SyncResponse)

public:
    std::shared_ptr<Shared::DTO::UserDTO> userDTO;
    std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> inventoryItems;
    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> blobData;
    std::shared_ptr<Shared::DTO::TutorialProgressDTO> tutorialProgressDTO;
};

class ExecuteDungeonResponse : public Core::Response<ExecuteDungeonResponse>
{
    QUARRIN_RECORD(ExecuteDungeonResponse)

public:
    // The members of a sync reply, none of which travels: a decoded reply holds none of them.
    std::shared_ptr<Shared::DTO::UserDTO> userDTO;
    std::vector<std::shared_ptr<Core::Storage::InventoryInstance>> inventoryItems;
    std::vector<std::shared_ptr<Shared::DTO::BlobDataOperation>> blobData;
    std::shared_ptr<Shared::DTO::TutorialProgressDTO> tutorialProgressDTO;
};

class UserNotFoundResponse : public Core::Response<UserNotFoundResponse>, public Core::IErrorResponse
{
    QUARRIN_RECORD(UserNotFoundResponse)

public:
    UserNotFoundResponse() = default;
    UserNotFoundResponse(std::string text, bool resync)
        : errorCode(604), errorMessage(std::move(text)), clientMustResync(resync)
    {
    }

    std::int32_t errorCode = 0;
    Core::RecordText errorMessage;
    bool clientMustResync = false;

    std::int32_t ErrorCode() const override { return errorCode; }
    std::string_view ErrorMessage() const override { return errorMessage; }
    bool ClientMustResync() const override { return clientMustResync; }
};

class DebugExecuteDungeonResponse : public Core::Response<DebugExecuteDungeonResponse>
{
    QUARRIN_RECORD(DebugExecuteDungeonResponse)

public:
    std::vector<std::shared_ptr<Core::DebugRandomLog>> randomLogs;
};

} // namespace Shared::NetMessages
