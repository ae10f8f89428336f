/*
 * Checks that an address is plain http or https, then starts the opener program on it as a child
 * process and returns without waiting for it. A detached thread collects the child's exit.
 */
#include "Platform/Browser/WebBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "CoreLib/Log/Debug.h"

extern char** environ;

namespace Platform
{

namespace
{
// Only `text` is lowered, and only for ASCII letters, so `prefix` must be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i)
    {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i])
        {
            return false;
        }
    }
    return true;
}
} // namespace

bool IsWebAddress(std::string_view address)
{
    std::string_view rest;
    if (StartsWithIgnoringCase(address, "https://"))
    {
        rest = address.substr(8);
    }
    else if (StartsWithIgnoringCase(address, "http://"))
    {
        rest = address.substr(7);
    }
    else
    {
        return false;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '-')
    {
        return false;
    }
    for (const char c : address)
    {
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there
        // and be rejected as if it were a control character.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
        {
            return false;
        }
    }
    return true;
}

bool SystemWebBrowser::Open(std::string_view address)
{
    if (!IsWebAddress(address))
    {
        Core::Debug::LogError("Refused to open an address that is not a web address");
        return false;
    }
    std::string opener = m_opener;
    std::string argument(address);
    // posix_spawnp takes writable, null-terminated strings and a null at the end of the list,
    // hence the local copies of both texts.
    char* argv[] = {opener.data(), argument.data(), nullptr};
    pid_t child = 0;
    // The call returns an error number, 0 for success. Success means the opener was started, not
    // that a page was shown.
    if (::posix_spawnp(&child, opener.c_str(), nullptr, nullptr, argv, environ) != 0)
    {
        Core::Debug::LogError("Could not start the web browser");
        return false;
    }
    // The opener hands the page to the browser and ends; its exit is collected so it leaves no zombie.
    std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
    return true;
}

} // namespace Platform
