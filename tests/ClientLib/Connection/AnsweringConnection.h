#pragma once
// A connection that answers every request at once from `answer` (none when it is empty), raising the response
// event first as the road does, and keeps what was sent.

#include <functional>
#include <vector>

#include "ClientLib/Connection/IConnectionManager.h"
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
        onServerResponse.Invoke(reply);
        return Core::Tasks::FromResult(std::move(reply));
    }
    void StartSession(std::int64_t, const std::string&) override {}
    void ResetGame(Core::ResetSettings) override {}
    Core::IConnectionSessionData& sessionData() override { return session; }
    Core::IConnectionStorageData& storageData() override { return storage; }

    std::function<Core::ResponsePtr(const Core::BaseRequestMessage&)> answer;
    std::vector<Core::RequestPtr> sent;
    Core::IConnectionSessionData session;
    Core::IConnectionStorageData storage;
};

} // namespace Testing
