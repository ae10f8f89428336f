/*
 * Gives the request classes their wire tables: an external name, the parent root and the numbered
 * fields of their own. The constructor of Request<Self> reads the external name from here into
 * messageType, and EndpointPath cuts the path out of the same name when the class declares none.
 * The root's include list reaches these tables through StaticType, so a new request needs both a
 * definition here and a tag there. The header fields, such as userId and sessionToken, belong to
 * the parent's table and are not repeated.
 */
#include "TypeModel/Messages/Requests.h"

namespace Core
{

// The dotted name is plain text that the compiler does not check against the C++ class or its
// namespace. Editing it changes the messageType that is sent and, for a class whose declaration
// has no path, the endpoint as well: "Core.PingRequest" would give "api/main/Ping". An empty list
// means that the class adds no fields, so such a request is told apart by its include tag and
// messageType, and carries only the shared header as data.
QUARRIN_DEFINE_RECORD(PingRequest, "Core.PingRequest", BaseRequestMessage, {})
QUARRIN_DEFINE_RECORD(LoginRequest, "Core.LoginRequest", BaseRequestMessage,
                      {Field<&LoginRequest::availableSocialAccountDTO>("availableSocialAccountDTO", 1)})
QUARRIN_DEFINE_RECORD(DisconnectRequest, "Core.DisconnectRequest", BaseRequestMessage, {})
QUARRIN_DEFINE_RECORD(RequestCollectionRequest, "Core.RequestCollectionRequest", BaseRequestMessage,
                      {Field<&RequestCollectionRequest::requests>("requests", 1)})
QUARRIN_DEFINE_RECORD(ConfirmSessionTokenRequest, "Core.ConfirmSessionTokenRequest", BaseRequestMessage, {})

} // namespace Core

namespace Shared::NetMessages
{

// These classes are registered under "Shared.NetMessages." and so name their parent with its
// namespace. A field number has to be unique only within its class, because each class's fields
// travel in a sub-message of their own: scrollId, entityId and storeId can all be 1. The quoted
// field name is separate from the member's and may differ in case, as "Sequence" does for
// DebugExecuteDungeonRequest::sequence while ExecuteDungeonRequest has "sequence". Renaming a
// member therefore leaves the quoted name as it was, and the two should not be brought into line
// as a mere tidy-up.
QUARRIN_DEFINE_RECORD(GetInventoryRequest, "Shared.NetMessages.GetInventoryRequest", Core::BaseRequestMessage, {})
QUARRIN_DEFINE_RECORD(ExecuteDungeonRequest, "Shared.NetMessages.ExecuteDungeonRequest", Core::BaseRequestMessage,
                      {Field<&ExecuteDungeonRequest::scrollId>("scrollId", 1),
                       Field<&ExecuteDungeonRequest::sequence>("sequence", 2),
                       Field<&ExecuteDungeonRequest::completion>("completion", 3),
                       Field<&ExecuteDungeonRequest::choices>("choices", 4),
                       Field<&ExecuteDungeonRequest::roomResults>("roomResults", 5)})
QUARRIN_DEFINE_RECORD(EntityPaidLevelRequest, "Shared.NetMessages.EntityPaidLevelRequest", Core::BaseRequestMessage,
                      {Field<&EntityPaidLevelRequest::entityId>("entityId", 1)})
QUARRIN_DEFINE_RECORD(BuildingUpgradeRequest, "Shared.NetMessages.BuildingUpgradeRequest", Core::BaseRequestMessage,
                      {Field<&BuildingUpgradeRequest::buildingId>("buildingId", 1),
                       Field<&BuildingUpgradeRequest::upgrade>("upgrade", 2),
                       Field<&BuildingUpgradeRequest::isPremium>("isPremium", 3)})
QUARRIN_DEFINE_RECORD(EntityEquipRequest, "Shared.NetMessages.EntityEquipRequest", Core::BaseRequestMessage,
                      {Field<&EntityEquipRequest::sourceId>("sourceId", 1),
                       Field<&EntityEquipRequest::targetId>("targetId", 2)})
QUARRIN_DEFINE_RECORD(EntityUnEquipRequest, "Shared.NetMessages.EntityUnEquipRequest", Core::BaseRequestMessage,
                      {Field<&EntityUnEquipRequest::sourceId>("sourceId", 1),
                       Field<&EntityUnEquipRequest::targetId>("targetId", 2)})
QUARRIN_DEFINE_RECORD(BuildingCollectRequest, "Shared.NetMessages.BuildingCollectRequest", Core::BaseRequestMessage,
                      {Field<&BuildingCollectRequest::buildingId>("buildingId", 1),
                       Field<&BuildingCollectRequest::adWatched>("adWatched", 2)})
QUARRIN_DEFINE_RECORD(OpenChoiceBoxRequest, "Shared.NetMessages.OpenChoiceBoxRequest", Core::BaseRequestMessage,
                      {Field<&OpenChoiceBoxRequest::boxId>("boxId", 1),
                       Field<&OpenChoiceBoxRequest::choices>("choices", 2)})
QUARRIN_DEFINE_RECORD(CraftRequest, "Shared.NetMessages.CraftRequest", Core::BaseRequestMessage,
                      {Field<&CraftRequest::componentIds>("componentIds", 1),
                       Field<&CraftRequest::paidTarget>("paidTarget", 2),
                       Field<&CraftRequest::isPremium>("isPremium", 3), Field<&CraftRequest::choices>("choices", 4)})
QUARRIN_DEFINE_RECORD(StoreStaticPurchaseRequest, "Shared.NetMessages.StoreStaticPurchaseRequest",
                      Core::BaseRequestMessage,
                      {Field<&StoreStaticPurchaseRequest::storeId>("storeId", 1),
                       Field<&StoreStaticPurchaseRequest::index>("index", 2),
                       Field<&StoreStaticPurchaseRequest::isPremium>("isPremium", 3)})
QUARRIN_DEFINE_RECORD(StoreDynamicPurchaseRequest, "Shared.NetMessages.StoreDynamicPurchaseRequest",
                      Core::BaseRequestMessage,
                      {Field<&StoreDynamicPurchaseRequest::storeId>("storeId", 1),
                       Field<&StoreDynamicPurchaseRequest::index>("index", 2),
                       Field<&StoreDynamicPurchaseRequest::isPremium>("isPremium", 3),
                       Field<&StoreDynamicPurchaseRequest::dynamicIndex>("dynamicIndex", 4)})
QUARRIN_DEFINE_RECORD(LeaderboardParticipantRequest, "Shared.NetMessages.LeaderboardParticipantRequest",
                      Core::BaseRequestMessage,
                      {Field<&LeaderboardParticipantRequest::participantId>("participantId", 1),
                       Field<&LeaderboardParticipantRequest::leaderboardId>("leaderboardId", 2)})
QUARRIN_DEFINE_RECORD(LeaderboardParticipantsRequest, "Shared.NetMessages.LeaderboardParticipantsRequest",
                      Core::BaseRequestMessage,
                      {Field<&LeaderboardParticipantsRequest::leaderboardId>("leaderboardId", 1),
                       Field<&LeaderboardParticipantsRequest::rank>("rank", 2),
                       Field<&LeaderboardParticipantsRequest::range>("range", 3)})
QUARRIN_DEFINE_RECORD(LeaderboardParticipationRequest, "Shared.NetMessages.LeaderboardParticipationRequest",
                      Core::BaseRequestMessage,
                      {Field<&LeaderboardParticipationRequest::participantId>("participantId", 1)})
QUARRIN_DEFINE_RECORD(LeaderboardClaimRewardsRequest, "Shared.NetMessages.LeaderboardClaimRewardsRequest",
                      Core::BaseRequestMessage,
                      {Field<&LeaderboardClaimRewardsRequest::participantId>("participantId", 1),
                       Field<&LeaderboardClaimRewardsRequest::leaderboardId>("leaderboardId", 2)})
QUARRIN_DEFINE_RECORD(ChallengeUserRequest, "Shared.NetMessages.ChallengeUserRequest", Core::BaseRequestMessage,
                      {Field<&ChallengeUserRequest::targetUserId>("targetUserId", 1)})
QUARRIN_DEFINE_RECORD(FetchChallengeableUsersRequest, "Shared.NetMessages.FetchChallengeableUsersRequest",
                      Core::BaseRequestMessage, {Field<&FetchChallengeableUsersRequest::updateType>("updateType", 1)})
QUARRIN_DEFINE_RECORD(GetServerTimeRequest, "Shared.NetMessages.GetServerTimeRequest", Core::BaseRequestMessage, {})
QUARRIN_DEFINE_RECORD(GetUserInfoRequest, "Shared.NetMessages.GetUserInfoRequest", Core::BaseRequestMessage,
                      {Field<&GetUserInfoRequest::targetUserIDs>("targetUserIDs", 1)})
QUARRIN_DEFINE_RECORD(BindSocialAccountRequest, "Shared.NetMessages.BindSocialAccountRequest", Core::BaseRequestMessage,
                      {Field<&BindSocialAccountRequest::socialAccountDTO>("socialAccountDTO", 1)})
QUARRIN_DEFINE_RECORD(UnbindSocialAccountRequest, "Shared.NetMessages.UnbindSocialAccountRequest",
                      Core::BaseRequestMessage,
                      {Field<&UnbindSocialAccountRequest::socialAccountDTO>("socialAccountDTO", 1)})
QUARRIN_DEFINE_RECORD(SocialAccountLoginRequest, "Shared.NetMessages.SocialAccountLoginRequest",
                      Core::BaseRequestMessage,
                      {Field<&SocialAccountLoginRequest::socialAccountDTO>("socialAccountDTO", 1)})
QUARRIN_DEFINE_RECORD(LogoutRequest, "Shared.NetMessages.LogoutRequest", Core::BaseRequestMessage, {})
QUARRIN_DEFINE_RECORD(DeleteAccountRequest, "Shared.NetMessages.DeleteAccountRequest", Core::BaseRequestMessage, {})
QUARRIN_DEFINE_RECORD(CheckGameDataVersionRequest, "Shared.NetMessages.CheckGameDataVersionRequest",
                      Core::BaseRequestMessage, {})
QUARRIN_DEFINE_RECORD(StartDungeonRequest, "Shared.NetMessages.StartDungeonRequest", Core::BaseRequestMessage,
                      {Field<&StartDungeonRequest::scrollId>("scrollId", 1)})
QUARRIN_DEFINE_RECORD(SalvagerPurchaseRequest, "Shared.NetMessages.SalvagerPurchaseRequest", Core::BaseRequestMessage,
                      {Field<&SalvagerPurchaseRequest::salvagerId>("salvagerId", 1),
                       Field<&SalvagerPurchaseRequest::itemIndex>("itemIndex", 2),
                       Field<&SalvagerPurchaseRequest::isPremium>("isPremium", 3)})
QUARRIN_DEFINE_RECORD(SetEntityLoadoutRequest, "Shared.NetMessages.SetEntityLoadoutRequest", Core::BaseRequestMessage,
                      {Field<&SetEntityLoadoutRequest::sourceId>("sourceId", 1),
                       Field<&SetEntityLoadoutRequest::unequipIds>("unequipIds", 2),
                       Field<&SetEntityLoadoutRequest::equipIds>("equipIds", 3)})
QUARRIN_DEFINE_RECORD(LoadTutorialProgressRequest, "Shared.NetMessages.LoadTutorialProgressRequest",
                      Core::BaseRequestMessage, {})
QUARRIN_DEFINE_RECORD(SaveTutorialProgressRequest, "Shared.NetMessages.SaveTutorialProgressRequest",
                      Core::BaseRequestMessage,
                      {Field<&SaveTutorialProgressRequest::tutorialProgressDTO>("TutorialProgressDTO", 1)})
QUARRIN_DEFINE_RECORD(FetchBlobDataRequest, "Shared.NetMessages.FetchBlobDataRequest", Core::BaseRequestMessage,
                      {Field<&FetchBlobDataRequest::blobIds>("blobIds", 0)})
QUARRIN_DEFINE_RECORD(SendBlobDataRequest, "Shared.NetMessages.SendBlobDataRequest", Core::BaseRequestMessage,
                      {Field<&SendBlobDataRequest::blobOperations>("BlobOperations", 1)})
QUARRIN_DEFINE_RECORD(SendUsernameChangeRequest, "Shared.NetMessages.SendUsernameChangeRequest",
                      Core::BaseRequestMessage, {Field<&SendUsernameChangeRequest::userName>("userName", 1)})
QUARRIN_DEFINE_RECORD(StorePaidRefreshRequest, "Shared.NetMessages.StorePaidRefreshRequest", Core::BaseRequestMessage,
                      {Field<&StorePaidRefreshRequest::storeId>("storeId", 1)})
QUARRIN_DEFINE_RECORD(SyncRequest, "Shared.NetMessages.SyncRequest", Core::BaseRequestMessage,
                      {Field<&SyncRequest::syncOptions>("syncOptions", 1),
                       Field<&SyncRequest::inventoryItems>("inventoryItems", 2)})
QUARRIN_DEFINE_RECORD(CancelCurrentDungeonRequest, "Shared.NetMessages.CancelCurrentDungeonRequest",
                      Core::BaseRequestMessage, {Field<&CancelCurrentDungeonRequest::originItemId>("originItemId", 1)})
QUARRIN_DEFINE_RECORD(SendDeviceStatsRequest, "Shared.NetMessages.SendDeviceStatsRequest", Core::BaseRequestMessage,
                      {Field<&SendDeviceStatsRequest::deviceModel>("deviceModel", 1),
                       Field<&SendDeviceStatsRequest::memory>("memory", 2),
                       Field<&SendDeviceStatsRequest::maxTextureSize>("maxTextureSize", 3),
                       Field<&SendDeviceStatsRequest::graphicsDeviceName>("graphicsDeviceName", 4),
                       Field<&SendDeviceStatsRequest::graphicsDeviceType>("graphicsDeviceType", 5),
                       Field<&SendDeviceStatsRequest::graphicsMemorySize>("graphicsMemorySize", 6),
                       Field<&SendDeviceStatsRequest::currentPlatform>("currentPlatform", 7)})
QUARRIN_DEFINE_RECORD(DebugAddObtainablesRequest, "Shared.NetMessages.DebugAddObtainablesRequest",
                      Core::BaseRequestMessage, {Field<&DebugAddObtainablesRequest::obtainables>("obtainables", 1)})
QUARRIN_DEFINE_RECORD(DebugExecuteDungeonRequest, "Shared.NetMessages.DebugExecuteDungeonRequest",
                      Core::BaseRequestMessage,
                      {Field<&DebugExecuteDungeonRequest::scrollDefId>("scrollDefId", 1),
                       Field<&DebugExecuteDungeonRequest::sequence>("Sequence", 2),
                       Field<&DebugExecuteDungeonRequest::completion>("Completion", 3),
                       Field<&DebugExecuteDungeonRequest::choices>("choices", 4),
                       Field<&DebugExecuteDungeonRequest::roomResults>("RoomResults", 5),
                       Field<&DebugExecuteDungeonRequest::level>("level", 6)})

} // namespace Shared::NetMessages
