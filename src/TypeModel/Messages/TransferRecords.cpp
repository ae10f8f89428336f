/*
 * Ties the members of the transfer records to the names and wire numbers they are encoded under.
 * Each table passes void where a record with a parent record would name it, so each one lists all
 * of its own fields. Larger messages are built by nesting: ChallengeableUserData holds a UserDTO,
 * which holds an EntityLoadoutDTO, which holds the EntityDTO tree. Numbers count from 1 afresh in
 * each table, so they identify a field only within its own record.
 */
#include "TypeModel/Messages/TransferRecords.h"

#include "CoreLib/Fields/Wire.h"

namespace Core
{

// The SECRET flag on authToken marks it for masking, so it has to move along if the entry is ever
// renamed or split. The platform value is a bit set: 2 | 8 = 10 names Google Play Games and
// Facebook at once, so readers must test bits instead of comparing for equality.
QUARRIN_DEFINE_RECORD(SocialAccountDTO, "Core.SocialAccountDTO", void,
                      {Field<&SocialAccountDTO::socialUserId>("socialUserId", 1),
                       Field<&SocialAccountDTO::authToken>("authToken", 2, SECRET),
                       Field<&SocialAccountDTO::platform>("platform", 3)})

QUARRIN_DEFINE_RECORD(LeaderboardParticipant, "Core.LeaderboardParticipant", void,
                      {Field<&LeaderboardParticipant::id>("id", 1), Field<&LeaderboardParticipant::points>("points", 2),
                       Field<&LeaderboardParticipant::rank>("rank", 3),
                       Field<&LeaderboardParticipant::rankPercent>("rankPercent", 4),
                       Field<&LeaderboardParticipant::finished>("finished", 5),
                       Field<&LeaderboardParticipant::joinEpochMilliseconds>("joinEpochMilliseconds", 6)})

} // namespace Core

namespace Shared::DTO
{
using namespace Core::Fields;

// An equipped item is itself an EntityDTO, so this one table serves every level of the tree.
// Because null items are skipped, positions do not survive writing: {a, null, b} goes out as a, b,
// and b moves from index 2 to index 1.
QUARRIN_DEFINE_RECORD(EntityDTO, "EntityDTO", void,
                      {Field<&EntityDTO::level>("level", 1), Field<&EntityDTO::definitionId>("definitionId", 2),
                       Field<&EntityDTO::equipped>("equipped", 3, WIRE_SKIP_NULL_ITEMS)})

QUARRIN_DEFINE_RECORD(EntityLoadoutDTO, "EntityLoadoutDTO", void,
                      {Field<&EntityLoadoutDTO::playerId>("playerId", 1),
                       Field<&EntityLoadoutDTO::boostMap>("boostMap", 2),
                       Field<&EntityLoadoutDTO::playerEntity>("playerEntity", 3)})

QUARRIN_DEFINE_RECORD(UserDTO, "Shared.DTO.UserDTO", void,
                      {Field<&UserDTO::userId>("userId", 1), Field<&UserDTO::userName>("userName", 2),
                       Field<&UserDTO::loadout>("loadout", 3), Field<&UserDTO::userNameId>("userNameId", 4)})

QUARRIN_DEFINE_RECORD(ChallengeableUserData, "Shared.DTO.ChallengeableUserData", void,
                      {Field<&ChallengeableUserData::userId>("userId", 1),
                       Field<&ChallengeableUserData::ranking>("ranking", 2),
                       Field<&ChallengeableUserData::rating>("rating", 3),
                       Field<&ChallengeableUserData::user>("user", 4),
                       Field<&ChallengeableUserData::leaderboardParticipant>("leaderboardParticipant", 5)})

QUARRIN_DEFINE_RECORD(BlobDTO, "Shared.DTO.BlobDTO", void,
                      {Field<&BlobDTO::blobId>("BlobId", 1), Field<&BlobDTO::playerId>("PlayerId", 2),
                       Field<&BlobDTO::storageKey>("StorageKey", 3), Field<&BlobDTO::data>("Data", 4),
                       Field<&BlobDTO::dataType>("DataType", 5)})

QUARRIN_DEFINE_RECORD(BlobDataOperation, "Shared.DTO.BlobDataOperation", void,
                      {Field<&BlobDataOperation::type>("type", 1), Field<&BlobDataOperation::dto>("dto", 2)})

QUARRIN_DEFINE_RECORD(TutorialProgress, "Shared.DTO.TutorialProgress", void,
                      {Field<&TutorialProgress::id>("id", 1), Field<&TutorialProgress::playerId>("playerId", 2),
                       Field<&TutorialProgress::name>("name", 3), Field<&TutorialProgress::active>("active", 4),
                       Field<&TutorialProgress::completed>("completed", 5)})

QUARRIN_DEFINE_RECORD(TutorialProgressDTO, "Shared.DTO.TutorialProgressDTO", void,
                      {Field<&TutorialProgressDTO::tutorialProgress>("TutorialProgress", 1)})

} // namespace Shared::DTO
