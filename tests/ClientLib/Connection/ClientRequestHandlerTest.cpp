/*
 * Passes a table of requests to the handler that answers some of them without a server, and checks
 * whether it answers and with which response class. A null answer in the table marks a request the
 * handler has to decline.
 */
#include <gtest/gtest.h>

#include "ClientLib/Connection/ClientRequestHandler.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

using namespace Core;
using namespace Shared::NetMessages;

TEST(ClientRequestHandlerTest, TheSixLocalAnswersAndNothingForOtherRequests)
{
    struct Case
    {
        std::shared_ptr<BaseRequestMessage> request;
        const char* answer;
    };
    const std::vector<Case> cases = {
        {std::make_shared<DebugAddObtainablesRequest>(), "SuccessResponse"},
        {std::make_shared<ExecuteDungeonRequest>(), "SuccessResponse"},
        {std::make_shared<LoadTutorialProgressRequest>(), "SuccessResponse"},
        {std::make_shared<SaveTutorialProgressRequest>(), "SuccessResponse"},
        {std::make_shared<FetchBlobDataRequest>(), "FetchBlobDataResponse"},
        {std::make_shared<SendBlobDataRequest>(), "SuccessResponse"},
        {std::make_shared<PingRequest>(), nullptr},
        {std::make_shared<GetUserInfoRequest>(), nullptr},
    };
    const QuarrinClientRequestHandler handler;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request->Type().name);
        // Starts out non-null, so the null check below proves that a declined request clears the
        // response instead of leaving it untouched.
        ResponsePtr response = std::make_shared<ErrorResponse>();
        EXPECT_EQ(handler.EvaluateRequestLocally(*c.request, response), c.answer != nullptr);
        if (c.answer == nullptr)
        {
            EXPECT_EQ(response, nullptr);
            continue;
        }
        ASSERT_NE(response, nullptr);
        const std::string name(response->Type().name);
        // Compares the part after the last dot of a qualified name. Without a dot, npos + 1 wraps
        // to 0 and the whole name is kept.
        EXPECT_EQ(name.substr(name.find_last_of('.') + 1), c.answer);
        if (const auto fetched = std::dynamic_pointer_cast<FetchBlobDataResponse>(response); fetched != nullptr)
        {
            EXPECT_TRUE(fetched->GetBlobOperations().empty());
        }
    }
}
