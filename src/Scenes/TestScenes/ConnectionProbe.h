#pragma once
/// The buttons of the connection test scene: a log-in, a ping and a
/// disconnect through the connection service, and plain HTTP exchanges with
/// the developers' test server. Results go to the console log.
///
/// The test server is a setting (the service keys "connectionProbeAddress" and
/// "connectionProbeName", and "connectionProbeAuthority", a certificate file to
/// trust for it); without one it is the local machine's port 5000. The GET pins
/// the server's key (the service key "connectionProbePin") on top of the usual
/// certificate check; without a pin it is refused.

#include <string>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Scene/Component.h"

namespace Scenes
{

class ConnectionTest final : public Engine::Component
{
    QUARRIN_COMPONENT(ConnectionTest)

public:
    static constexpr const char* ADDRESS_SETTING = "connectionProbeAddress";
    static constexpr const char* NAME_SETTING = "connectionProbeName";
    static constexpr const char* PIN_SETTING = "connectionProbePin";
    static constexpr const char* AUTHORITY_SETTING = "connectionProbeAuthority";
    static constexpr const char* DEFAULT_URL = "https://127.0.0.1:5000/api/test/json";

    /// The test endpoint.
    std::string URL() const;

    /// Fetches the endpoint and reads the whole answer, which nothing uses.
    void Task();
    /// A pinned GET of the endpoint; logs the error or the status code.
    void Get();
    /// A POST of a small JSON object to the endpoint, without the pin; logs the error or the status code.
    void Post();
    /// Logs in as user 0 without social accounts; the reply is ignored.
    void Connect();
    void Disconnect();
    /// Sends a ping; its reply reaches a callback on the main thread that does nothing with it.
    void Ping();

    /// Ends when the request has been answered and logged; for tests.
    Core::Task<> lastExchange;

private:
    Core::Task<> TaskRequest(std::string url, std::string authority);
    Core::Task<> Exchange(std::string url, bool post, std::string name, std::string pin, std::string authority);
};

} // namespace Scenes
