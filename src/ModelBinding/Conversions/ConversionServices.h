#pragma once
/// What the conversions take from the registry, and the small steps that many
/// of them share. Internal to the conversions.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Boosts/BoostMap.h"
#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/Task.h"
#include "CoreLib/Tasks/ThreadSwitch.h"
#include "ModelBinding/Conversions/DisplayDictionary.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Core
{
class EntityInstance;
class IInventoryManager;
} // namespace Core

namespace ModelBinding
{
class SessionData;
}

namespace ModelBinding::Conversions
{

/// The registered game data while it holds definitions, else null: before the first load, and once a soft
/// restart or the client's end has emptied it or taken it away.
std::shared_ptr<const Core::Data::IGameData> LoadedGameData();

/// The loaded game data. Without it the conversion ends canceled (`TaskCanceled`), not faulted: a conversion
/// still running when its game is unloaded belongs to a game that has gone, and has nothing left to show or
/// report.
std::shared_ptr<const Core::Data::IGameData> GameData();

/// A registered system. A missing one fails with its name while the game is loaded, and cancels the
/// conversion, as `GameData` does, once the game is unloaded and its systems are being taken down.
template <typename T>
std::shared_ptr<T> Require()
{
    std::shared_ptr<T> system = Core::Systems::GameSystems::Get<T>();
    if (system != nullptr)
    {
        return system;
    }
    if (LoadedGameData() == nullptr)
    {
        throw Core::TaskCanceled();
    }
    throw std::logic_error("The display conversions need a registered " +
                           std::string(Core::Systems::SystemNameOf<T>()));
}

/// Fails the conversion when the object it was given is absent.
inline void RequireObject(const void* object, std::string_view what)
{
    if (object == nullptr)
    {
        throw std::invalid_argument("There is no " + std::string(what) + " to show");
    }
}

/// The session model, or null before it is registered.
std::shared_ptr<SessionData> Session();
/// The player's loadout entity, or null.
std::shared_ptr<Core::EntityInstance> PlayerEntity();
/// The global boost map of the session, or null.
std::shared_ptr<Core::BoostMap> GlobalBoostMap();

/// The value of a display package entry, or the empty text when the package or the entry is absent.
std::string PackageEntry(const Core::Data::DisplayPackageData* package, std::string_view key);
bool HasPackageEntry(const Core::Data::DisplayPackageData* package, std::string_view key);

/// The localised description of `textId` with its live values filled from `context` and `boostMap`.
Core::Task<std::string> DataDescription(std::string textId, Core::ContextContainer* context,
                                        std::shared_ptr<const Core::BoostMap> boostMap,
                                        std::shared_ptr<const Core::Data::IGameData> gameData);

/// One dictionary per item, converted one after another in list order, each awaited before the next starts.
template <typename Item, typename Convert>
Core::Task<DisplayList> ConvertEach(std::vector<Item> items, Convert convert)
{
    co_await Core::ToMainThread{};
    DisplayList list = NewList(items.size());
    for (const Item& item : items)
    {
        list->push_back(Core::Value(co_await convert(item)));
    }
    co_return list;
}

/// Whether `value` is a truth value that is true.
bool IsTrue(const Core::Value* value);

/// The UTC now of the calendar service, in milliseconds.
std::int64_t UtcNowMilliseconds();

} // namespace ModelBinding::Conversions
