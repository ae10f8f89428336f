/*
 * Answers certain requests on the client through a table from request class to factory, filled
 * once in the constructor and only read afterwards.
 */
#include "ClientLib/Connection/ClientRequestHandler.h"

#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{

QuarrinClientRequestHandler::QuarrinClientRequestHandler()
{
    using namespace Shared::NetMessages;
    const auto success = [] { return std::make_shared<SuccessResponse>(); };
    m_answers.emplace(typeid(DebugAddObtainablesRequest), success);
    m_answers.emplace(typeid(ExecuteDungeonRequest), success);
    m_answers.emplace(typeid(LoadTutorialProgressRequest), success);
    m_answers.emplace(typeid(SaveTutorialProgressRequest), success);
    m_answers.emplace(typeid(FetchBlobDataRequest), [] { return std::make_shared<FetchBlobDataResponse>(); });
    m_answers.emplace(typeid(SendBlobDataRequest), success);
}

bool QuarrinClientRequestHandler::EvaluateRequestLocally(const BaseRequestMessage& request, ResponsePtr& response) const
{
    // The lookup uses the object's runtime class and matches it exactly, so a class derived from a
    // listed one finds no answer. Each hit runs the factory and gives a new response.
    const auto answer = m_answers.find(typeid(request));
    response = answer != m_answers.end() ? answer->second() : nullptr;
    return response != nullptr;
}

} // namespace Core
