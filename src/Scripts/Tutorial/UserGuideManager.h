#pragma once
/// The tutorial service: starts, tracks and ends tutorials, keeps their
/// progress (through Core::TutorialProgressSync) and relays game events to the
/// graph tasks that wait for them.
///
/// A tutorial is a template listed in the manifest whose root carries a
/// `Tutorial` and a graph; starting one places an active copy under the
/// manager, where its graph runs, and ending it deactivates the copy. A
/// tutorial is known by its template's root name, which every copy carries.
///
/// What always holds: a stop forgets everything of the player it served (the
/// running copies are destroyed, the completed names, the queue and the event
/// handlers dropped), so a soft restart or another player starts from what the
/// next load says, and the tutorials that load finds running start again.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ClientLib/Connection/IConnectionManager.h"
#include "ClientLib/Tutorial/IUserGuideManager.h"
#include "ClientLib/Tutorial/TutorialProgressSync.h"
#include "CoreLib/Data/SyncManager.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/ComponentType.h"
#include "Engine/Templates/FieldKinds.h"

namespace Core
{
class IConnectionManager;
}

namespace Scripts
{

class Tutorial;
class ComicManager;

class UserGuideManager final : public Engine::Component,
                               public Core::IUserGuideManager,
                               public Core::IDebuggable,
                               public Core::Systems::GameSystem
{
    QUARRIN_COMPONENT(UserGuideManager)

public:
    QUARRIN_SYSTEM(UserGuideManager, "Scripts.UserGuideManager")
    using Engine::Component::Object;

    struct ObjectiveEventArgs
    {
        std::string eventName;
        std::int64_t progress = 0;
        Core::ContextContainer* context = nullptr;
        std::int32_t eventSubType = 0;
    };
    using EventHandler = std::function<void(const ObjectiveEventArgs&)>;

    /// The data logged with the error of a null tutorial.
    static constexpr const char* DEBUG_LOG_FILTER = "TUTORIAL";
    /// Raised with the running copy once a tutorial has started, and with the copy once it has ended.
    static inline Core::ActionSet<Tutorial*> TutorialStarted;
    static inline Core::ActionSet<Tutorial*> TutorialEnded;

    /// Set on the template: the tutorials, the first being the one a player who has completed none starts with.
    std::vector<Engine::TemplateRef> tutorialManifest;
    /// Set on the template: the comic that `TestComic` shows.
    Engine::TemplateRef exampleComicTemplate;
    /// Where the Started, Ended and ButtonPressed messages go; none are published without it.
    Core::MessageHub* messageHub = nullptr;

    UserGuideManager();
    ~UserGuideManager() override;

    /// Turns the service on or off and gives it the connection and the data folder of its table.
    UserGuideManager& Init(bool enableTutorials, Core::IConnectionManager* connection,
                           std::filesystem::path dataFolder);
    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    void StopSystem(Core::ResetSettings reset);
    /// A registry handle that does not own the component.
    std::shared_ptr<UserGuideManager> AsShared();

    void StartTutorial(std::string_view tutorialName, bool forceStart) override;
    void StartTutorial(const Engine::TemplateRef& tutorial, bool forceStart);
    void EndTutorial(Tutorial* tutorial);
    void ResetTutorialProgress() override {}
    /// Stores the tutorial as completed; it runs on, and counts as completed from the next load.
    void SaveTutorialAsCompleted(const Tutorial* tutorial);
    bool IsTutorialActive(const Tutorial* tutorial) const;
    bool IsTutorialActive(std::string_view tutorialName) const override;
    bool IsAnyTutorialActive() const override;
    /// Whether the tutorial's name is among the completed ones.
    bool IsTutorialCompleted(const Tutorial* tutorial) const;
    bool IsTutorialCompleted(std::string_view tutorialName) const override;
    void SendEvent(std::string_view eventName, std::int64_t progress, Core::ContextContainer* context,
                   std::int32_t eventSubType) override;
    /// Adds a handler for a game event. Handlers stay for the life of the service; one added twice runs twice.
    void RegisterForEvent(const std::string& eventName, EventHandler handler);
    void StartComic(const Engine::TemplateRef& comicTemplate);
    void ShowNextPanel() override;
    void EndComic() override;
    ComicManager* Comics() const { return m_comics.Get(); }
    /// For a look at the comics: shows the example comic.
    void TestComic();
    /// For trying a tutorial out again: a fresh copy of the tutorial's object takes the place of that copy, from
    /// its first state. No progress is written.
    void Debug_RestartTutorial(Tutorial* tutorial);
    /// The names of the running and of the completed tutorials, for crash reports.
    Core::ValueMap ToDebugObject() const override;
    Core::Task<void> SendPendingTutorialProgressToServer() override;
    /// The id of a tutorial's progress row for the current player; 0 when no connection gives a player.
    std::int64_t GetTutorialId(std::string_view tutorialName) const;

    /// The running copies, in start order.
    std::vector<Tutorial*> ActiveTutorials() const;
    const std::vector<std::string>& CompletedTutorials() const { return m_completedTutorials; }
    Core::TutorialProgressSync* Progress() const { return m_progress.get(); }

private:
    Core::Task<void> LoadProgress();
    /// Completed names and restarts from a merged list; the first tutorial when nothing was completed.
    void Apply(const Core::TutorialRows& merged);
    void UserSyncListener(const Core::ResponsePtr& response);
    void Publish(int type, const std::string& tutorialName);
    const Engine::TemplateRef* FindTemplate(std::string_view name, bool ignoreCase) const;
    void Forget();

    std::vector<Engine::Handle<Tutorial>> m_activeTutorials;
    std::vector<std::string> m_completedTutorials;
    std::map<std::string, std::vector<EventHandler>, std::less<>> m_handlersByEventName;
    std::unique_ptr<Core::TutorialProgressSync> m_progress;
    Engine::Handle<ComicManager> m_comics;
    Core::IConnectionManager* m_connection = nullptr;
    bool m_tutorialsEnabled = false;
    bool m_listening = false;
};

} // namespace Scripts
