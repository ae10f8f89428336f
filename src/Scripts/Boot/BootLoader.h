#pragma once
/// The component of the first scene that takes the client from a cold start
/// to a running game, and back again after a soft restart: it shows the title
/// loading screen, chooses the game server (none when no address is set: the
/// client then plays offline), wakes the game loader, captions the loading
/// screen while the start jobs run and, once every job that needs the loading
/// screen has ended, chooses the game flow and runs it.
///
/// Everything runs on the main thread as routines of this component, so a soft
/// restart can stop whatever is running, the flow included.

#include <atomic>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "ClientLib/Connection/ServerStatus.h"
#include "CoreLib/DependencyLoader/IDependencyLoader.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Flows/GameFlows.h"
#include "Scripts/UI/Screens/LoadingScreen.h"

namespace Scripts
{

class BootLoader final : public Engine::Component
{
    QUARRIN_COMPONENT(BootLoader)

public:
    static constexpr const char* TITLE_SCREEN = "TitleScreen";
    static constexpr int STATUS_ATTEMPTS = 4;

    Engine::Handle<GameLoader> m_gameLoaderInstance;

    /// Soft restarts since the process started.
    static int restartCount() { return s_restartCount.load(); }
    /// The four server ids and their addresses from the settings; an id without an address is left out.
    static std::map<std::string, std::string, std::less<>> SERVERS(const Platform::Settings& settings);
    /// The server id that the status file's redirects give this platform and build: the last entry, in file
    /// order, whose threshold and every earlier one do not exceed the build; none when the first already does.
    static std::optional<std::string> RedirectOf(const ServerConnection& status, std::string_view platform,
                                                 std::int64_t buildNumber);
    /// Completes `serverRedirect` with the id of the server for this platform and build: "prod" when the build
    /// number is missing, when no redirect threshold is reached, or after four attempts that all failed.
    static void RetrieveServerAddress(Core::AwaitToken<std::string> serverRedirect,
                                      const ClientEnvironment& environment);
    /// The connection setting of a boot: offline without any server address; otherwise the server the status
    /// file picks (up to four attempts, "prod" when none answers or the id is unknown).
    static Core::AwaitToken<ConnectionSetting> ChooseConnection(const ClientEnvironment& environment);

    /// The developer's choice of server, which the start-up sequence does not run: pushes the server-selection
    /// modal on "overlay" (its push transition skipped) with one option per server environment, an environment
    /// without an address playing offline. Once an option has been started, pops the overlay's top and hands
    /// that option's setting to `handOver` (the game loader's `SetConnectionSettings`).
    static Engine::Routine ServerSelection(Platform::Settings settings,
                                           std::function<void(const ConnectionSetting&)> handOver);

    /// The caption of a job that has just started; nothing when the job leaves the caption as it was.
    static std::optional<std::string> CaptionOfJob(std::string_view jobName);
    const std::string& loadingCaption() const { return m_loadingCaption; }
    LoadingScreen::SetupParameters BuildLoadingScreenParameters();

    /// Soft restart: cancels what runs, stops the systems with `resetSettings` and starts their jobs again.
    void RestartGame(Core::ResetSettings resetSettings);
    /// The flow the inventory asks for.
    static std::shared_ptr<IGameFlow> ChooseFlow();

protected:
    void OnCreate() override;
    void OnApplicationQuit() override;

private:
    Engine::Routine BootLoadingSequence();
    Engine::Routine PostLoadingComplete();
    /// When the player's save could not be read, asks whether to quit or to start a new game, and gives true; the
    /// flow waits for the answer.
    static bool AskAboutAnUnreadableSave();
    Engine::Routine RestartRoutine(Core::ResetSettings resetSettings);
    Engine::Routine PushTitleScreen();
    void OnDependencyLoaderJobStarted(const std::string& jobName);
    /// The scheduler's finished event changes nothing on the loading screen.
    void OnDependencyLoaderJobFinished(const std::string& jobName);
    void SubscribeJobs(Core::Dependency::IDependencyLoader& loader);
    void UnsubscribeJobs();

    static inline std::atomic<int> s_restartCount{0};
    std::string m_loadingCaption;
    Core::Dependency::IDependencyLoader* m_subscribedLoader = nullptr;
    Core::Dependency::SubscriptionId m_jobStarted = 0;
    Core::Dependency::SubscriptionId m_jobFinished = 0;
    bool m_resetSubscribed = false;
};

} // namespace Scripts
