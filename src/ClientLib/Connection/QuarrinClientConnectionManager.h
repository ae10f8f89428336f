#pragma once
/// The game's road to the server. Before each request the server-status file
/// is read again and a closed gate stops the request before any POST; the
/// build and content versions are stamped; the transport sends; then, on the
/// main thread, the status message and the chain of response checks run, and
/// only then does the caller get the reply. Response listeners therefore always
/// run before the checks, and the checks before the caller.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Connection/ClientConnectionManager.h"
#include "ClientLib/Connection/ClientRequestHandler.h"
#include "ClientLib/Connection/ConnectionAlerts.h"
#include "ClientLib/Connection/ServerStatus.h"
#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Time/Timers.h"

namespace Core
{

class QuarrinClientConnectionManager final : public ClientConnectionManager
{
public:
    QUARRIN_SYSTEM(QuarrinClientConnectionManager, "Quarrin.QuarrinClientConnectionManager")

    static constexpr std::string_view CONNECT_JOB_NAME = "CONNECT";
    static constexpr std::string_view CHECK_CLIENT_VERSION_JOB_NAME = "CHECK_CLIENT_VERSION";
    static constexpr std::string_view PROMPT_SOCIAL_LOGIN_JOB_NAME = "PROMPT_SOCIAL_LOGIN";
    static constexpr std::string_view RESPONSE_CHECKS_JOB_NAME = "ConnectionManager.RegisterResponsePostProcessors";
    static constexpr std::string_view FOCUS_JOB_NAME = "ListenForApplicationFocusEvent";

    struct Services
    {
        Platform::IPreferences* preferences = nullptr;
        Platform::ISecretStore* secrets = nullptr;
        IConnectionAlerts* alerts = nullptr;
        IContentUpdates* content = nullptr;
        /// Publishes the connection's session and storage records; none keeps them to the connection.
        IDataCenter* dataCenter = nullptr;
        /// Where "LocalData" (with the request queue) lives; none keeps the queue in memory.
        std::filesystem::path dataFolder;
        /// The connect job's collaborators; without a network check the network counts as reachable, without
        /// a probe address the internet does, and without a sign-in no accounts are sent and no popup shows.
        INetworkReachability* network = nullptr;
        ISocialLogin* social = nullptr;
        /// Pumped once per frame: the connect job's waits and its frame-by-frame polls run on them.
        Timers* timers = nullptr;
        /// The frame scheduler, whose application-focus event the connection listens to.
        IBehaviourUtility* behaviour = nullptr;
        /// Any plain address that answers when the internet is reachable; empty skips the probe.
        std::string probeAddress;
    };

    /// `statusFileAddress` empty means no status file is published: every request is let through.
    QuarrinClientConnectionManager(Services services, ConnectionSetting setting, std::string statusFileAddress);

    Task<ResponsePtr> SendRequest(RequestPtr request) override;

    /// The sign-in is made with the connection it sends through, so it is handed over once both exist.
    void SetSocialLogin(ISocialLogin* social) { m_services.social = social; }

    /// Reads the status file, up to four times; always gives a record.
    Task<ServerStatusDTO> CheckServerStatus();
    /// The status-message check: true when the record has no message; otherwise shows it and gives false.
    bool CheckServerStatus(const ServerStatusDTO& record);

    /// Runs the checks in order until one handles the reply.
    void RunResponsePostProcessors(const ResponsePtr& clientResponse, const ResponsePtr& reply);
    std::shared_ptr<Dependency::JobExecutionState> RegisterResponsePostProcessors();
    void StopSystem(ResetSettings flags) override;

    /// One login through the road; on success the session is started and the reply kept. Gives the reply.
    Task<ResponsePtr> Login(std::vector<std::shared_ptr<class SocialAccountDTO>> socialAccounts = {});
    /// The wait before the next login after `reply`, given the wait before this one: none or an unexpected class
    /// waits 1 second, a rejection or an error doubles up to 30, a login ends the loop with 0.
    static int NextLoginDelay(const ResponsePtr& reply, int delaySeconds);

    /// The client-version job; checks hold a pending task on it while their alert waits for the player.
    std::shared_ptr<Dependency::JobExecutionState> CheckClientVersion();

    /// The connect job: waits for a network, the internet and an open server, then logs in until a login
    /// succeeds, backing off after rejections and errors. It ends once the player has dismissed every alert.
    std::shared_ptr<Dependency::JobExecutionState> StartConnection();
    /// Listens to the application's focus, which means nothing to the connection yet; the stop ends it.
    std::shared_ptr<Dependency::JobExecutionState> ListenForApplicationFocusEvent();
    /// A first run (no stored player) shows the sign-in popup; the job ends when it has closed.
    std::shared_ptr<Dependency::JobExecutionState> PromptSocialLogin();

private:
    using Check = std::function<bool(const ResponsePtr& clientResponse, const ResponsePtr& reply)>;

    Task<ResponsePtr> Road(RequestPtr request, std::uint64_t generation);
    /// The connect routine; it ends quietly when a soft restart cancels the wait it is in.
    Task<> Connect(std::shared_ptr<Dependency::JobExecutionState> job, std::uint64_t generation);
    Task<> ConnectUntilLoggedIn(std::shared_ptr<Dependency::JobExecutionState> job, std::uint64_t generation);
    /// Shows `alert` and ends once one of its buttons has been pressed; every button pops the alert.
    Task<> Acknowledge(ConnectionAlert alert);
    Task<> NextFrame();
    Task<> Seconds(int seconds);
    /// Waits while the connection's layer shows a screen, and with `orTransitions` also while any screen moves; no
    /// longer than the session lasts.
    Task<> WhileAlertsShow(bool orTransitions);
    void PushStatusAlert(const ServerStatusDTO& record);

    bool CacheLatestServerResponseForGameVersioning(const ResponsePtr& reply);
    bool CheckResponseError(const ResponsePtr& reply);
    bool CheckResyncError(const ResponsePtr& reply);
    static bool CheckClientAndServerResults(const ResponsePtr& clientResponse, const ResponsePtr& reply);
    bool CheckInternalError(const ResponsePtr& clientResponse, const ResponsePtr& reply);
    bool CheckSessionToken(const ResponsePtr& reply);
    bool CheckBuildVersion(const ResponsePtr& reply);
    bool CheckGameDataVersion(const ResponsePtr& reply);
    /// Steps to the new content: forgets the saved run, tracks `version` and clears the downloads. False, with
    /// the alert that asks for a restart of the program, when the downloads could not be cleared.
    bool ReplaceContent(std::int32_t version);
    /// The recommended update taken now: a saved run would be lost, so the player confirms it first; without
    /// one the client only restarts, and the content catalog takes the new version at its next check.
    Task<> RunRecommendedUpdate(std::int32_t version, std::function<void()> release);

    Services m_services;
    ConnectionSetting m_setting;
    std::string m_statusFileAddress;
    /// Built with the connection as the game's is, and like it never consulted by the road.
    QuarrinClientRequestHandler m_requestHandler;
    std::vector<Check> m_checks;
    size_t m_baseChecks = 0;
    std::shared_ptr<Dependency::JobExecutionState> m_clientVersionJob;
    Subscription m_focus;
    Task<> m_connecting;
    Task<> m_recommendedUpdate;
};

} // namespace Core
