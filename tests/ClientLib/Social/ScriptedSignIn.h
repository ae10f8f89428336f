/*
 * Answers every call from public fields that a test can set at any time before the call.
 * `ScriptedSignIn` keeps one `ScriptedProvider` per platform name and also serves as the cloud
 * authentication it returns. Callbacks run inside the call itself, except for a provider sign-in
 * kept back by `hold`.
 */
#pragma once
// Sign-in services whose answers the test scripts: the provider's outcome and code, the cloud user and token.

#include <map>
#include <memory>

#include "Platform/SignIn/ISignInServices.h"

namespace Testing
{

class ScriptedProvider final : public Platform::ISignInProvider
{
public:
    bool IsInitialized() const override { return true; }
    void Initialize(std::function<void()> done) override { done(); }
    bool HasSession() const override { return false; }
    // Held sign-ins are counted too. Only one callback is kept, so a second sign-in during a hold
    // takes the place of the first.
    void SignIn(std::vector<std::string>, std::function<void(Platform::ProviderSignInResult)> done) override
    {
        ++signIns;
        if (hold)
        {
            held = std::move(done);
            return;
        }
        done(result);
    }
    /// Answers the sign-in held back by `hold`.
    void Release()
    {
        // The callback is taken out and the field cleared before the call, so a callback that
        // starts another held sign-in does not have it wiped afterwards.
        auto done = std::move(held);
        held = nullptr;
        if (done)
        {
            done(result);
        }
    }
    std::string CurrentCode() const override { return code; }
    // Hands back an empty code, so `code` is the only source of a usable one.
    void RequestNewCode(std::function<void(std::string)> done) override { done({}); }
    void UnlockAchievement(std::string_view, std::function<void(bool)> done) override { done(false); }

    Platform::ProviderSignInResult result{.answered = true, .authenticated = true, .rawText = "ok"};
    std::string code;
    int signIns = 0;
    /// Keeps the answer back until `Release`, as a player still choosing an account does.
    bool hold = false;
    std::function<void(Platform::ProviderSignInResult)> held;
};

class ScriptedSignIn final : public Platform::ISignInServices,
                             public Platform::ICloudAuthentication,
                             public Core::Object
{
public:
    Platform::ISignInProvider* Provider(std::string_view platform) override
    {
        const auto it = providers.find(std::string(platform));
        return it != providers.end() ? &it->second : nullptr;
    }
    Platform::ICloudAuthentication& Authentication() override { return *this; }

    std::optional<Platform::CloudCredential> MakeCredential(std::string_view provider, std::string_view code) override
    {
        return Platform::CloudCredential{std::string(provider), std::string(code)};
    }
    Core::Task<Platform::CloudUser> SignInWithCredential(Platform::CloudCredential) override
    {
        return Core::Tasks::FromResult(Platform::CloudUser{userId});
    }
    Core::Task<std::string> GetToken(Platform::CloudUser, bool) override
    {
        // An empty token, the default, makes the request fail with "no token", so a test that
        // wants a successful sign-in has to set one.
        if (token.empty())
        {
            return Core::Task<std::string>::FromException(std::make_exception_ptr(std::runtime_error("no token")));
        }
        return Core::Tasks::FromResult(std::string(token));
    }

    // Tests reach these with `[]`, which adds a new provider for a misspelt name instead of
    // failing.
    std::map<std::string, ScriptedProvider> providers{{"GooglePlayGames", {}}, {"Facebook", {}}};
    std::string userId = "cloud-user-1";
    std::string token;
};

} // namespace Testing
