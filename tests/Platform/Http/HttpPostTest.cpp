/*
 * Sends HttpPost and HttpGet requests to a plain loopback server and checks bodies, content types,
 * redirects and size limits. The fixture registers the routes, binds a free port and only then
 * starts the listener. The echo route notes the content type it saw, which lets a test tell
 * whether a request got that far.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <httplib.h>

#include "Platform/Http/HttpGet.h"
#include "Support/LoopbackListener.h"

namespace
{
std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}
std::string Text(const std::vector<uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}
} // namespace

class HttpPostTest : public ::testing::Test
{
protected:
    HttpPostTest()
    {
        server.Post("/echo",
                    [this](const httplib::Request& request, httplib::Response& response)
                    {
                        // Runs while the server handles the request, so the tests read it after
                        // the call has returned.
                        contentType = request.get_header_value("Content-Type");
                        response.set_content(request.body, "application/octet-stream");
                    });
        // Status 307 asks the client to repeat the same method and body at the new place, so a
        // client that followed it would deliver the body to /echo.
        server.Post("/moved",
                    [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/echo", 307); });
        server.Get("/moved",
                   [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/plain", 302); });
        server.Get("/plain", [](const httplib::Request&, httplib::Response& response)
                   { response.set_content("plain", "text/plain"); });
        server.Post("/large", [](const httplib::Request&, httplib::Response& response)
                    { response.set_content(std::string(4096, 'x'), "text/plain"); });
        port = server.bind_to_any_port("127.0.0.1");
        listener.emplace(server);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    httplib::Server server;
    int port = 0;
    // Optional, so that listening can wait until the routes and the port are ready. Being declared
    // after the server, it is also destroyed before it.
    std::optional<Testing::LoopbackListener> listener;
    std::string contentType;
};

TEST_F(HttpPostTest, TheBodyGoesOutWithItsTypeAndTheReplyComesBack)
{
    const auto result = Platform::HttpPost(Url("/echo"), Bytes("\x01\x02body"), "application/x-protobuf", {});
    EXPECT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(Text(result.body), "\x01\x02body");
    EXPECT_EQ(contentType, "application/x-protobuf");
}

TEST_F(HttpPostTest, APostFollowsNoRedirectWhileAGetDoes)
{
    Platform::HttpOptions options;
    // Set on purpose for both calls below: the POST has to ignore it and the GET has to obey it.
    options.followRedirects = true;
    const auto post = Platform::HttpPost(Url("/moved"), Bytes("secret"), "application/x-protobuf", options);
    EXPECT_EQ(post.status, 307);
    EXPECT_FALSE(post.Ok());
    // Still empty, so /echo was not reached and the body was not sent a second time.
    EXPECT_TRUE(contentType.empty());

    const auto get = Platform::HttpGet(Url("/moved"), options);
    EXPECT_TRUE(get.Ok()) << get.error;
    EXPECT_EQ(Text(get.body), "plain");
}

TEST_F(HttpPostTest, ARefusedAddressOrAnOversizedReplyFails)
{
    Platform::HttpOptions options;
    // The route answers with 4096 bytes, four times this limit.
    options.maximumBytes = 1024;
    const auto large = Platform::HttpPost(Url("/large"), {}, "application/x-protobuf", options);
    EXPECT_FALSE(large.Ok());
    EXPECT_EQ(large.error, "the answer is larger than allowed");

    // A file address is refused with an error text, although the file may well exist.
    const auto other = Platform::HttpPost("file:///etc/hostname", {}, "text/plain", options);
    EXPECT_FALSE(other.Ok());
    EXPECT_FALSE(other.error.empty());
}
