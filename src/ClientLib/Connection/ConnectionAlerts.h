#pragma once
/// What the connection needs of the screens and of the content catalog,
/// reached through interfaces so that the whole road runs without an engine.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CoreLib/Tasks/Task.h"
#include "TypeModel/Messages/TransferRecords.h"

namespace Core
{

struct ConnectionAlertButton
{
    /// The text id of the label.
    std::string labelId;
    std::function<void()> onPress;
};

/// A modal message on the connection's own screen layer. Title and text are text ids; each pair of
/// `replacements` fills a placeholder such as "{ErrorCode}" in the localised text.
struct ConnectionAlert
{
    std::string titleId;
    std::string textId;
    std::vector<std::pair<std::string, std::string>> replacements;
    std::vector<ConnectionAlertButton> buttons;
};

class IConnectionAlerts
{
public:
    virtual ~IConnectionAlerts() = default;
    virtual void Push(ConnectionAlert alert) = 0;
    /// Pops the top screen of the connection's layer.
    virtual void PopTop() = 0;
    virtual bool HasTopScreen() const = 0;
    /// Whether any screen of any layer is being pushed or popped; a layer without transitions has none.
    virtual bool AnyScreenTransitioning() const { return false; }
    /// Opens the store page of the application and quits.
    virtual void OpenStorePageAndQuit() = 0;
};

/// The installed content and its update.
class IContentUpdates
{
public:
    virtual ~IContentUpdates() = default;
    virtual std::int32_t GameDataVersion() const = 0;
    virtual void SetTrackedDataVersion(std::int32_t version) = 0;
    /// False when the downloaded content could not be cleared.
    virtual bool ClearDownloads() = 0;
    /// Empties the walk in progress of its tiles, results and choices and stores it again.
    virtual void ResetDungeonSession() = 0;
    /// Whether the player has a run saved on the device, read from the store itself; a store that cannot be read
    /// is logged and counts as none, so the update restarts without touching it.
    virtual Task<bool> HasStoredDungeonSession() = 0;
    virtual void QuitApplication() = 0;
};

/// Whether the device has a network at all.
class INetworkReachability
{
public:
    virtual ~INetworkReachability() = default;
    virtual bool IsNetworkReachable() const = 0;
};

/// The sign-in of the player's social accounts, as the connect job needs it.
class ISocialLogin
{
public:
    virtual ~ISocialLogin() = default;
    /// The credentials of the accounts the player is signed in with, sent along with the login.
    virtual std::vector<std::shared_ptr<SocialAccountDTO>> SocialAccounts() const = 0;
    /// Shows the sign-in popup of a first run on the connection's layer. The popup closes itself after a
    /// sign-in and restarts nothing; `onClosed` runs once its closing transition has ended.
    virtual void PromptSocialLogin(std::function<void()> onClosed) = 0;
};

/// A platform's name in data: the key of its sign-in provider and of its signed-in user, and what a failed
/// sign-in's alert shows as "{PlatformName}".
std::string_view SocialPlatformName(SocialPlatform platform);

} // namespace Core
