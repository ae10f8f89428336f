/*
 * Sends a request to the game server through a gate: a status record is fetched first, the request
 * is stamped with the client's versions and sent, and the reply passes an ordered list of checks
 * that may raise an alert. The first check to return true ends the list, so the order decides
 * which alert the player sees. A send carries the generation it began in and ends with none once
 * that is no longer current. The version checks also run at start-up on the kept reply, and hold a
 * start-up job open while their alerts wait for an answer.
 */
#include "ClientLib/Connection/QuarrinClientConnectionManager.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/Record.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "Platform/Http/HttpGet.h"
#include "TypeModel/Messages/MessageCasts.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{

namespace
{
// Holds `KeepPlayerID`, so a restart asked for with these flags leaves the
// "HasLoggedInAtleastOnce" key in place in `StopSystem`.
constexpr ResetSettings RESTART = ResetSettings::WipeClientData | ResetSettings::KeepPlayerID;
constexpr int STATUS_ATTEMPTS = 4;
constexpr long STATUS_TIMEOUT = 1000;
/// Reaching the host of the status file must not take the whole long time-out.
constexpr long STATUS_CONNECT_TIMEOUT = 10;

/// The status record as a closed gate's log line shows it: its three fields as JSON under the record's name.
struct LoggedServerStatus final : Record
{
    QUARRIN_RECORD(LoggedServerStatus)
    bool allowConnection = false;
    bool allowRequests = false;
    std::string messageLocId;
};

QUARRIN_DEFINE_RECORD(LoggedServerStatus, "ServerStatusDTO", void,
                      {Field<&LoggedServerStatus::allowConnection>("allowConnection", 0),
                       Field<&LoggedServerStatus::allowRequests>("allowRequests", 0),
                       Field<&LoggedServerStatus::messageLocId>("messageLocId", 0)})

/// A cache-defeating stamp: the local time in 100-nanosecond ticks since the year 1, never the same twice in a run.
std::int64_t StatusStamp()
{
    static std::atomic<std::int64_t> last{0};
    constexpr std::int64_t TICKS_AT_1970 = 621355968000000000;
    const auto clock = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(clock);
    std::tm local{};
    const std::int64_t offsetSeconds = localtime_r(&seconds, &local) != nullptr ? local.tm_gmtoff : 0;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(clock.time_since_epoch()).count();
    // Microseconds times ten give ticks. One hour east of UTC at the epoch itself, the offset adds
    // 3600 * 1000000 * 10, which makes 621356004000000000.
    std::int64_t stamp = TICKS_AT_1970 + (now + offsetSeconds * 1000000) * 10;
    std::int64_t previous = last.load();
    do
    {
        // If the clock stands still or steps back, the stamp becomes the last one plus one. A
        // failed exchange reloads `previous`, so the stamp is raised again above whatever another
        // thread has just stored.
        stamp = std::max(stamp, previous + 1);
    } while (!last.compare_exchange_weak(previous, stamp));
    return stamp;
}

/// Goes on in the main thread's next pass, even when already on it.
struct LaterMainThreadPass
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        MainThreadContext::Post([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};
} // namespace

void QuarrinClientConnectionManager::Describe(Systems::SystemDescription& description)
{
    using Self = QuarrinClientConnectionManager;
    ClientConnectionManager::Describe(description);
    description.Start("RegisterResponsePostProcessors", &Self::RegisterResponsePostProcessors,
                      {.jobName = std::string(RESPONSE_CHECKS_JOB_NAME)});
    description.Start("CheckClientVersion", &Self::CheckClientVersion,
                      {.jobName = std::string(CHECK_CLIENT_VERSION_JOB_NAME)});
    description.Start("StartConnection", &Self::StartConnection, {.jobName = std::string(CONNECT_JOB_NAME)});
    description.Start("ListenForApplicationFocusEvent", &Self::ListenForApplicationFocusEvent,
                      {.jobName = std::string(FOCUS_JOB_NAME), .flags = Dependency::NonBlocking});
    description.Start("PromptSocialLogin", &Self::PromptSocialLogin,
                      {.jobName = std::string(PROMPT_SOCIAL_LOGIN_JOB_NAME)});
}

// The base is built before the members, so it reads `setting.serverAddress` before `setting` is
// moved from. Preferences and secrets are dereferenced here and must not be null, while alerts and
// content may be, and are tested before a check uses them.
QuarrinClientConnectionManager::QuarrinClientConnectionManager(Services services, ConnectionSetting setting,
                                                               std::string statusFileAddress)
    : ClientConnectionManager(services.dataCenter, *services.preferences, *services.secrets, setting.serverAddress,
                              services.dataFolder),
      m_services(services), m_setting(std::move(setting)), m_statusFileAddress(std::move(statusFileAddress))
{
    // Comes first and returns false, so the versions in a reply are kept even when a later check,
    // such as the one for error replies, ends the list.
    m_checks.emplace_back([this](const ResponsePtr&, const ResponsePtr& reply)
                          { return CacheLatestServerResponseForGameVersioning(reply); });
    m_checks.emplace_back([this](const ResponsePtr&, const ResponsePtr& reply) { return CheckResponseError(reply); });
    m_checks.emplace_back([this](const ResponsePtr&, const ResponsePtr& reply) { return CheckResyncError(reply); });
    m_checks.emplace_back([](const ResponsePtr& clientResponse, const ResponsePtr& reply)
                          { return CheckClientAndServerResults(clientResponse, reply); });
    // Marks where the lasting checks end. Registration and `StopSystem` both cut the list back to
    // this length, so repeated starts do not pile up duplicates.
    m_baseChecks = m_checks.size();
}

Task<ResponsePtr> QuarrinClientConnectionManager::SendRequest(RequestPtr request)
{
    // Taken at the call, before any waiting, so that a send overtaken by a newer generation is
    // recognised after each wait in `Road`. `Road` takes its arguments by value, so its frame owns
    // them while it is suspended.
    const std::uint64_t generation = Generation();
    return Track(generation, [this, request, generation] { return Road(request, generation); });
}

Task<ResponsePtr> QuarrinClientConnectionManager::Road(RequestPtr request, std::uint64_t generation)
{
    co_await ToMainThread();
    ServerStatusDTO record;
    try
    {
        record = co_await CheckServerStatus();
    }
    catch (const TaskCanceled&)
    {
        // A cancelled status fetch ends the send quietly: no alert is raised and the checks do not
        // run.
        co_return nullptr;
    }
    if (!IsCurrent(generation))
    {
        co_return nullptr;
    }
    if (!record.allowRequests)
    {
        const std::string name(request->Type().name);
        // Without a dot, `find_last_of` gives npos, and npos + 1 wraps to 0, so the whole name is
        // kept; "Example.Ping" gives "Ping".
        const std::string shortName = name.substr(name.find_last_of('.') + 1);
        LoggedServerStatus logged;
        logged.allowConnection = record.allowConnection;
        logged.allowRequests = record.allowRequests;
        logged.messageLocId = record.messageLocId;
        Debug::LogError("Attempting to send " + shortName + " request although the server is dissallowing it", logged);
        if (record.HasMessage())
        {
            PushStatusAlert(record);
        }
        co_return nullptr;
    }
    // Stamped only once the gate is passed, and on the caller's own object, as the request is
    // shared.
    request->gameBuildVersion = Session().buildVersion.Value();
    // A login does not get the content version here; its `gameDataVersion` stays as the caller
    // left it.
    if (!BaseRequestMessageExtensions::Cast<LoginRequest>(request) && m_services.content != nullptr)
    {
        request->gameDataVersion = m_services.content->GameDataVersion();
    }
    const ResponsePtr reply = co_await Send(request, generation);
    if (!IsCurrent(generation))
    {
        co_return nullptr;
    }
    // The checks wait for the next pass, so that what the listeners queued for the main thread while the reply
    // was raised has run before an alert or a restart comes of it.
    co_await LaterMainThreadPass();
    if (!IsCurrent(generation))
    {
        co_return nullptr;
    }
    // A record may allow requests and still carry a message. Its alert then takes the place of the
    // reply checks, but the caller still gets the reply.
    if (CheckServerStatus(record))
    {
        // The first argument is the client's own reply, which this road does not have. A missing
        // server reply therefore leaves both null, which is what `CheckInternalError` looks for.
        RunResponsePostProcessors(nullptr, reply);
    }
    co_return reply;
}

Task<ServerStatusDTO> QuarrinClientConnectionManager::CheckServerStatus()
{
    // With no status file configured the gate is open and nothing is downloaded.
    if (m_statusFileAddress.empty())
    {
        co_return ServerStatusDTO::Permissive();
    }
    // What is returned when no attempt finds the server's entry. Only a failed download changes
    // it, and a later unreadable file or missing entry does not change it back: one failed
    // download followed by three unreadable files still gives `DownloadFailure`.
    ServerStatusDTO outcome = ServerStatusDTO::Permissive();
    // Attempts follow each other without a pause. A host that cannot be reached can take the
    // 10-second connection time-out each time, so about 40 seconds in all.
    for (int attempt = 0; attempt < STATUS_ATTEMPTS; ++attempt)
    {
        // The stamp is joined with "&" when the address already has a query, and with "?"
        // otherwise. It is made anew for each attempt, so a retry does not repeat the previous
        // address.
        const std::string url = m_statusFileAddress +
                                (m_statusFileAddress.find('?') == std::string::npos ? "?p=" : "&p=") +
                                std::to_string(StatusStamp());
        Platform::HttpOptions options;
        options.timeoutSeconds = STATUS_TIMEOUT;
        options.connectTimeoutSeconds = STATUS_CONNECT_TIMEOUT;
        options.maximumBytes = 1024U * 1024U;
        // The blocking download runs on a pool thread, with the address and options captured by
        // value. The switch to the main thread after it comes before the logging and the use of
        // members.
        const Platform::HttpResult result = co_await ThreadPool::Shared().Run(
            [url, options] { return Platform::HttpGet(url, options); }, WorldAccess::Free);
        co_await ToMainThread();
        if (!result.Ok())
        {
            Debug::LogErrorF("NetworkError [{}] {}\nGET {}", result.status,
                             result.error.empty() ? "HTTP error" : result.error, m_statusFileAddress);
            outcome = ServerStatusDTO::DownloadFailure();
            Debug::LogError("Failed to download server status json with serverID " + m_setting.serverID);
            continue;
        }
        try
        {
            const ServerConnection file = ServerConnection::Parse(
                std::string_view(reinterpret_cast<const char*>(result.body.data()), result.body.size()));
            // `found` points into `file`, so the record is copied out by the return before `file`
            // goes out of scope.
            if (const ServerStatusDTO* found = file.Find(m_setting.serverID); found != nullptr)
            {
                co_return *found;
            }
            Debug::LogError("No status found for " + m_setting.serverID);
        }
        catch (const std::exception& error)
        {
            // An unreadable file closes nothing: the outcome stays as it was, so a server that publishes a broken
            // file keeps serving its players.
            Debug::LogException(error);
        }
    }
    co_return outcome;
}

// Returns true when there is no message to show. With a message the answer is false even if there
// is no alerts service to show it, so the reply checks are skipped either way.
bool QuarrinClientConnectionManager::CheckServerStatus(const ServerStatusDTO& record)
{
    if (!record.HasMessage())
    {
        return true;
    }
    PushStatusAlert(record);
    return false;
}

void QuarrinClientConnectionManager::PushStatusAlert(const ServerStatusDTO& record)
{
    if (m_services.alerts == nullptr)
    {
        return;
    }
    m_services.alerts->Push({"TRY_AGAIN_LATER", record.messageLocId, {}, {{"OKAY", [this] { ResetGame(RESTART); }}}});
}

void QuarrinClientConnectionManager::RunResponsePostProcessors(const ResponsePtr& clientResponse,
                                                               const ResponsePtr& reply)
{
    // The length is read afresh at each step: a check may register or remove others.
    for (size_t i = 0; i < m_checks.size(); ++i)
    {
        // Works on a copy, because a check that changes the list while it runs could otherwise
        // destroy the very function being executed.
        const Check check = m_checks[i];
        if (check(clientResponse, reply))
        {
            return;
        }
    }
}

std::shared_ptr<Dependency::JobExecutionState> QuarrinClientConnectionManager::RegisterResponsePostProcessors()
{
    // These checks follow the lasting ones, in this order: missing reply, session token, build
    // version, content version. The build check comes before the content check, so a client that
    // is behind on both is told to update the build first.
    m_checks.resize(m_baseChecks);
    m_checks.emplace_back([this](const ResponsePtr& clientResponse, const ResponsePtr& reply)
                          { return CheckInternalError(clientResponse, reply); });
    m_checks.emplace_back([this](const ResponsePtr&, const ResponsePtr& reply) { return CheckSessionToken(reply); });
    m_checks.emplace_back([this](const ResponsePtr&, const ResponsePtr& reply) { return CheckBuildVersion(reply); });
    m_checks.emplace_back([this](const ResponsePtr&, const ResponsePtr& reply) { return CheckGameDataVersion(reply); });
    return Dependency::JobExecutionState::Completed();
}

void QuarrinClientConnectionManager::StopSystem(ResetSettings flags)
{
    // The key goes only when the player id is not kept.
    if (!HasFlag(flags, ResetSettings::KeepPlayerID))
    {
        m_preferences.DeleteKey("HasLoggedInAtleastOnce");
    }
    m_focus.Reset();
    // Drops the checks added at start-up; the ones from the constructor stay, so they still apply
    // until the next registration.
    m_checks.resize(m_baseChecks);
    ClientConnectionManager::StopSystem(flags);
}

bool QuarrinClientConnectionManager::CacheLatestServerResponseForGameVersioning(const ResponsePtr& reply)
{
    // A reply without any version demand leaves the kept one alone. After a reply with recommended
    // version 7, one with three zeros changes nothing, while one with only a build demand replaces
    // the whole reply, content versions included.
    if (reply != nullptr && (reply->recommendedGameDataVersion != 0 || reply->requiredGameDataVersion != 0 ||
                             reply->requiredAndroidBuildVersion != 0))
    {
        Session().latestGameVersionResponseFromServer = reply;
    }
    return false;
}

namespace
{
/// "ErrorResponseCode_" and the code's name, or its number when it has none.
std::string ErrorTextId(const IErrorResponse& error)
{
    // A code 999 without a name would give "ErrorResponseCode_999".
    const std::string_view name = ErrorCodes::Name(error.ErrorCode());
    return "ErrorResponseCode_" + (name.empty() ? std::to_string(error.ErrorCode()) : std::string(name));
}
} // namespace

bool QuarrinClientConnectionManager::CheckResponseError(const ResponsePtr& reply)
{
    const auto error = BaseResponseMessageExtensions::Cast<IErrorResponse>(reply);
    if (error == nullptr)
    {
        return false;
    }
    Debug::LogError("Connection error occured");
    if (m_services.alerts != nullptr)
    {
        const std::string code = std::to_string(error->ErrorCode());
        // Read now, so the button's handler needs only this flag and not the reply. It decides
        // whether the press restarts the client or merely closes the alert.
        const bool resync = error->ClientMustResync();
        m_services.alerts->Push({"ErrorResponseTitle",
                                 ErrorTextId(*error),
                                 {{"{ErrorCode}", code}},
                                 {{"Okay", [this, resync]
                                   {
                                       if (resync)
                                       {
                                           ResetGame(RESTART);
                                       }
                                       else
                                       {
                                           m_services.alerts->PopTop();
                                       }
                                   }}}});
    }
    // An error reply ends the list even without an alerts service, so the token and version checks
    // do not see it.
    return true;
}

bool QuarrinClientConnectionManager::CheckResyncError(const ResponsePtr& reply)
{
    // Never reached with an error reply in this client: the error check before it takes every one.
    const auto error = BaseResponseMessageExtensions::Cast<IErrorResponse>(reply);
    if (error == nullptr || !error->ClientMustResync())
    {
        return false;
    }
    if (m_services.alerts != nullptr)
    {
        m_services.alerts->Push({"SERVER_ERROR",
                                 ErrorTextId(*error),
                                 {{"{ErrorCode}", std::to_string(error->ErrorCode())}},
                                 {{"Restart", [this] { ResetGame(RESTART); }}}});
    }
    return true;
}

bool QuarrinClientConnectionManager::CheckClientAndServerResults(const ResponsePtr& clientResponse,
                                                                 const ResponsePtr& reply)
{
    // The road computes no reply of its own, so there is never a pair to compare.
    (void)clientResponse;
    (void)reply;
    return false;
}

bool QuarrinClientConnectionManager::CheckInternalError(const ResponsePtr& clientResponse, const ResponsePtr& reply)
{
    // As the road passes null for the client's reply, this fires for any current send that ended
    // without a server reply.
    if (clientResponse != nullptr || reply != nullptr)
    {
        return false;
    }
    Debug::LogError("Connection error occured, both client and server returned null responses");
    if (m_services.alerts != nullptr)
    {
        m_services.alerts->Push({"UnknownConnectionErrorTitle",
                                 "UnknownConnectionErrorDesc",
                                 {},
                                 {{"Okay", [this] { ResetGame(RESTART); }}}});
    }
    return true;
}

bool QuarrinClientConnectionManager::CheckSessionToken(const ResponsePtr& reply)
{
    const auto confirm = BaseResponseMessageExtensions::Cast<ConfirmSessionTokenResponse>(reply);
    if (confirm == nullptr || !confirm->loginRequired)
    {
        return false;
    }
    if (m_services.alerts != nullptr)
    {
        m_services.alerts->Push({"InvalidSessionTokenTitleId",
                                 "InvalidSessionTokenDescId",
                                 {},
                                 {{"Okay", [this] { ResetGame(RESTART); }}}});
    }
    return true;
}

bool QuarrinClientConnectionManager::CheckBuildVersion(const ResponsePtr& reply)
{
    if (reply == nullptr)
    {
        return false;
    }
    // A copy of the pointer keeps this call on one job even if the member is changed before the
    // release.
    const std::shared_ptr<Dependency::JobExecutionState> job = m_clientVersionJob;
    if (job != nullptr)
    {
        // Holds the start-up job while the version is judged. The task is removed again when the
        // build passes, and left pending when the alert is shown.
        job->AddPendingTask();
    }
    // Every platform of this client compares against the Android threshold, the one the server fills.
    const std::int32_t threshold = reply->requiredAndroidBuildVersion;
    // The build must reach the threshold: build 41 against 42 raises the alert, 42 against 42
    // passes. Without an alerts service the check lets the reply through and releases the job.
    if (Session().buildVersion.Value() < threshold && m_services.alerts != nullptr)
    {
        m_services.alerts->Push({"UpdateClientTitle",
                                 "UpdateClientRequiredDesc",
                                 {{"{currentVersion}", std::to_string(Session().buildVersion.Value())},
                                  {"{targetVersion}", std::to_string(threshold)}},
                                 {{"UpdateNow", [this]
                                   {
                                       // Lets go of the job without removing its pending task, so
                                       // this press does not let start-up continue while the store
                                       // page opens and the application quits.
                                       m_clientVersionJob = nullptr;
                                       m_services.alerts->OpenStorePageAndQuit();
                                   }}}});
        return true;
    }
    if (job != nullptr)
    {
        job->RemovePendingTask();
    }
    return false;
}

bool QuarrinClientConnectionManager::CheckGameDataVersion(const ResponsePtr& reply)
{
    if (reply == nullptr || m_services.content == nullptr)
    {
        return false;
    }
    const std::shared_ptr<Dependency::JobExecutionState> job = m_clientVersionJob;
    if (job != nullptr)
    {
        job->AddPendingTask();
    }
    const std::int32_t installed = m_services.content->GameDataVersion();
    // Owns its own reference to the job, so a button pressed much later releases the job this call
    // held, whatever the member points to by then.
    const auto release = [job]
    {
        if (job != nullptr)
        {
            job->RemovePendingTask();
        }
    };
    // The required version is tested first. Installed 5 with required 6 and recommended 7 gives
    // the required alert with target 6; installed 5 with required 4 and recommended 7 falls
    // through to the recommended one.
    if (m_services.alerts != nullptr && installed < reply->requiredGameDataVersion)
    {
        const std::int32_t required = reply->requiredGameDataVersion;
        m_services.alerts->Push(
            {"UpdateGameDataTitle",
             "UpdateGameDataRequiredDesc",
             {{"{currentVersion}", std::to_string(installed)}, {"{targetVersion}", std::to_string(required)}},
             {{"UpdateNow", [this, required, release]
               {
                   // If the downloads cannot be cleared, `ReplaceContent` has already pushed its
                   // own alert and the job stays held. Otherwise the restart is asked for before
                   // the release, so its listeners hear of it before start-up can go on.
                   if (ReplaceContent(required))
                   {
                       ResetGame(RESTART);
                       release();
                   }
               }}}});
        return true;
    }
    if (m_services.alerts != nullptr && installed < reply->recommendedGameDataVersion)
    {
        const std::int32_t recommended = reply->recommendedGameDataVersion;
        m_services.alerts->Push(
            {"UpdateGameDataTitle",
             "UpdateGameDataRecommendedDesc",
             {{"{currentVersion}", std::to_string(installed)}, {"{targetVersion}", std::to_string(recommended)}},
             {{"UpdateNow",
               [this, recommended, release]
               {
                   m_services.alerts->PopTop();
                   // The work waits on the stored-run lookup and so outlasts the press; the member
                   // holds its task. `release` goes along, as the job must stay held until that
                   // work is decided.
                   m_recommendedUpdate = RunRecommendedUpdate(recommended, release);
               }},
              {"UpdateLater", [this, release]
               {
                   m_services.alerts->PopTop();
                   release();
               }}}});
        // A recommendation does not end the list, though the job stays held until one of the two
        // buttons leads to a release.
        return false;
    }
    release();
    return false;
}

// Returns true when the caller may restart. The content and alerts services must both be present,
// which `CheckGameDataVersion` tests before it offers a button leading here. On failure the
// session reset and the new tracked version remain in force, and the pushed alert offers only to
// quit.
bool QuarrinClientConnectionManager::ReplaceContent(std::int32_t version)
{
    m_services.content->ResetDungeonSession();
    m_services.content->SetTrackedDataVersion(version);
    if (!m_services.content->ClearDownloads())
    {
        Debug::LogError("Failed to clear cache, requesting to restart app");
        m_services.alerts->Push({"AppRestartRequiredTitle",
                                 "AppRestartRequiredDesc",
                                 {},
                                 {{"Okay", [this] { m_services.content->QuitApplication(); }}}});
        return false;
    }
    return true;
}

Task<> QuarrinClientConnectionManager::RunRecommendedUpdate(std::int32_t version, std::function<void()> release)
{
    const bool runStored = co_await m_services.content->HasStoredDungeonSession();
    co_await ToMainThread();
    // Without a stored run the client restarts at once and `ReplaceContent` is not called. With
    // one, the player is asked first, because replacing the content empties that run.
    if (!runStored)
    {
        ResetGame(RESTART);
        release();
        co_return;
    }
    m_services.alerts->Push({"DungeonSessionDetectedTitle",
                             "DungeonSessionDetectedDesc",
                             {},
                             {{"Cancel",
                               [this, release]
                               {
                                   m_services.alerts->PopTop();
                                   // Cancelling keeps the run and the installed content, and lets
                                   // a waiting start-up go on.
                                   release();
                               }},
                              {"Restart", [this, version, release]
                               {
                                   if (!ReplaceContent(version))
                                   {
                                       return;
                                   }
                                   // Popped only after success: on failure the top screen is the
                                   // quit alert that `ReplaceContent` has just pushed, and it must
                                   // stay.
                                   m_services.alerts->PopTop();
                                   ResetGame(RESTART);
                                   release();
                               }}}});
}

std::shared_ptr<Dependency::JobExecutionState> QuarrinClientConnectionManager::CheckClientVersion()
{
    m_clientVersionJob = std::make_shared<Dependency::JobExecutionState>();
    const std::shared_ptr<Dependency::JobExecutionState> job = m_clientVersionJob;
    // A hold of its own around both checks. Without it, a content check that passes would add and
    // remove the only pending task before the build check had run.
    job->AddPendingTask();
    if (const ResponsePtr kept = Session().latestGameVersionResponseFromServer; kept != nullptr)
    {
        if (m_services.content != nullptr && m_services.content->GameDataVersion() != 0)
        {
            // The results are ignored here, so both checks run, unlike in the reply list. The
            // build check comes second, so when both raise an alert, the one for the build is
            // pushed last. An installed version of 0 skips the content check.
            CheckGameDataVersion(kept);
        }
        CheckBuildVersion(kept);
    }
    // With no kept reply, or with both checks passed, this removes the last pending task.
    // Otherwise the tasks left by the alerts keep the returned job open.
    job->RemovePendingTask();
    return job;
}

} // namespace Core
