#pragma once
/// The plain records that travel inside requests and replies and inside the
/// persisted player records: profiles with their combat parties, boost maps,
/// social accounts, blob changes, leaderboard participations, PvP opponents
/// and tutorial progress. None has subtypes; each travels as a sub-message of
/// its own.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Fields/FieldTable.h"

namespace Core
{

/// Set bits of the social platforms: one int can name several.
enum class SocialPlatform : std::int32_t
{
    None = 0,
    GooglePlayGames = 2,
    GameCenter = 4,
    Facebook = 8,
};

/// An account of a social platform that the player signed in with.
class SocialAccountDTO : public Record
{
    QUARRIN_RECORD(SocialAccountDTO)

public:
    RecordText socialUserId;
    /// The identity token of the signed-in user: masked wherever records are logged.
    RecordText authToken;
    SocialPlatform platform = SocialPlatform::None;
};

/// One player's participation in one leaderboard.
class LeaderboardParticipant : public Record
{
    QUARRIN_RECORD(LeaderboardParticipant)

public:
    /// The leaderboard id in the upper 32 bits, the player id in the lower 32.
    std::int64_t id = 0;
    std::int64_t points = 0;
    /// Counted from 0.
    std::int32_t rank = 0;
    /// The rank as a fraction of the board.
    float rankPercent = 0.0f;
    bool finished = false;
    std::int64_t joinEpochMilliseconds = 0;
};

} // namespace Core

namespace Shared::DTO
{

/// One entity with everything equipped on it, as a tree.
class EntityDTO : public Core::Record
{
    QUARRIN_RECORD(EntityDTO)

public:
    std::int32_t level = 0;
    /// The string id of the entity definition's name.
    std::int32_t definitionId = 0;
    /// Null items are left out when written.
    std::vector<std::shared_ptr<EntityDTO>> equipped;
};

/// A player's combat party in transferable form.
class EntityLoadoutDTO : public Core::Record
{
    QUARRIN_RECORD(EntityLoadoutDTO)

public:
    std::int64_t playerId = 0;
    /// The boosts that apply from above the party's leading entity.
    std::shared_ptr<Core::BoostMap> boostMap;
    std::shared_ptr<EntityDTO> playerEntity;
};

/// A player's public profile as the server reports it.
class UserDTO : public Core::Record
{
    QUARRIN_RECORD(UserDTO)

public:
    UserDTO() = default;
    UserDTO(std::int64_t id, std::string name, std::int32_t nameId, std::shared_ptr<EntityLoadoutDTO> team)
        : userId(id), userName(std::move(name)), loadout(std::move(team)), userNameId(nameId)
    {
    }

    std::int64_t userId = 0;
    Core::RecordText userName;
    std::shared_ptr<EntityLoadoutDTO> loadout;
    std::int32_t userNameId = 0;
};

/// A PvP opponent the player may challenge.
class ChallengeableUserData : public Core::Record
{
    QUARRIN_RECORD(ChallengeableUserData)

public:
    ChallengeableUserData() = default;
    /// The opponent's standing; `user` stays absent.
    ChallengeableUserData(std::int64_t id, std::int32_t position, std::int64_t score,
                          std::shared_ptr<Core::LeaderboardParticipant> participant)
        : userId(id), ranking(position), rating(score), leaderboardParticipant(std::move(participant))
    {
    }

    std::int64_t userId = 0;
    /// Counted from 0.
    std::int32_t ranking = 0;
    std::int64_t rating = 0;
    std::shared_ptr<UserDTO> user;
    std::shared_ptr<Core::LeaderboardParticipant> leaderboardParticipant;
};

/// One blob of a player's key/value store.
class BlobDTO : public Core::Record
{
    QUARRIN_RECORD(BlobDTO)

public:
    /// |string id of the storage key| or-ed with the player id shifted left by 32.
    std::int64_t blobId = 0;
    std::int64_t playerId = 0;
    Core::RecordText storageKey;
    /// The stored record's message.
    Core::RecordBytes data;
    /// The full type name of the stored record, by which it is read back.
    Core::RecordText dataType;
};

enum class BlobDataOperationType : std::int32_t
{
    Unknown = 0,
    Modify = 1,
    Delete = 2,
};

/// One change to one blob.
class BlobDataOperation : public Core::Record
{
    QUARRIN_RECORD(BlobDataOperation)

public:
    BlobDataOperationType type = BlobDataOperationType::Unknown;
    std::shared_ptr<BlobDTO> dto;
};

/// One tutorial's progress for one player; also a row of the local tutorial table.
class TutorialProgress : public Core::Record
{
    QUARRIN_RECORD(TutorialProgress)

public:
    std::int64_t id = 0;
    std::int64_t playerId = 0;
    Core::RecordText name;
    /// 1 while the tutorial runs.
    std::int32_t active = 0;
    /// 1 once completed.
    std::int32_t completed = 0;

    /// Copies everything but `id` into `target`, and returns it.
    TutorialProgress& CopyTo(TutorialProgress& target) const
    {
        target.playerId = playerId;
        target.name = name;
        target.active = active;
        target.completed = completed;
        return target;
    }
};

/// The player's progress through the tutorials.
class TutorialProgressDTO : public Core::Record
{
    QUARRIN_RECORD(TutorialProgressDTO)

public:
    std::vector<std::shared_ptr<TutorialProgress>> tutorialProgress;
};

} // namespace Shared::DTO
