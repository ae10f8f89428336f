/*
 * Pays out completed quests and achievements through the shared managers and then shows the
 * completions to the player. Both managers end in ShowCompletedObjective, which moves to the main
 * thread, waits for loading to end and appends the objective's display dictionary to the session's
 * list. The achievement manager also unlocks the achievement with the sign-in provider, using the
 * two maps that Initialize fills, so Initialize has to run before completions are reported. Queued
 * work holds weak references and does nothing once the session or manager is gone.
 */
#include "ModelBinding/Progression/EngineQuestManager.h"

#include <pugixml.hpp>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Context/Consts.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Math/Arithmetic.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "CoreLib/Text/Format.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Session/SessionData.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Economy/ObtainablesDefinition.h"
#include "TypeModel/Progression/AchievementDefinition.h"
#include "TypeModel/Progression/ObjectiveDefinition.h"

namespace ModelBinding
{

namespace
{

using Row = std::shared_ptr<Core::Storage::InventoryInstance>;

// Takes the session and the row by value: the coroutine may be suspended at the conversion, and
// its own shared pointers keep both alive until it resumes.
Core::Task<> ShowCompleted(std::shared_ptr<SessionData> session, Row objective, std::int64_t target)
{
    // Set before the conversion, so a row that ended at 7 for a target of 5 is converted with 5.
    objective->value = target;
    const DisplayDictionary display = co_await ToModeContextConversions::ToModelContext(objective);
    // A restart begun meanwhile has emptied the session and reloads the game data: this completion is gone with
    // the run that made it.
    if (!EngineLib::PostLoad::IsLoaded())
    {
        co_return;
    }
    // The celebration names what was done: the objective's display name, as its display package gives it.
    if (display != nullptr && Find(*display, "Name") == nullptr)
    {
        std::shared_ptr<Core::DataRef<Core::Data::IGameData>> gameData;
        Core::Systems::GameSystems::TryGet(gameData);
        const auto package = gameData != nullptr && gameData->Ref() != nullptr
                                 ? gameData->Ref()->GetData<Core::Data::DisplayPackageData>(objective->subType, false)
                                 : nullptr;
        const std::string* nameId =
            package != nullptr && package->contents.has_value() ? package->contents->Find("locNameId") : nullptr;
        // A missing package or an empty locNameId leaves the dictionary without a name; the
        // completion is still listed.
        if (nameId != nullptr && !nameId->empty())
        {
            Put(*display, "Name", Core::Value(Core::Data::GameText::Get(*nameId)));
        }
    }
    // An existing list is extended in place and set again, so earlier completions still waiting
    // there are kept; only a null list is replaced by a new one.
    DisplayList list = session->completedObjectiveContexts.Value();
    if (list == nullptr)
    {
        list = NewList();
    }
    list->push_back(Core::Value(display));
    session->completedObjectiveContexts.SetValue(list);
    // The list's listeners hear of the completion first; the inventory views are rebuilt one frame later.
    std::shared_ptr<Core::IBehaviourUtility> utility;
    // Without a scheduler there is no next frame to wait for, so the views are rebuilt at once.
    if (!Core::Systems::GameSystems::TryGet(utility) || utility == nullptr)
    {
        static_cast<void>(session->UpdateInventoryScriptables());
        co_return;
    }
    // Weak, so that the waiting callback does not keep the session alive; if it is gone by the
    // next frame, nothing is rebuilt.
    std::weak_ptr<SessionData> held = session;
    utility->RunAfterFrames(1,
                            [held]
                            {
                                if (const auto alive = held.lock())
                                {
                                    static_cast<void>(alive->UpdateInventoryScriptables());
                                }
                            });
}

/// The row's target as its level scales it, on the player's own context.
std::int64_t ScaledTarget(const Core::Data::ObjectiveDefinition& definition,
                          const Core::Storage::InventoryInstance& row, SessionData& session)
{
    const std::int64_t target = definition.targetNumber.value_or(0);
    // A definition without a target gives 0, and without a loadout the target stays unscaled.
    if (session.playerLoadout.Value() == nullptr || !definition.targetNumber.has_value())
    {
        return target;
    }
    return Core::Math::Saturate<std::int64_t>(Core::ContextContainer::CalculateValueDirect(
        static_cast<double>(target), definition.targetScaleValue.value_or(1.0), static_cast<double>(row.level),
        definition.targetScaleType.str()));
}

// Serves the failure message in Unlock; 0 stands in when no connection manager is registered.
std::int64_t UserId()
{
    std::shared_ptr<Core::IConnectionManager> connection;
    if (Core::Systems::GameSystems::TryGet(connection) && connection != nullptr)
    {
        return connection->storageData().userId.Value();
    }
    return 0;
}

/// Runs `step` on the main thread: at once there, else queued for the next frame. Without a frame scheduler (a
/// tool, a test without frames) it runs where it is.
void OnMainThread(Core::IBehaviourUtility::Action step)
{
    std::shared_ptr<Core::IBehaviourUtility> utility;
    if (Core::Systems::GameSystems::TryGet(utility) && utility != nullptr)
    {
        utility->RunOnMainThread(std::move(step));
        return;
    }
    step();
}

} // namespace

// Turns the raw session pointer into a weak one by way of the registered system, since only a
// shared owner can be watched across the two delays that follow. A null session or row shows
// nothing.
void ShowCompletedObjective(SessionData* session, Row objective, std::int64_t target)
{
    if (session == nullptr || objective == nullptr)
    {
        return;
    }
    // Completions come from workers too, and during loading (a new player's grants): they are shown on the main
    // thread once loading has ended, when the game data and the session are whole.
    std::shared_ptr<SessionData> registered;
    Core::Systems::GameSystems::TryGet(registered);
    // A caller holding a session that is not the registered one has its completion dropped here,
    // before anything is queued.
    if (registered.get() != session)
    {
        return;
    }
    std::weak_ptr<SessionData> held = registered;
    auto show = [held, objective = std::move(objective), target]
    {
        // The second of the two waits, registered from within the main-thread step. The weak
        // pointer is locked only when the callback runs, so a session destroyed in between is left
        // alone.
        EngineLib::PostLoad::RegisterPostLoadCallback(
            [held, objective, target]
            {
                if (const auto alive = held.lock())
                {
                    static_cast<void>(ShowCompleted(alive, objective, target));
                }
            });
    };
    OnMainThread(std::move(show));
}

void EngineQuestManager::Describe(Core::Systems::SystemDescription& description)
{
    CoreQuestManager::Describe(description);
    description.InjectOptional(&EngineQuestManager::m_session);
}

EngineQuestManager::EngineQuestManager(const Core::ObjectiveOwnerServices& services, SessionData* session)
    : CoreQuestManager(services), m_session(session)
{
}

// Pays first through the base class and shows afterwards, so the payment does not depend on a
// session, which is an optional injection.
void EngineQuestManager::AddToInventory(std::vector<Core::Data::Obtainable>& rewards, const Row& objective,
                                        Core::ContextContainer& context)
{
    CoreQuestManager::AddToInventory(rewards, objective, context);
    const auto definition = m_gameDataRef->Ref()->GetData<Core::Data::ObjectiveDefinition>(objective->subType);
    if (m_session == nullptr || definition == nullptr)
    {
        return;
    }
    // Quests show the target scaled by the row's level, while achievements pass the definition's
    // plain number.
    ShowCompletedObjective(m_session, objective, ScaledTarget(*definition, *objective, *m_session));
}

// Both are optional: without sign-in services the unlocks are skipped, without a session the
// display, and the base manager's work goes on either way.
void EngineAchievementManager::Describe(Core::Systems::SystemDescription& description)
{
    AchievementObjectiveManager::Describe(description);
    description.InjectOptional(&EngineAchievementManager::m_session);
    description.InjectOptional(&EngineAchievementManager::m_signIn);
}

EngineAchievementManager::EngineAchievementManager(const Core::ObjectiveOwnerServices& services, SessionData* session,
                                                   Platform::ISignInServices* signIn)
    : AchievementObjectiveManager(services), m_session(session), m_signIn(signIn)
{
}

void EngineAchievementManager::Initialize(std::string_view mappingXml)
{
    Platform::ISignInProvider* provider = m_signIn != nullptr ? m_signIn->Provider(PLATFORM) : nullptr;
    pugi::xml_document document;
    // Text that does not parse leaves the maps as they were; if they are still empty, Report later
    // logs each name as having no platform id.
    if (!document.load_buffer(mappingXml.data(), mappingXml.size()))
    {
        Core::Debug::LogErrorF("The achievement mapping {} is not XML", MAPPING_RESOURCE);
        return;
    }
    for (const pugi::xml_node entry : document.document_element().children())
    {
        if (entry.type() != pugi::node_element)
        {
            continue;
        }
        const std::string name = entry.attribute("name").as_string();
        const std::string storeId = entry.text().as_string();
        // An entry named first_win with the text abc leads from abc to first_win here and back in
        // the next map. If two names share one id, the id leads to the later name, while both
        // names still lead to the id.
        m_googleIdToName[storeId] = name;
        m_googleNameToId[name] = storeId;
        if (provider != nullptr)
        {
            provider->AddIdMapping(storeId, name);
            provider->AddIdMapping(name, storeId);
        }
    }
}

// Here id names the achievement and the row's subType its objective. The base class goes first, so
// its work is done even when a definition is missing and nothing is reported or shown.
void EngineAchievementManager::ObjectiveCompleted(const Row& objective, std::int32_t numTimesCompleted, std::int32_t id,
                                                  Core::ContextContainer& context)
{
    AchievementObjectiveManager::ObjectiveCompleted(objective, numTimesCompleted, id, context);
    const auto gameData = m_gameDataRef->Ref();
    const auto achievement = gameData->GetData<Core::Data::AchievementDefinition>(id, false);
    const auto definition = gameData->GetData<Core::Data::ObjectiveDefinition>(objective->subType, false);
    if (achievement == nullptr || definition == nullptr)
    {
        return;
    }
    // The platform is told on the main thread, where its plug-in lives, and the completion is shown after it.
    std::weak_ptr<int> alive = m_life;
    // The name and the target are copied out of the definitions and the row is shared, so the step
    // needs nothing from this call's stack. It does use this, hence the check of m_life before
    // anything else.
    OnMainThread(
        [this, alive, googleName = achievement->googleId.str(), objective,
         target = definition->targetNumber.value_or(0)]
        {
            if (alive.expired())
            {
                return;
            }
            Report(googleName);
            ShowCompletedObjective(m_session, objective, target);
        });
}

void EngineAchievementManager::Report(const std::string& googleName)
{
    const auto found = m_googleNameToId.find(googleName);
    if (found == m_googleNameToId.end())
    {
        // Reporting an id the platform does not know would only fail there; the achievement is still shown.
        Core::Debug::LogErrorF("The achievement [{}] has no platform id and is not reported", googleName);
        return;
    }
    Unlock(found->second, "Google Play Achievement [{0}] reporting Failed for user [{1}]", found->second);
}

void EngineAchievementManager::Unlock(const std::string& storeId, std::string_view failureFormat,
                                      const std::string& named)
{
    Platform::ISignInProvider* provider = m_signIn != nullptr ? m_signIn->Provider(PLATFORM) : nullptr;
    if (provider == nullptr)
    {
        return;
    }
    // The answer may come after this call has returned, so the callback owns copies of the name
    // and the format; a string_view could dangle by then. It does not touch the manager and so
    // needs no check of m_life.
    provider->UnlockAchievement(storeId,
                                [named, format = std::string(failureFormat)](bool unlocked)
                                {
                                    if (!unlocked)
                                    {
                                        Core::Debug::LogError(Core::Format(format, named, UserId()));
                                    }
                                });
}

// Starts one walk for each achievement among the NewPlayer obtainables and collects the results in
// one set; without that definition the set is empty.
std::set<std::string> EngineAchievementManager::GatherCompletedAchievements(bool includeGoogleId) const
{
    std::set<std::string> completed;
    const auto gameData = m_gameDataRef->Ref();
    const auto newPlayer = gameData->GetData<Core::Data::ObtainablesDefinition>("NewPlayer", false);
    if (newPlayer == nullptr)
    {
        return completed;
    }
    for (const auto& obtainable : newPlayer->obtainables)
    {
        if (obtainable.type.str() == "Achievement")
        {
            GatherCompletedAchievements(obtainable.subType.str(), completed, includeGoogleId);
        }
    }
    return completed;
}

// Adds the finished part of one chain. With A leading to B and B to C, and a row only for C's
// objective, A and B are added and the walk stops at C. An unknown name or an empty child also
// ends it, keeping what was added so far.
void EngineAchievementManager::GatherCompletedAchievements(const std::string& achievementName,
                                                           std::set<std::string>& completed, bool includeGoogleId) const
{
    const auto gameData = m_gameDataRef->Ref();
    std::string name = achievementName;
    // A chain is walked until an achievement still running; the bound only guards against a chain in a ring.
    for (std::size_t step = 0; step < 1000 && !name.empty(); ++step)
    {
        const auto achievement = gameData->GetData<Core::Data::AchievementDefinition>(name);
        if (achievement == nullptr)
        {
            return;
        }
        // Running means its objective still has a row. Summing the rows' progress would take a running
        // objective with no progress yet for a finished one.
        const Core::InventoryRowList rows =
            m_inventory->GetInstances(Core::Data::Consts::Objective, Core::GetID(achievement->objective.str()));
        if (rows != nullptr && !rows->empty())
        {
            return;
        }
        completed.insert(achievement->name.str());
        if (includeGoogleId)
        {
            completed.insert(achievement->googleId.str());
        }
        name = achievement->child.str();
    }
}

// Unlocks on the platform what the player has finished but the platform does not yet show as
// completed. Other social platforms, and a missing provider, are ignored.
void EngineAchievementManager::RetroactiveAchievementGranting(SocialPlatform socialPlatform)
{
    Platform::ISignInProvider* provider = m_signIn != nullptr ? m_signIn->Provider(PLATFORM) : nullptr;
    if (socialPlatform != SocialPlatform::GooglePlayGames || provider == nullptr)
    {
        return;
    }
    // The mapping names are included because the platform's ids are turned into mapping names
    // below and looked up in this set. It is gathered now, so the comparison uses the state at the
    // time of the call.
    std::set<std::string> completed = GatherCompletedAchievements(true);
    std::weak_ptr<int> alive = m_life;
    provider->LoadAchievements(
        [this, alive, completed = std::move(completed)](std::vector<Platform::PlatformAchievement> achievements)
        {
            if (alive.expired())
            {
                return;
            }
            for (const Platform::PlatformAchievement& achievement : achievements)
            {
                const auto name = m_googleIdToName.find(achievement.id);
                if (name == m_googleIdToName.end())
                {
                    Core::Debug::LogErrorF("The platform's achievement [{}] is not in the mapping", achievement.id);
                    continue;
                }
                // Of three ids, one already completed there, one not finished here and one
                // finished here but still open there, only the last is unlocked.
                if (!achievement.completed && completed.contains(name->second))
                {
                    Unlock(achievement.id, "Retroactive Google Play Achievement [{0}] reporting Failed for user [{1}]",
                           name->second);
                }
            }
        });
}

} // namespace ModelBinding
