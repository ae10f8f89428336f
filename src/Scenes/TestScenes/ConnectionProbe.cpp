/*
 * Sends test requests when buttons are pressed, over plain HTTP or through the connection service.
 * The HTTP buttons read their settings first and pass copies to a coroutine, which makes the
 * blocking call on the shared thread pool so the frame does not wait for it. The coroutine's task
 * goes into `lastExchange`, and a second press replaces that with its own. The other buttons look
 * the connection service up at each press and do nothing when none is registered.
 */
#include "Scenes/TestScenes/ConnectionProbe.h"

#include <nlohmann/json.hpp>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/TaskContinuations.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "Engine/Templates/FieldKinds.h"
#include "Platform/Http/HttpGet.h"
#include "Scenes/TestScenes/ProbeSystems.h"
#include "Scripts/Boot/GameLoader.h"
#include "TypeModel/Messages/Requests.h"

namespace Scenes
{

QUARRIN_DEFINE_COMPONENT(
    ConnectionTest, "Scenes.ConnectionTest", Engine::Component, QUARRIN_FIELDS(),
    QUARRIN_OPERATIONS(Operation<&ConnectionTest::Task>("Task"), Operation<&ConnectionTest::Get>("Get"),
                       Operation<&ConnectionTest::Post>("Post"), Operation<&ConnectionTest::Connect>("Connect"),
                       Operation<&ConnectionTest::Disconnect>("Disconnect"), Operation<&ConnectionTest::Ping>("Ping")))

namespace
{
// Uses `find` so that asking for an unset key adds nothing to the map. A missing key and one set
// to an empty value look the same to the caller.
std::string Setting(const char* name)
{
    const auto& keys = Scripts::GameLoader::Environment().settings.serviceKeys;
    const auto found = keys.find(name);
    return found != keys.end() ? found->second : std::string();
}
} // namespace

std::string ConnectionTest::URL() const
{
    const std::string address = Setting(ADDRESS_SETTING);
    return address.empty() ? DEFAULT_URL : address;
}

void ConnectionTest::Task()
{
    lastExchange = TaskRequest(URL(), Setting(AUTHORITY_SETTING));
}

// The parameters are taken by value because the coroutine outlives the call that starts it. A
// transport error ends the task with an exception instead of a log line, and the HTTP status is
// not looked at. Nothing after the wait needs the main thread, so there is no switch back.
Core::Task<> ConnectionTest::TaskRequest(std::string url, std::string authority)
{
    const Platform::HttpResult result = co_await Core::ThreadPool::Shared().Run(
        [url, authority]
        {
            Platform::HttpOptions options;
            options.certificateAuthorityFile = authority;
            return Platform::HttpGet(url, options);
        },
        Core::WorldAccess::Free);
    if (!result.error.empty())
    {
        throw std::runtime_error(result.error);
    }
}

void ConnectionTest::Get()
{
    lastExchange = Exchange(URL(), false, {}, Setting(PIN_SETTING), Setting(AUTHORITY_SETTING));
}

void ConnectionTest::Post()
{
    lastExchange = Exchange(URL(), true, Setting(NAME_SETTING), {}, Setting(AUTHORITY_SETTING));
}

Core::Task<> ConnectionTest::Exchange(std::string url, bool post, std::string name, std::string pin,
                                      std::string authority)
{
    const Platform::HttpResult result = co_await Core::ThreadPool::Shared().Run(
        [url, post, name, pin, authority]
        {
            Platform::HttpOptions options;
            options.certificateAuthorityFile = authority;
            if (post)
            {
                // With the name "Ann" the body is {"Id":3,"Name":"Ann"}. `dump` throws if the name
                // is not valid UTF-8.
                const std::string body = nlohmann::json{{"Id", 3}, {"Name", name}}.dump();
                return Platform::HttpPost(url, std::vector<uint8_t>(body.begin(), body.end()), "application/json",
                                          options);
            }
            options.pinnedPublicKey = pin;
            options.contentType = "application/json";
            return Platform::HttpGet(url, options);
        },
        Core::WorldAccess::Free);
    // The wait may resume on a pool thread, so this switch comes before the logging and the end of
    // the task.
    co_await Core::ToMainThread();
    if (!result.Ok())
    {
        Core::Debug::Log(result.ErrorText());
        co_return;
    }
    Core::Debug::Log("Form upload complete! Status Code: " + std::to_string(result.status));
}

void ConnectionTest::Connect()
{
    if (const auto connection = Registered<Core::IConnectionManager>())
    {
        // The empty vector is spelled out with its type because `make_shared` cannot deduce one
        // from bare braces.
        auto login = std::make_shared<Core::LoginRequest>(0, std::vector<std::shared_ptr<Core::SocialAccountDTO>>{});
        static_cast<void>(connection->SendRequest(login));
    }
}

void ConnectionTest::Disconnect()
{
    if (const auto connection = Registered<Core::IConnectionManager>())
    {
        connection->Disconnect();
    }
}

void ConnectionTest::Ping()
{
    if (const auto connection = Registered<Core::IConnectionManager>())
    {
        // The reply comes back to the main thread, where nothing is made of it.
        static_cast<void>(Core::ContinueWithInMainThread<Core::ResponsePtr>(
            connection->SendRequest(std::make_shared<Core::PingRequest>()), [](Core::ResponsePtr) {}));
    }
}

} // namespace Scenes
