#pragma once
// A connection that answers every request at once from `answer` (none when it is empty), raising the response
// event first as the road does, and keeps what was sent. With `hold` set, the answers wait until `ReleaseHeld`, as a
// slow server's do.

#include <functional>
#include <vector>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Tasks/AwaitToken.h"
#include "CoreLib/Values/Object.h"

namespace Testing
{

class AnsweringConnection final : public Core::IConnectionManager, public Core::Object
{
public:
    Core::Task<Core::ResponsePtr> SendRequest(Core::RequestPtr request) override
    {
        sent.push_back(request);
        Core::ResponsePtr reply = answer ? answer(*request) : nullptr;
        if (hold)
        {
            Core::AwaitToken<Core::ResponsePtr> token;
            m_held.emplace_back(token, std::move(reply));
            return Await(token);
        }
        onServerResponse.Invoke(reply);
        return Core::Tasks::FromResult(std::move(reply));
    }
    /// Hands every held answer over, oldest first.
    void ReleaseHeld()
    {
        auto held = std::move(m_held);
        m_held.clear();
        for (auto& [token, reply] : held)
        {
            onServerResponse.Invoke(reply);
            token.SetResult(reply);
        }
    }
    void StartSession(std::int64_t, const std::string&) override {}
    void ResetGame(Core::ResetSettings) override {}
    Core::IConnectionSessionData& sessionData() override { return session; }
    Core::IConnectionStorageData& storageData() override { return storage; }

    std::function<Core::ResponsePtr(const Core::BaseRequestMessage&)> answer;
    bool hold = false;
    std::vector<Core::RequestPtr> sent;
    Core::IConnectionSessionData session;
    Core::IConnectionStorageData storage;

private:
    static Core::Task<Core::ResponsePtr> Await(Core::AwaitToken<Core::ResponsePtr> token) { co_return co_await token; }

    std::vector<std::pair<Core::AwaitToken<Core::ResponsePtr>, Core::ResponsePtr>> m_held;
};

} // namespace Testing
