// The connect job of the game's connection: the start jobs that wait for a network, the internet and an open
// server, log the player in with back-off and start the session, and the first run's sign-in.

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "ClientLib/Connection/QuarrinClientConnectionManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "Platform/Http/HttpGet.h"
#include "SharedLib/Text/GameText.h"
#include "TypeModel/Messages/MessageCasts.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{

namespace
{
/// Why the probe failed, as its alert's button names it; none when it was answered. An answer with an error
/// status is no answer from the internet: it may come from a portal or a proxy that stands in for it.
std::optional<std::string> ProbeFailure(const Platform::HttpResult& probe)
{
    if (!probe.error.empty())
    {
        return probe.error;
    }
    if (probe.status == 0 || probe.status >= 400)
    {
        return fmt::format("HTTP/1.1 {}", probe.status);
    }
    return std::nullopt;
}
} // namespace

std::shared_ptr<Dependency::JobExecutionState> QuarrinClientConnectionManager::StartConnection()
{
    if (Session().serverAddress.Value().empty())
    {
        // Nothing to connect to: a client without a server address plays against the offline server, so an
        // online connection left without one would only hold the loading screen up for ever.
        Debug::LogError("The connection has no server address to connect to");
        return Dependency::JobExecutionState::Completed();
    }
    auto job = std::make_shared<Dependency::JobExecutionState>();
    m_connecting = Connect(job, Generation());
    // The routine itself is the job's first pending task, so the job ends whichever way the routine does: after
    // its login, or when a soft restart ends its session or cancels the wait it was in. A job left open would
    // keep the restart waiting for the paused loader for ever.
    job->AddPendingTask(m_connecting);
    return job;
}

std::shared_ptr<Dependency::JobExecutionState> QuarrinClientConnectionManager::ListenForApplicationFocusEvent()
{
    if (m_services.behaviour != nullptr)
    {
        // Regaining focus asks nothing of the connection: a request in flight still ends by its own time-out.
        m_focus = m_services.behaviour->SubscribeApplicationFocused([] {});
    }
    return Dependency::JobExecutionState::Completed();
}

std::shared_ptr<Dependency::JobExecutionState> QuarrinClientConnectionManager::PromptSocialLogin()
{
    if (m_preferences.HasKey(PLAYER_ID_KEY) || m_services.social == nullptr)
    {
        return Dependency::JobExecutionState::Completed();
    }
    auto job = std::make_shared<Dependency::JobExecutionState>();
    job->AddPendingTask();
    m_services.social->PromptSocialLogin([job] { job->RemovePendingTask(); });
    return job;
}

Task<ResponsePtr> QuarrinClientConnectionManager::Login(std::vector<std::shared_ptr<SocialAccountDTO>> socialAccounts)
{
    auto request = std::make_shared<LoginRequest>(Storage().userId.Value(), std::move(socialAccounts));
    const std::uint64_t generation = Generation();
    const ResponsePtr reply = co_await SendRequest(request);
    // A reply that reaches a session that has ended since signs nobody in.
    if (std::shared_ptr<LoginResponse> login;
        BaseResponseMessageExtensions::TryCast(reply, login) && IsCurrent(generation))
    {
        StartSession(login->assignedUserId, login->sessionToken.str());
        Session().loginResponse = login;
    }
    co_return reply;
}

int QuarrinClientConnectionManager::NextLoginDelay(const ResponsePtr& reply, int delaySeconds)
{
    using namespace BaseResponseMessageExtensions;
    if (IsType<LoginResponse>(reply))
    {
        return 0;
    }
    if (IsType<LoginRejectedResponse>(reply) || IsType<IErrorResponse>(reply))
    {
        return std::min(delaySeconds * 2, 30);
    }
    return 1;
}

Task<> QuarrinClientConnectionManager::NextFrame()
{
    if (m_services.timers != nullptr)
    {
        co_await Delay(*m_services.timers, 0);
    }
    else
    {
        co_await ToMainThread();
    }
}

Task<> QuarrinClientConnectionManager::Seconds(int seconds)
{
    if (m_services.timers != nullptr)
    {
        co_await Delay(*m_services.timers, static_cast<std::int64_t>(seconds) * 1000);
    }
    else
    {
        co_await ToMainThread();
    }
}

Task<> QuarrinClientConnectionManager::Acknowledge(ConnectionAlert alert)
{
    TaskSource<> pressed;
    for (ConnectionAlertButton& button : alert.buttons)
    {
        button.onPress = [this, pressed, action = std::move(button.onPress)]() mutable
        {
            m_services.alerts->PopTop();
            if (action)
            {
                action();
            }
            pressed.TrySetResult();
        };
    }
    m_services.alerts->Push(std::move(alert));
    co_await pressed.GetTask();
}

Task<> QuarrinClientConnectionManager::WhileAlertsShow(bool orTransitions)
{
    const std::uint64_t generation = Generation();
    while (m_services.alerts != nullptr && IsCurrent(generation) &&
           (m_services.alerts->HasTopScreen() || (orTransitions && m_services.alerts->AnyScreenTransitioning())))
    {
        co_await NextFrame();
    }
}

Task<> QuarrinClientConnectionManager::Connect(std::shared_ptr<Dependency::JobExecutionState> job,
                                               std::uint64_t generation)
{
    try
    {
        co_await ConnectUntilLoggedIn(std::move(job), generation);
    }
    catch (const TaskCanceled&)
    {
        // A soft restart cancelled the wait the routine was in; the next session runs the job from the top.
    }
}

Task<> QuarrinClientConnectionManager::ConnectUntilLoggedIn(std::shared_ptr<Dependency::JobExecutionState> job,
                                                            std::uint64_t generation)
{
    co_await ToMainThread();
    // A soft restart starts the job again from the top; the routine of the session that ended stops at its
    // next step, and its job ends with it.
    const auto ended = [this, generation] { return !IsCurrent(generation); };

    while (m_services.network != nullptr && !m_services.network->IsNetworkReachable())
    {
        if (m_services.alerts == nullptr)
        {
            co_await Seconds(1);
        }
        else
        {
            co_await Acknowledge({"CHECK_YOUR_INTERNET_SETTINGS", "CHECK_YOUR_INTERNET_SETTINGS", {}, {{"Okay", {}}}});
        }
        if (ended())
        {
            co_return;
        }
    }

    while (!m_services.probeAddress.empty())
    {
        const std::string address = m_services.probeAddress;
        // The probe has no time-out of its own: it only asks whether anything answers.
        Platform::HttpOptions options;
        options.timeoutSeconds = 0;
        options.maximumBytes = 1024U * 1024U;
        const Platform::HttpResult probe = co_await ThreadPool::Shared().Run(
            [address, options] { return Platform::HttpGet(address, options); }, WorldAccess::Free);
        co_await ToMainThread();
        if (ended())
        {
            co_return;
        }
        const std::optional<std::string> failure = ProbeFailure(probe);
        if (!failure.has_value())
        {
            break;
        }
        if (m_services.alerts == nullptr)
        {
            co_await Seconds(1);
        }
        else
        {
            co_await Acknowledge(
                {"CHECK_YOUR_INTERNET_SETTINGS", "CHECK_YOUR_INTERNET_SETTINGS", {}, {{*failure, {}}}});
        }
        if (ended())
        {
            co_return;
        }
    }

    while (true)
    {
        const ServerStatusDTO record = co_await CheckServerStatus();
        if (ended())
        {
            co_return;
        }
        if (record.HasMessage() && m_services.alerts != nullptr)
        {
            co_await Acknowledge({"TRY_AGAIN_LATER", record.messageLocId, {}, {{"OKAY", {}}}});
            if (ended())
            {
                co_return;
            }
        }
        if (record.allowConnection)
        {
            break;
        }
        co_await Seconds(1);
        if (ended())
        {
            co_return;
        }
    }

    // The login loop's own pending task; leaving the routine in any way gives it back.
    std::optional<Dependency::JobStateArea> loggingIn(std::in_place, job);
    int delay = 1;
    while (loggingIn.has_value())
    {
        const ResponsePtr reply =
            co_await Login(m_services.social != nullptr ? m_services.social->SocialAccounts()
                                                        : std::vector<std::shared_ptr<SocialAccountDTO>>{});
        if (ended())
        {
            co_return;
        }
        if (const auto login = BaseResponseMessageExtensions::Cast<LoginResponse>(reply); login != nullptr)
        {
            if (m_services.alerts != nullptr)
            {
                for (const std::shared_ptr<SocialAccountDTO>& failed : login->failedSocialAccounts)
                {
                    const std::string platform(
                        SocialPlatformName(failed != nullptr ? failed->platform : SocialPlatform::None));
                    m_services.alerts->Push({"SocialAccountLoginFailureTitle",
                                             "SocialAccountLoginFailureDesc",
                                             {{"{PlatformName}", platform}},
                                             {{"Okay", [this] { m_services.alerts->PopTop(); }}}});
                }
            }
            co_await WhileAlertsShow(true);
            loggingIn.reset();
        }
        else
        {
            if (const auto rejected = BaseResponseMessageExtensions::Cast<LoginRejectedResponse>(reply);
                rejected != nullptr && m_services.alerts != nullptr)
            {
                m_services.alerts->Push(
                    {"ACCOUNT_SUSPENDED_TITLE",
                     "ACCOUNT_SUSPENDED_DESC",
                     {{"{duration}", Data::GameText::GetTimeAmountStringFrom(rejected->suspensionDuration)},
                      {"{reason}", rejected->reason.str()}},
                     {{"OKAY", [this] { m_services.alerts->PopTop(); }}}});
            }
            delay = NextLoginDelay(reply, delay);
            co_await Seconds(delay);
        }
        if (ended())
        {
            co_return;
        }
        co_await WhileAlertsShow(false);
        if (ended())
        {
            co_return;
        }
    }
    m_preferences.SetInt("HasLoggedInAtleastOnce", 1);
    m_preferences.Save();
}

} // namespace Core
