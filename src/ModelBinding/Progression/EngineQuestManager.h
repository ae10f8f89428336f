#pragma once
/// The client's owners of quests and achievements: the shared managers, which
/// pay and retire a completed row, and then show the completion. A completed
/// objective's display dictionary joins the session's list of completions,
/// which the village screen celebrates one popup at a time.
///
/// Completions may come from a worker (a dungeon room, a combat); what they show
/// is moved to the main thread, where the conversions and the session live.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Platform/SignIn/ISignInServices.h"
#include "SharedLib/Quests/CoreQuestManager.h"

namespace ModelBinding
{

class SessionData;

/// Sets the retired row's value to `target`, converts it and appends it to the session's completions.
void ShowCompletedObjective(SessionData* session, std::shared_ptr<Core::Storage::InventoryInstance> objective,
                            std::int64_t target);

class EngineQuestManager final : public Core::CoreQuestManager
{
public:
    QUARRIN_SYSTEM(EngineQuestManager, "ModelBinding.EngineQuestManager")

    EngineQuestManager() = default;
    EngineQuestManager(const Core::ObjectiveOwnerServices& services, SessionData* session);

    void AddToInventory(std::vector<Core::Data::Obtainable>& rewards,
                        const std::shared_ptr<Core::Storage::InventoryInstance>& objective,
                        Core::ContextContainer& context) override;

private:
    SessionData* m_session = nullptr;
};

class EngineAchievementManager final : public Core::AchievementObjectiveManager
{
public:
    QUARRIN_SYSTEM(EngineAchievementManager, "ModelBinding.EngineAchievementManager")

    /// The resource that maps achievement names to the platform's achievement ids.
    static constexpr std::string_view MAPPING_RESOURCE = "GoogleplayAchievementIDS";
    /// The sign-in provider that takes the achievements.
    static constexpr std::string_view PLATFORM = "GooglePlayGames";

    EngineAchievementManager() = default;
    EngineAchievementManager(const Core::ObjectiveOwnerServices& services, SessionData* session,
                             Platform::ISignInServices* signIn);

    /// Reads the mapping: an XML document whose root holds one element per achievement, its "name" attribute the
    /// achievement's name and its text the platform's id. A later entry of the same key replaces an earlier one.
    /// The platform is given both directions of every entry.
    void Initialize(std::string_view mappingXml);

    void ObjectiveCompleted(const std::shared_ptr<Core::Storage::InventoryInstance>& objective,
                            std::int32_t numTimesCompleted, std::int32_t id, Core::ContextContainer& context) override;
    void RetroactiveAchievementGranting(SocialPlatform socialPlatform) override;

    /// The names (and, with `includeGoogleId`, the mapping names) of the achievements done along the chains a new
    /// player starts with. An achievement is done when its objective has no row any more.
    std::set<std::string> GatherCompletedAchievements(bool includeGoogleId) const;

    const std::map<std::string, std::string, std::less<>>& NameToPlatformId() const { return m_googleNameToId; }

private:
    void GatherCompletedAchievements(const std::string& achievementName, std::set<std::string>& completed,
                                     bool includeGoogleId) const;
    /// Reports the achievement of that mapping name to the platform; a name the mapping lacks is logged.
    void Report(const std::string& googleName);
    /// Unlocks the platform's achievement `storeId`; a refusal is logged with `failureFormat`, `named` standing
    /// for {0} and the player's id for {1}.
    void Unlock(const std::string& storeId, std::string_view failureFormat, const std::string& named);

    SessionData* m_session = nullptr;
    Platform::ISignInServices* m_signIn = nullptr;
    std::map<std::string, std::string, std::less<>> m_googleIdToName;
    std::map<std::string, std::string, std::less<>> m_googleNameToId;
    /// Lets a late answer of the platform see that the manager is gone.
    std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

} // namespace ModelBinding
