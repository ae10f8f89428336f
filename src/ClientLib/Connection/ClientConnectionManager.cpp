/*
 * Carries requests to the server and hands replies back, tying each send to the session it began
 * in. A send takes the current generation number, is registered as in flight, is stamped with the
 * stored player and posted from the pool, then returns to the main thread to be judged and read.
 * Ending the session raises the generation and answers the waiting callers, so a send that resumes
 * later finds its number stale and leaves without touching the count or raising events. Failures
 * are logged and reach the caller as a null reply.
 */
#include "ClientLib/Connection/ClientConnectionManager.h"

#include <nlohmann/json.hpp>

#include "CoreLib/Fields/JsonWalker.h"
#include "CoreLib/Fields/ProtobufSerializer.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "Platform/Http/HttpGet.h"
#include "TypeModel/KnownTypes.h"
#include "TypeModel/Messages/MessageCasts.h"

namespace Core
{

namespace
{
/// The request as indented JSON for a failure's log line; its secret fields read "***".
std::string LoggedRequest(const BaseRequestMessage& request)
{
    return Fields::WriteJson(request, {.indent = 2, .maskSecrets = true});
}
} // namespace

void ClientConnectionManager::Describe(Systems::SystemDescription& description)
{
    using Self = ClientConnectionManager;
    description.Start("StartSystem", &Self::StartSystem, {.jobName = "ConnectionManager.StartSystem"});
    description.Stop("StopSystem", &Self::StopSystem);
}

namespace
{
/// The data center's reference to `record`, or one of the manager's own when there is no data center.
template <typename TInterface, typename TConcrete>
std::shared_ptr<DataRef<TConcrete>> Publish(IDataCenter* dataCenter, std::shared_ptr<TConcrete> record)
{
    // Both branches give a DataRef, so the manager reads its records the same way with or without
    // a data center.
    return dataCenter != nullptr ? dataCenter->CreateData<TInterface>(std::move(record))
                                 : std::make_shared<DataRef<TConcrete>>(std::move(record));
}
} // namespace

ClientConnectionManager::ClientConnectionManager(IDataCenter* dataCenter, Platform::IPreferences& preferences,
                                                 Platform::ISecretStore& secrets, std::string serverAddress,
                                                 std::filesystem::path dataFolder)
    : m_sessionData(Publish<IConnectionSessionData>(dataCenter, std::make_shared<InternalConnectionSessionData>())),
      m_storageData(Publish<EngineInternalConnectionStorageData>(
          dataCenter,
          std::make_shared<EngineInternalConnectionStorageData>(preferences, secrets, std::move(dataFolder)))),
      m_preferences(preferences)
{
    // On a first run no address is stored, so nothing is cleared. With the same address as last
    // time the player is kept as well.
    if (m_preferences.HasKey(SERVER_ADDRESS_KEY) && m_preferences.GetString(SERVER_ADDRESS_KEY) != serverAddress)
    {
        // Another server knows other players: the id and its token mean nothing there.
        m_preferences.DeleteKey(PLAYER_ID_KEY);
        Storage().ClearSavedData();
    }
    // The address is copied into the preferences before the last line moves it into the session
    // record; swapping the two would store a moved-from string.
    m_preferences.SetString(SERVER_ADDRESS_KEY, serverAddress);
    m_preferences.Save();
    Session().serverAddress = std::move(serverAddress);
}

std::shared_ptr<Dependency::JobExecutionState> ClientConnectionManager::StartSystem()
{
    Storage().Load();
    return Dependency::JobExecutionState::Completed();
}

void ClientConnectionManager::EndSession()
{
    // Sends in flight belong to the session that ends here: their callers get none now, and whatever arrives
    // later is dropped.
    ++m_generation;
    // The map is emptied before any caller is answered, because completing a task may run code
    // that starts a new send. That send would register in m_inFlight and must not disturb this
    // loop.
    auto inFlight = std::move(m_inFlight);
    m_inFlight.clear();
    for (auto& [id, source] : inFlight)
    {
        source.TrySetResult(nullptr);
    }
    // Ended sends do not lower the count themselves, so it is set to 0 here in one step.
    pendingRequestCount = 0;
}

void ClientConnectionManager::StopSystem(ResetSettings flags)
{
    // Callers are answered first, while the session and storage records still hold their values;
    // the resets follow.
    EndSession();
    if (!HasFlag(flags, ResetSettings::KeepPlayerID))
    {
        Storage().ClearRequestCache();
        Storage().ClearSavedData();
        m_preferences.Save();
    }
    Session().Reset();
    Storage().Reset();
}

// Gives the caller a task separate from the work itself, so EndSession can complete it while the
// exchange is still running. Whichever side finishes first sets the result, and the later TrySet
// call has no effect.
Task<ResponsePtr> ClientConnectionManager::Track(std::uint64_t generation, std::function<Task<ResponsePtr>()> body)
{
    TaskSource<ResponsePtr> source;
    const std::uint64_t id = ++m_nextSend;
    // Registered before the body starts, since the body may end without ever waiting, and its
    // entry must already exist to be erased.
    m_inFlight.emplace(id, source);
    Task<ResponsePtr> work = body();
    work.OnEnded(
        [this, work, source, id, generation]() mutable
        {
            // When the session has ended, EndSession has already taken the entry out of the map.
            if (IsCurrent(generation))
            {
                m_inFlight.erase(id);
            }
            if (work.IsFaulted())
            {
                source.TrySetException(work.Exception());
            }
            else if (work.IsCanceled())
            {
                // A cancelled send looks to the caller like one without a reply, whereas a fault
                // is passed on as its exception.
                source.TrySetResult(nullptr);
            }
            else
            {
                source.TrySetResult(work.Get());
            }
        });
    return source.GetTask();
}

Task<ResponsePtr> ClientConnectionManager::SendRequest(RequestPtr request)
{
    // Read once and given to both Track and Send, so the two judge the send by the same session.
    // Send takes its arguments by value, so they outlive this lambda.
    const std::uint64_t generation = Generation();
    return Track(generation, [this, request, generation] { return Send(request, generation); });
}

std::string ClientConnectionManager::EndpointOf(const BaseRequestMessage& request)
{
    const std::string_view name = request.Type().name;
    if (!m_endpointsLookedUp.contains(name))
    {
        m_endpointsLookedUp.emplace(name);
        if (request.GetNetworkRequestAttribute() == nullptr)
        {
            // Only the part after the last dot is logged: "A.B.PingRequest" gives "PingRequest".
            // Without a dot, npos + 1 wraps to 0 and the whole name is kept.
            Debug::LogError("No NetworkRequestAttribute found for request " +
                            std::string(name.substr(name.rfind('.') + 1)));
        }
    }
    return request.EndpointPath();
}

Task<ResponsePtr> ClientConnectionManager::Send(RequestPtr request, std::uint64_t generation)
{
    pendingRequestCount = pendingRequestCount.Value() + 1;
    std::string& urlBuilder = m_urlBuilders.GetStringBuilder();
    // Listeners run before the player's id and token are stamped below, so they see the request as
    // the caller built it.
    onServerRequest.Invoke(request);
    ResponsePtr reply;
    try
    {
        request->userId = Storage().userId.Value();
        // A player the server has not met yet, or one a reset forgot, has no token: field 4 stays out.
        if (Storage().sessionTokenKnown || !Storage().sessionToken.Value().empty())
        {
            // A token marked as known is sent even when it is empty; an unknown one is sent only
            // when it has text.
            request->sessionToken = Storage().sessionToken.Value();
        }
        else
        {
            request->sessionToken.Reset();
        }
        urlBuilder.clear();
        urlBuilder += Session().serverAddress.Value();
        urlBuilder += '/';
        urlBuilder += EndpointOf(*request);
        const std::string url = urlBuilder;
        std::optional<ProtobufSerializer::Bytes> body;
        std::string contentType = "application/x-protobuf";
        if (m_format == ProtocolFormat::JSON)
        {
            // Unlike the logged form, this text is written without masking, because the server
            // needs the real token.
            const std::string text = Fields::WriteJson(*request);
            body.emplace(text.begin(), text.end());
            contentType = "application/json";
        }
        else
        {
            body = ProtobufSerializer::Serialize(*request);
        }
        if (!body.has_value())
        {
            // Caught below like any other failure: it is logged, the response event is raised with
            // null and the count goes down.
            throw std::runtime_error("the request could not be written");
        }
        Platform::HttpOptions options;
        options.timeoutSeconds = REQUEST_TIMEOUT;
        options.maximumBytes = MAXIMUM_REPLY_BYTES;
        options.followRedirects = false;
        // The lambda owns copies of all it needs, so the pool thread reads neither the manager nor
        // the request.
        const Platform::HttpResult result = co_await ThreadPool::Shared().Run(
            [url, bytes = std::move(*body), contentType, options]
            { return Platform::HttpPost(url, bytes, contentType, options); }, WorldAccess::Free);
        // The generation, the records and the events belong to the main thread, so the switch
        // comes before the first check.
        co_await ToMainThread();
        if (!IsCurrent(generation))
        {
            // The count is left alone: EndSession set it to 0, and it may already count sends of
            // the next session.
            co_return nullptr;
        }
        if (!result.error.empty() || result.status == 0)
        {
            Debug::LogError(
                fmt::format("NetworkError [{}] {}\n{}", result.status, result.error, LoggedRequest(*request)));
            // This path and the HTTP error below lower the count themselves, as they return before
            // the shared ending and raise no response event.
            pendingRequestCount = pendingRequestCount.Value() - 1;
            co_return nullptr;
        }
        // A redirect is not followed, so anything but a success carries no reply of ours.
        if (result.status < 200 || result.status >= 300)
        {
            Debug::LogError(
                fmt::format("HTTPError [{}] HTTP/1.1 {}\n{}", result.status, result.status, LoggedRequest(*request)));
            pendingRequestCount = pendingRequestCount.Value() - 1;
            co_return nullptr;
        }
        reply =
            m_format == ProtocolFormat::JSON
                ? ReadJsonReply(std::string_view(reinterpret_cast<const char*>(result.body.data()), result.body.size()))
                : ProtobufSerializer::Deserialize<BaseResponseMessage>(result.body);
        if (const auto error = BaseResponseMessageExtensions::Cast<IErrorResponse>(reply); error != nullptr)
        {
            // An error reply is still a reply: after this event it also goes through
            // onServerResponse and back to the caller.
            onServerErrorResponse.Invoke(reply);
            Debug::LogError("[ServerErrorResponse] " + std::string(error->ErrorMessage()));
        }
    }
    catch (const TaskCanceled&)
    {
        // Only a soft restart cancels the wait, and it has already ended this send.
        co_return nullptr;
    }
    catch (const std::exception& failure)
    {
        Debug::LogException(failure);
        reply = nullptr;
    }
    // Checked again because a handler of the error event may have ended the session.
    if (!IsCurrent(generation))
    {
        co_return nullptr;
    }
    urlBuilder.clear();
    onServerResponse.Invoke(reply);
    // Lowered after the event, so listeners still find this send counted.
    pendingRequestCount = pendingRequestCount.Value() - 1;
    co_return reply;
}

ResponsePtr ClientConnectionManager::ReadJsonReply(std::string_view text)
{
    // The text names its own class; only a reply class may come of it, whatever else the name would find.
    const nlohmann::json document = nlohmann::json::parse(text);
    const auto named = document.is_object() ? document.find("messageType") : document.end();
    const std::string name = named != document.end() && named->is_string() ? named->get<std::string>() : "";
    const Fields::TypeInfo* type = TypeModel::KnownTypes().Find(name);
    const Fields::TypeInfo* root = &BaseResponseMessage::StaticType();
    const Fields::TypeInfo* ancestor = type;
    // Climbs the base classes until it meets the reply root or runs out. An unknown name starts at
    // null and skips the loop; the root itself stops it at once and is then judged by IsAbstract.
    while (ancestor != nullptr && ancestor != root)
    {
        ancestor = ancestor->Base();
    }
    if (type == nullptr || ancestor == nullptr || type->IsAbstract())
    {
        Debug::LogError("A reply named no reply class: " + name);
        return nullptr;
    }
    std::shared_ptr<Record> reply = type->create();
    Fields::ReadJson(*reply, text);
    // The static cast is sound only because the walk above proved that the class descends from
    // BaseResponseMessage.
    return std::static_pointer_cast<BaseResponseMessage>(reply);
}

void ClientConnectionManager::StartSession(std::int64_t userId, const std::string& sessionToken)
{
    Storage().Store(userId, sessionToken);
}

void ClientConnectionManager::ResetGame(ResetSettings flags)
{
    // Listeners hear of the reset while the session's sends are still current; these end right
    // after.
    askedToResetGame.Invoke(flags);
    // The session ends with the request, not only when the restart stops the systems: the restart first waits
    // for the running start jobs, and the connect job of this session must not log in, wait out a back-off or
    // show an alert in the meantime.
    EndSession();
}

ValueMap ClientConnectionManager::ToDebugObject() const
{
    auto session = std::make_shared<ValueMap>();
    session->emplace("serverAddress", Value(Session().serverAddress.Value()));
    session->emplace("buildVersion", Value(Session().buildVersion.Value()));
    // Starts at 0 so the snapshot has a defined number even if the call below writes none.
    std::int32_t serverDataVersion = 0;
    Session().GetServerGameDataVersion(serverDataVersion);
    session->emplace("serverGameDataVersion", Value(serverDataVersion));
    session->emplace("loggedIn", Value(Session().loginResponse != nullptr));
    auto storage = std::make_shared<ValueMap>();
    storage->emplace("userId", Value(Storage().userId.Value()));
    storage->emplace("userName", Value(Storage().userName.Value()));
    storage->emplace("hasSessionToken", Value(!Storage().sessionToken.Value().empty()));
    storage->emplace("requestQueueCount", Value(Storage().requestQueueCount.Value()));
    ValueMap view;
    view.emplace("ConnectionSessionData", Value(std::move(session)));
    view.emplace("ConnectionStorageData", Value(std::move(storage)));
    return view;
}

} // namespace Core
