#pragma once
/// Answers to requests that the client can give itself. The game registers a
/// handler beside the connection, but the road to the server consults none:
/// every request still goes to the server.

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Values/Object.h"

namespace Core
{

class IClientRequestHandler
{
    QUARRIN_SYSTEM_NAME(IClientRequestHandler, "Core.IClientRequestHandler")

public:
    virtual ~IClientRequestHandler() = default;
    /// True with the answer when the request's class has one; false with none otherwise.
    virtual bool EvaluateRequestLocally(const BaseRequestMessage& request, ResponsePtr& response) const = 0;
};

/// Success for the debug grant, a dungeon's run and the tutorial's and blobs' saves; no blob changes for a fetch.
class QuarrinClientRequestHandler final : public IClientRequestHandler, public Core::Object
{
public:
    QuarrinClientRequestHandler();

    bool EvaluateRequestLocally(const BaseRequestMessage& request, ResponsePtr& response) const override;

private:
    std::unordered_map<std::type_index, std::function<ResponsePtr()>> m_answers;
};

} // namespace Core
