/*
 * Starts a local HTTPS server with a freshly made identity and sends it requests through HttpGet
 * with different pins and authorities. The fixture writes the certificate and key to a temporary
 * folder, loads them into the server and runs it on a thread of its own. The tests derive the pin
 * from that same certificate with PublicKeyPin.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <httplib.h>

#include "Platform/Http/HttpGet.h"
#include "Support/TempFolder.h"
#include "Support/TestCertificate.h"

namespace
{

std::string Upper(std::string text)
{
    for (char& c : text)
    {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

/// An HTTPS server on the loopback address with a certificate of its own.
class HttpPinTest : public ::testing::Test
{
protected:
    HttpPinTest()
        : identity(Testing::MakeTestIdentity()), certificateFile(identity.WriteTo(folder.Path())),
          server(certificateFile.c_str(), (folder.Path() / "server.key").c_str())
    {
        server.Get("/api/test/json", [](const httplib::Request&, httplib::Response& response)
                   { response.set_content(R"({"Id":3})", "application/json"); });
        // Binding before the thread starts means that the port is known to Url() and that the
        // system picks a free one.
        port = server.bind_to_any_port("127.0.0.1");
        listener = std::thread([this] { server.listen_after_bind(); });
        // A stop before the loop has begun would leave it running for ever.
        while (!server.is_running())
        {
            std::this_thread::yield();
        }
    }
    ~HttpPinTest() override
    {
        // The stop must come before the join, which would otherwise wait for a loop that does not
        // end. The join in turn is needed because destroying a joinable thread ends the program.
        server.stop();
        listener.join();
    }

    std::string Url(const char* scheme) const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port) + "/api/test/json";
    }

    // Members are built in this order whatever the constructor's list says: the folder must exist
    // before the identity is written, and the files before the server reads them.
    Testing::TempFolder folder;
    Testing::TestIdentity identity;
    std::filesystem::path certificateFile;
    httplib::SSLServer server;
    int port = 0;
    std::thread listener;
};

TEST_F(HttpPinTest, APinnedRequestNeedsBothTheUsualVerificationAndTheKey)
{
    const std::string pin = Platform::PublicKeyPin(identity.certificate);
    ASSERT_FALSE(pin.empty());
    // A second identity has a key of its own, so its pin is well formed but does not match this
    // server.
    const std::string otherPin = Platform::PublicKeyPin(Testing::MakeTestIdentity().certificate);
    const struct
    {
        const char* reason;
        // No value means that no pin is asked for, whereas an empty text is a pin that matches
        // nothing and fails the request.
        std::optional<std::string> pin;
        bool trusted;
        bool answered;
    } CASES[] = {
        {"no pin, trusted", std::nullopt, true, true},
        {"the key's pin", pin, true, true},
        {"the key's pin in capitals", Upper(pin), true, true},
        {"another key's pin", otherPin, true, false},
        {"an empty pin", std::string(), true, false},
        {"a pin that is not hexadecimal", std::string("not a key"), true, false},
        {"the key's pin, but no authority vouches for the server", pin, false, false},
        {"no pin, and no authority vouches for the server", std::nullopt, false, false},
    };
    for (const auto& c : CASES)
    {
        SCOPED_TRACE(c.reason);
        Platform::HttpOptions options;
        options.timeoutSeconds = 10;
        options.pinnedPublicKey = c.pin;
        if (c.trusted)
        {
            // The server's own certificate acts as the authority that vouches for it. Without this
            // the ordinary verification fails, even when the pin matches.
            options.certificateAuthorityFile = certificateFile.string();
        }
        const Platform::HttpResult result = Platform::HttpGet(Url("https"), options);
        EXPECT_EQ(result.Ok(), c.answered) << result.error;
        EXPECT_EQ(result.body.empty(), !c.answered);
    }
}

TEST_F(HttpPinTest, APinIsNeverSentOverPlainHttp)
{
    Platform::HttpOptions options;
    options.pinnedPublicKey = Platform::PublicKeyPin(identity.certificate);
    const Platform::HttpResult result = Platform::HttpGet(Url("http"), options);
    EXPECT_FALSE(result.Ok());
    // Zero means that no HTTP status was received, and the error below names the scheme as the
    // reason.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "a pinned request needs an https address");
}

} // namespace
