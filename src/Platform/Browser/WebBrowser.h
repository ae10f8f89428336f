#pragma once
/// Opens a web page in the desktop's browser.
///
/// Addresses may come from downloaded game data, so only plain http and https
/// addresses are opened, and the opener program gets the address as its one
/// argument: no shell ever reads it.

#include <string>
#include <string_view>

#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Values/Object.h"

namespace Platform
{

/// Whether `address` is an http or https address to a host, without spaces or control characters.
bool IsWebAddress(std::string_view address);

class IWebBrowser
{
    QUARRIN_SYSTEM_NAME(IWebBrowser, "Platform.IWebBrowser")

public:
    virtual ~IWebBrowser() = default;
    /// False, with nothing opened, for anything but a web address.
    virtual bool Open(std::string_view address) = 0;
};

/// Hands the address to the desktop's opener program ("xdg-open" by default), started without a shell.
class SystemWebBrowser final : public IWebBrowser, public Core::Object
{
public:
    explicit SystemWebBrowser(std::string opener = "xdg-open") : m_opener(std::move(opener)) {}
    bool Open(std::string_view address) override;

private:
    std::string m_opener;
};

} // namespace Platform
