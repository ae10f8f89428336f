#pragma once
/// Where this installation keeps its settings and its data, after the desktop
/// conventions: `$XDG_CONFIG_HOME/quarrin` (else `~/.config/quarrin`) and
/// `$XDG_DATA_HOME/quarrin` (else `~/.local/share/quarrin`).
///
/// Offline play keeps its own data folder below the data folder, with its own
/// preferences, so that playing offline never touches an online player's id
/// or local stores.

#include <filesystem>
#include <string_view>

namespace Platform
{

std::filesystem::path ConfigFolder();
std::filesystem::path DataFolder();
/// The data folder of offline play.
std::filesystem::path OfflineDataFolder();

/// The settings file in the config folder.
std::filesystem::path SettingsFile();
/// The preferences file of a data folder.
std::filesystem::path PreferencesFile(const std::filesystem::path& dataFolder);

/// Moves a file that cannot be read out of the way, beside itself, under a name that says so: "local.db"
/// becomes "local.damaged.db" (then "local.damaged-2.db" and so on, so that an earlier one is never written
/// over), together with the journal files a database keeps beside it. Nothing is copied, so it needs no room
/// on the disk. Another `mark` names a file set aside with a damaged one. The new path, or empty when the file
/// could not be moved.
std::filesystem::path SetAsideDamaged(const std::filesystem::path& file, std::string_view mark = "damaged");

/// Removes what the client keeps in `dataFolder`: its local stores, downloads, secrets, logs, preferences and
/// offline play's folder. Nothing else in the folder is touched, since a player may have pointed the client
/// at a folder of their own. Links are removed as links and never followed; a folder that is itself a link
/// is refused. Whether everything named went.
bool WipeClientData(const std::filesystem::path& dataFolder);

} // namespace Platform
