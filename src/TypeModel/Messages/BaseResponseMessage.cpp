#include "TypeModel/Messages/BaseResponseMessage.h"

#include "TypeModel/Messages/Responses.h"

namespace Core
{

BaseResponseMessage::BaseResponseMessage() : messageType("Core.BaseResponseMessage") {}

BaseResponseMessage& BaseResponseMessage::CopyTo(BaseResponseMessage& target) const
{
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

QUARRIN_DEFINE_RECORD(BaseResponseMessage, "Core.BaseResponseMessage", void,
                      {Field<&BaseResponseMessage::messageType>("messageType", 1),
                       Field<&BaseResponseMessage::recommendedBuildVersion>("recommendedBuildVersion", 2),
                       Field<&BaseResponseMessage::requiredBuildVersion>("requiredBuildVersion", 3),
                       Field<&BaseResponseMessage::recommendedGameDataVersion>("recommendedGameDataVersion", 4),
                       Field<&BaseResponseMessage::requiredGameDataVersion>("requiredGameDataVersion", 5),
                       Field<&BaseResponseMessage::requiredIOSBuildVersion>("requiredIOSBuildVersion", 6),
                       Field<&BaseResponseMessage::requiredAndroidBuildVersion>("requiredAndroidBuildVersion", 7)},
                      ResponseIncludes())

} // namespace Core
