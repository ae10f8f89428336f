/*
 * Builds the path a request is sent to and the wire table of the root that requests share. The
 * table ties the header fields to numbers and gives each derived class an include tag, so the
 * root, its fields and the tags are kept in step here. EndpointPath works from the class's
 * declaration first and falls back on the class name registered in its table, which makes that
 * name part of the server's address scheme.
 */
#include "TypeModel/Messages/BaseRequestMessage.h"

#include "TypeModel/Messages/Requests.h"

namespace Core
{

// Holds only for a plain root object: for a derived class this runs first, and the body of
// Request<Self> then overwrites the name. The literal has to match the name given in the record
// definition below.
BaseRequestMessage::BaseRequestMessage() : messageType("Core.BaseRequestMessage") {}

std::string BaseRequestMessage::EndpointPath() const
{
    // A virtual call: Request<Self> answers with the address of Self::NETWORK_REQUEST, so null
    // comes only from a class that does not override the root's version.
    const NetworkRequestAttribute* declaration = GetNetworkRequestAttribute();
    if (declaration == nullptr)
    {
        return "api/main";
    }
    // A declared path is returned whole, without "api/main/" in front, so a declaration has to
    // spell out its full path.
    if (!declaration->apiPath.empty())
    {
        return std::string(declaration->apiPath);
    }
    // For a name without a dot, rfind gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    const std::string_view fullName = Type().name;
    std::string name(fullName.substr(fullName.rfind('.') + 1));
    // The search resumes at the cut because the rest of the name has moved down to that place.
    // "Shared.NetMessages.GetInventoryRequest" ends as "GetInventory", and
    // "Core.RequestCollectionRequest" loses both ends and becomes "Collection".
    for (std::size_t at = name.find("Request"); at != std::string::npos; at = name.find("Request", at))
    {
        // 7 is the length of "Request"; each pass shortens the name, so the loop ends.
        name.erase(at, 7);
    }
    return "api/main/" + name;
}

namespace
{
using namespace Core::Fields;
using namespace Shared::NetMessages;

// The tags are separate from those of the replies: 114 is LeaderboardClaimRewardsRequest here but
// ChallengeUserResponse there. A new request class needs an entry with a tag that no other entry
// or root field uses; gaps are fine. The entries hold the address of StaticType and do not call it
// here.
std::vector<IncludeInfo> RequestIncludes()
{
    return {
        {10, &PingRequest::StaticType},
        {20, &LoginRequest::StaticType},
        {30, &DisconnectRequest::StaticType},
        {40, &RequestCollectionRequest::StaticType},
        {50, &ConfirmSessionTokenRequest::StaticType},
        {100, &GetInventoryRequest::StaticType},
        {101, &ExecuteDungeonRequest::StaticType},
        {102, &EntityPaidLevelRequest::StaticType},
        {103, &BuildingUpgradeRequest::StaticType},
        {104, &EntityEquipRequest::StaticType},
        {105, &EntityUnEquipRequest::StaticType},
        {106, &BuildingCollectRequest::StaticType},
        {107, &OpenChoiceBoxRequest::StaticType},
        {108, &CraftRequest::StaticType},
        {109, &StoreStaticPurchaseRequest::StaticType},
        {110, &StoreDynamicPurchaseRequest::StaticType},
        {111, &LeaderboardParticipantRequest::StaticType},
        {112, &LeaderboardParticipantsRequest::StaticType},
        {113, &LeaderboardParticipationRequest::StaticType},
        {114, &LeaderboardClaimRewardsRequest::StaticType},
        {115, &ChallengeUserRequest::StaticType},
        {116, &FetchChallengeableUsersRequest::StaticType},
        {117, &GetServerTimeRequest::StaticType},
        {118, &GetUserInfoRequest::StaticType},
        {119, &BindSocialAccountRequest::StaticType},
        {120, &UnbindSocialAccountRequest::StaticType},
        {121, &SocialAccountLoginRequest::StaticType},
        {122, &LogoutRequest::StaticType},
        {123, &DeleteAccountRequest::StaticType},
        {124, &CheckGameDataVersionRequest::StaticType},
        {125, &StartDungeonRequest::StaticType},
        {126, &SalvagerPurchaseRequest::StaticType},
        {127, &SetEntityLoadoutRequest::StaticType},
        {128, &LoadTutorialProgressRequest::StaticType},
        {129, &SaveTutorialProgressRequest::StaticType},
        {130, &FetchBlobDataRequest::StaticType},
        {131, &SendBlobDataRequest::StaticType},
        {132, &SendUsernameChangeRequest::StaticType},
        {134, &StorePaidRefreshRequest::StaticType},
        {135, &SyncRequest::StaticType},
        {136, &CancelCurrentDungeonRequest::StaticType},
        {137, &SendDeviceStatsRequest::StaticType},
        {100000, &DebugAddObtainablesRequest::StaticType},
        {100001, &DebugExecuteDungeonRequest::StaticType},
    };
}

} // namespace

// The numbers 1 to 6 share one message with the include tags, which start at 10, so a new header
// field must stay clear of both. The void stands where derived records name their parent.
QUARRIN_DEFINE_RECORD(BaseRequestMessage, "Core.BaseRequestMessage", void,
                      {Field<&BaseRequestMessage::messageType>("messageType", 1),
                       Field<&BaseRequestMessage::serverTimestamp>("serverTimestamp", 2, ALWAYS_WRITE),
                       Field<&BaseRequestMessage::userId>("userId", 3),
                       Field<&BaseRequestMessage::sessionToken>("sessionToken", 4, SECRET),
                       Field<&BaseRequestMessage::gameBuildVersion>("gameBuildVersion", 5),
                       Field<&BaseRequestMessage::gameDataVersion>("gameDataVersion", 6)},
                      RequestIncludes())

} // namespace Core
