/*
 * Checks the cast helpers for replies and requests, which test the runtime class behind a base
 * pointer. Both helper namespaces use the same function names, so each test opens only the one it
 * needs.
 */
#include <gtest/gtest.h>

#include "TypeModel/Messages/MessageCasts.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace
{
using namespace Core;

TEST(MessageCastsTest, RepliesAreTakenByTheirOwnClassOrInterfaceOnly)
{
    using namespace BaseResponseMessageExtensions;
    const std::shared_ptr<BaseResponseMessage> rejected = std::make_shared<LoginRejectedResponse>();
    // Starts out non-null so that the check below proves a failed TryCast clears its output.
    std::shared_ptr<LoginResponse> login = std::make_shared<LoginResponse>();
    EXPECT_FALSE(TryCast(rejected, login));
    EXPECT_EQ(login, nullptr);
    EXPECT_TRUE(IsType<LoginRejectedResponse>(rejected));
    EXPECT_TRUE(IsType<BaseResponseMessage>(rejected));
    EXPECT_FALSE(IsType<IErrorResponse>(rejected));

    const std::shared_ptr<BaseResponseMessage> error = std::make_shared<ErrorResponse>();
    // An interface subobject can have a different address from the base, so the expected pointer
    // comes from dynamic_cast.
    EXPECT_EQ(Cast<IErrorResponse>(error).get(), dynamic_cast<IErrorResponse*>(error.get()));

    const std::shared_ptr<BaseResponseMessage> none;
    // Null has no type, not even the base class.
    EXPECT_FALSE(IsType<BaseResponseMessage>(none));
    EXPECT_EQ(Cast<LoginResponse>(none), nullptr);
}

TEST(MessageCastsTest, RequestsAreTakenByTheirOwnClassOnly)
{
    using namespace BaseRequestMessageExtensions;
    const std::shared_ptr<BaseRequestMessage> login = std::make_shared<LoginRequest>();
    std::shared_ptr<PingRequest> ping;
    EXPECT_FALSE(TryCast(login, ping));
    std::shared_ptr<LoginRequest> back;
    EXPECT_TRUE(TryCast(login, back));
    EXPECT_EQ(back, login);
    EXPECT_EQ(Cast<LoginRequest>(std::shared_ptr<BaseRequestMessage>()), nullptr);
}

} // namespace
