/*
 * Registers the reply types with the record system and holds the one constructor that reads the
 * clock. A registration ties a class to its full name, its base and its field list; a field ties a
 * member pointer to a wire name and a number. It is the counterpart of `QUARRIN_RECORD` in the
 * class, so a new reply needs both. Names and numbers are the contract with the other end of the
 * connection, so they must stay put when C++ members are renamed or reordered.
 */
#include "TypeModel/Messages/Responses.h"

#include <chrono>

namespace Core
{

// An empty list, as for `PingResponse`, registers a reply that adds no fields. In these lists the
// numbers start at 1 and none repeats, so a new field takes the next free one: `ErrorResponse`
// uses 1 to 3, so a fourth would be 4. Renumbering an entry breaks the match with a peer that
// still uses the old numbers. Only `sessionToken` carries the `SECRET` mark; keep it when that
// entry is edited.
QUARRIN_DEFINE_RECORD(PingResponse, "Core.PingResponse", BaseResponseMessage, {})
QUARRIN_DEFINE_RECORD(SuccessResponse, "Core.SuccessResponse", BaseResponseMessage,
                      {Field<&SuccessResponse::message>("message", 1)})
QUARRIN_DEFINE_RECORD(ErrorResponse, "Core.ErrorResponse", BaseResponseMessage,
                      {Field<&ErrorResponse::errorCode>("errorCode", 1),
                       Field<&ErrorResponse::errorMessage>("errorMessage", 2),
                       Field<&ErrorResponse::clientMustResync>("clientMustResync", 3)})
QUARRIN_DEFINE_RECORD(LoginResponse, "Core.LoginResponse", BaseResponseMessage,
                      {Field<&LoginResponse::assignedUserId>("assignedUserId", 1),
                       Field<&LoginResponse::connectAccountType>("connectAccountType", 2),
                       Field<&LoginResponse::sessionToken>("sessionToken", 3, SECRET),
                       Field<&LoginResponse::failedSocialAccounts>("failedSocialAccounts", 4),
                       Field<&LoginResponse::assignedUserName>("assignedUserName", 5),
                       Field<&LoginResponse::boundSocialAccounts>("boundSocialAccounts", 6),
                       Field<&LoginResponse::userDTO>("userDTO", 7), Field<&LoginResponse::blobData>("blobData", 8)})
QUARRIN_DEFINE_RECORD(ConfirmSessionTokenResponse, "Core.ConfirmSessionTokenResponse", BaseResponseMessage,
                      {Field<&ConfirmSessionTokenResponse::loginRequired>("loginRequired", 1)})
QUARRIN_DEFINE_RECORD(LoginRejectedResponse, "Core.LoginRejectedResponse", BaseResponseMessage,
                      {Field<&LoginRejectedResponse::locTitleId>("locTitleId", 1),
                       Field<&LoginRejectedResponse::locDescId>("locDescId", 2),
                       Field<&LoginRejectedResponse::suspensionDuration>("suspensionDuration", 3),
                       Field<&LoginRejectedResponse::reason>("reason", 4)})

} // namespace Core

namespace Shared::NetMessages
{

// Stamps the reply when it is built. An instance built on the receiving side likewise starts with
// that machine's own clock, until the `time` field is written over it.
GetServerTimeResponse::GetServerTimeResponse()
{
    // `system_clock` counts from the Unix epoch, which `steady_clock` does not. The cast drops
    // what lies below a millisecond, so 1500.9 ms becomes 1500.
    const auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
    // Without the cast above, `count()` would be in the clock's own ticks, which differ between
    // platforms: nanosecond ticks would give a number a million times too large.
    time = Core::DateTime::FromUnixMilliseconds(now.time_since_epoch().count());
}

// Some wire names differ from the members in case: `challengeableUserDataList` is sent as
// `ChallengeableUserDataList`, `self` as `Self`, `tutorialProgressDTO` as `TutorialProgressDTO`.
// Don't even them out, since the strings are what the peer sees. In `ExecuteDungeonResponse` all
// four fields have number 0, which keeps them off the wire, while `SyncResponse` numbers the same
// four 1 to 4; copying entries between the two would change what is sent.
QUARRIN_DEFINE_RECORD(GetInventoryResponse, "Shared.NetMessages.GetInventoryResponse", Core::BaseResponseMessage,
                      {Field<&GetInventoryResponse::inventoryItems>("inventoryItems", 1)})
QUARRIN_DEFINE_RECORD(BuildingCollectResponse, "Shared.NetMessages.BuildingCollectResponse", Core::BaseResponseMessage,
                      {Field<&BuildingCollectResponse::lastCollectedSeconds>("lastCollectedSeconds", 1)})
QUARRIN_DEFINE_RECORD(LeaderboardParticipantResponse, "Shared.NetMessages.LeaderboardParticipantResponse",
                      Core::BaseResponseMessage,
                      {Field<&LeaderboardParticipantResponse::participant>("participant", 1)})
QUARRIN_DEFINE_RECORD(LeaderboardParticipantsResponse, "Shared.NetMessages.LeaderboardParticipantsResponse",
                      Core::BaseResponseMessage,
                      {Field<&LeaderboardParticipantsResponse::participants>("participants", 1)})
QUARRIN_DEFINE_RECORD(LeaderboardParticipationResponse, "Shared.NetMessages.LeaderboardParticipationResponse",
                      Core::BaseResponseMessage,
                      {Field<&LeaderboardParticipationResponse::participants>("participants", 1)})
QUARRIN_DEFINE_RECORD(ChallengeUserResponse, "Shared.NetMessages.ChallengeUserResponse", Core::BaseResponseMessage,
                      {Field<&ChallengeUserResponse::won>("won", 1),
                       Field<&ChallengeUserResponse::opponentLoadout>("opponentLoadout", 2),
                       Field<&ChallengeUserResponse::rewards>("rewards", 3),
                       Field<&ChallengeUserResponse::seed>("seed", 4),
                       Field<&ChallengeUserResponse::updatedParticipation>("updatedParticipation", 5)})
QUARRIN_DEFINE_RECORD(FetchChallengeableUsersResponse, "Shared.NetMessages.FetchChallengeableUsersResponse",
                      Core::BaseResponseMessage,
                      {Field<&FetchChallengeableUsersResponse::challengeableUserDataList>("ChallengeableUserDataList",
                                                                                          1),
                       Field<&FetchChallengeableUsersResponse::self>("Self", 2)})
QUARRIN_DEFINE_RECORD(GetServerTimeResponse, "Shared.NetMessages.GetServerTimeResponse", Core::BaseResponseMessage,
                      {Field<&GetServerTimeResponse::time>("time", 1)})
QUARRIN_DEFINE_RECORD(GetUserInfoResponse, "Shared.NetMessages.GetUserInfoResponse", Core::BaseResponseMessage,
                      {Field<&GetUserInfoResponse::userInfoList>("userInfoList", 1)})
QUARRIN_DEFINE_RECORD(SocialAccountLoginResponse, "Shared.NetMessages.SocialAccountLoginResponse",
                      Core::BaseResponseMessage,
                      {Field<&SocialAccountLoginResponse::userId>("userId", 1),
                       Field<&SocialAccountLoginResponse::from>("from", 2),
                       Field<&SocialAccountLoginResponse::to>("to", 3)})
QUARRIN_DEFINE_RECORD(CheckGameDataVersionResponse, "Shared.NetMessages.CheckGameDataVersionResponse",
                      Core::BaseResponseMessage,
                      {Field<&CheckGameDataVersionResponse::currentGameDataVersion>("currentGameDataVersion", 1)})
QUARRIN_DEFINE_RECORD(LoadTutorialProgressResponse, "Shared.NetMessages.LoadTutorialProgressResponse",
                      Core::BaseResponseMessage,
                      {Field<&LoadTutorialProgressResponse::tutorialProgressDTO>("TutorialProgressDTO", 1)})
QUARRIN_DEFINE_RECORD(SaveTutorialProgressResponse, "Shared.NetMessages.SaveTutorialProgressResponse",
                      Core::BaseResponseMessage, {})
QUARRIN_DEFINE_RECORD(FetchBlobDataResponse, "Shared.NetMessages.FetchBlobDataResponse", Core::BaseResponseMessage,
                      {Field<&FetchBlobDataResponse::blobOperations>("BlobOperations", 1)})
QUARRIN_DEFINE_RECORD(SendUsernameChangeResponse, "Shared.NetMessages.SendUsernameChangeResponse",
                      Core::BaseResponseMessage, {Field<&SendUsernameChangeResponse::userDTO>("userDTO", 1)})
QUARRIN_DEFINE_RECORD(SyncResponse, "Shared.NetMessages.SyncResponse", Core::BaseResponseMessage,
                      {Field<&SyncResponse::userDTO>("userDTO", 1),
                       Field<&SyncResponse::inventoryItems>("inventoryItems", 2),
                       Field<&SyncResponse::blobData>("blobData", 3),
                       Field<&SyncResponse::tutorialProgressDTO>("TutorialProgressDTO", 4)})
QUARRIN_DEFINE_RECORD(ExecuteDungeonResponse, "Shared.NetMessages.ExecuteDungeonResponse", Core::BaseResponseMessage,
                      {Field<&ExecuteDungeonResponse::userDTO>("userDTO", 0),
                       Field<&ExecuteDungeonResponse::inventoryItems>("inventoryItems", 0),
                       Field<&ExecuteDungeonResponse::blobData>("blobData", 0),
                       Field<&ExecuteDungeonResponse::tutorialProgressDTO>("TutorialProgressDTO", 0)})
QUARRIN_DEFINE_RECORD(UserNotFoundResponse, "Shared.NetMessages.UserNotFoundResponse", Core::BaseResponseMessage,
                      {Field<&UserNotFoundResponse::errorCode>("errorCode", 1),
                       Field<&UserNotFoundResponse::errorMessage>("errorMessage", 2),
                       Field<&UserNotFoundResponse::clientMustResync>("clientMustResync", 3)})
QUARRIN_DEFINE_RECORD(DebugExecuteDungeonResponse, "Shared.NetMessages.DebugExecuteDungeonResponse",
                      Core::BaseResponseMessage, {Field<&DebugExecuteDungeonResponse::randomLogs>("RandomLogs", 1)})

} // namespace Shared::NetMessages
