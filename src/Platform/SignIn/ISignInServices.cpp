/*
 * Answers sign-in requests on the device itself: the callbacks it answers run before the call
 * returns, and the cloud calls give back tasks that have already failed. LocalSignInServices owns
 * a provider for each platform name it was built with and hands out plain pointers, valid as long
 * as it lives.
 */
#include "Platform/SignIn/ISignInServices.h"

#include <stdexcept>

namespace Platform
{

void LocalSignInProvider::Initialize(std::function<void()> onInitialized)
{
    if (onInitialized)
    {
        onInitialized();
    }
}

void LocalSignInProvider::SignIn(std::vector<std::string>, std::function<void(ProviderSignInResult)> onDone)
{
    if (onDone)
    {
        // A refusal still counts as an answer; answered would be false only if the platform had
        // reported no result.
        onDone({.answered = true, .authenticated = false, .rawText = "not authenticated"});
    }
}

void LocalSignInProvider::RequestNewCode(std::function<void(std::string)> onCode)
{
    if (onCode)
    {
        onCode({});
    }
}

void LocalSignInProvider::UnlockAchievement(std::string_view, std::function<void(bool)>)
{
    // No platform here keeps achievements: nothing was taken and nothing refused, so nothing is answered.
}

Core::Task<CloudUser> LocalCloudAuthentication::SignInWithCredential(CloudCredential)
{
    // The failure travels inside the task, so a caller meets it through the task and not as an
    // exception from this call.
    return Core::Task<CloudUser>::FromException(
        std::make_exception_ptr(std::runtime_error("no cloud authentication on this device")));
}

Core::Task<std::string> LocalCloudAuthentication::GetToken(CloudUser, bool)
{
    return Core::Task<std::string>::FromException(
        std::make_exception_ptr(std::runtime_error("no cloud authentication on this device")));
}

LocalSignInServices::LocalSignInServices(const std::vector<std::string>& platforms)
{
    for (const std::string& platform : platforms)
    {
        // emplace keeps an existing entry, so a name listed twice still has one provider.
        m_providers.emplace(platform, std::make_unique<LocalSignInProvider>());
    }
}

ISignInProvider* LocalSignInServices::Provider(std::string_view platform)
{
    const auto it = m_providers.find(platform);
    return it != m_providers.end() ? it->second.get() : nullptr;
}

} // namespace Platform
