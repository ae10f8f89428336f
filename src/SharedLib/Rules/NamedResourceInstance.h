#pragma once
/// The base of runtime objects bound to one definition of the game data:
/// entities, statuses, buildings, stores, choice boxes.
///
/// An instance remembers its definition by name or by id and looks it up
/// through the shared game-data reference on every access. Nothing is
/// cached, so once new data is loaded and the reference swapped, every
/// instance sees the new definitions without being rebuilt. The binding
/// never changes after construction; only the reference's target does, and
/// that target is shared by every holder of the reference.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "CoreLib/Data/DataRef.h"
#include "CoreLib/Values/Object.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Rules/INamedResourceHolder.h"

namespace Core
{

/// The shared game-data reference that instances made by the systems of `gameSystems` bind through: the one
/// the data centre publishes, else the one registered as a system, else (tools, tests) a new reference over the
/// registered game data.
std::shared_ptr<DataRef<Data::IGameData>> SharedGameDataReference(const Systems::IGameSystems& gameSystems);

/// What every bound instance can do whatever its kind of definition: have the shared reference point at other
/// data. (The template below cannot share this name with a class in C++.)
class NamedResourceInstanceBase : public Core::Object
{
public:
    /// Makes the shared reference itself point at `gameData`, for every holder of it.
    virtual void SwapGameDataReference(std::shared_ptr<Data::IGameData> gameData) = 0;
};

template <typename T>
class NamedResourceInstance : public NamedResourceInstanceBase, public INamedResourceHolder
{
public:
    using GameDataRef = std::shared_ptr<DataRef<Data::IGameData>>;

    NamedResourceInstance(std::string definitionName, GameDataRef gameDataRef)
        : m_definitionName(std::move(definitionName)), m_gameDataRef(std::move(gameDataRef))
    {
    }
    NamedResourceInstance(std::int32_t definitionId, GameDataRef gameDataRef)
        : m_definitionId(definitionId), m_gameDataRef(std::move(gameDataRef))
    {
    }

    /// The definition in the data the reference points at now, or null (logged by the registry) when it is
    /// missing there. A name, when the instance has one, wins over the id.
    Data::DefinitionPtr<T> GetData() const
    {
        const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
        if (gameData == nullptr)
        {
            return nullptr;
        }
        if (m_definitionName.empty())
        {
            return gameData->template GetData<T>(m_definitionId, true);
        }
        return gameData->template GetData<T>(m_definitionName, true);
    }

    /// The definition's name, or none when the definition is missing.
    std::optional<std::string> GetDataName() const
    {
        const Data::DefinitionPtr<T> definition = GetData();
        if (definition == nullptr)
        {
            return std::nullopt;
        }
        return definition->name.str();
    }

    const std::string& DefinitionName() const { return m_definitionName; }
    std::int32_t DefinitionId() const { return m_definitionId; }
    const GameDataRef& GameDataReference() const { return m_gameDataRef; }

    void SwapGameDataReference(std::shared_ptr<Data::IGameData> gameData) override
    {
        if (m_gameDataRef != nullptr)
        {
            m_gameDataRef->SwapReference(std::move(gameData));
        }
    }

    // The argument names which handle the caller holds; the instance always reads through its own reference.
    Data::DefinitionPtr<Data::NamedResource> GetNamedResource(const Data::IGameData&) const override
    {
        return GetData();
    }
    Data::DefinitionPtr<Data::NamedResource> GetNamedResource(const DataRef<Data::IGameData>&) const override
    {
        return GetData();
    }
    Data::DefinitionPtr<Data::NamedResource> GetNamedResource(const Systems::IGameSystems&) const override
    {
        return GetData();
    }

private:
    /// Empty when bound by id.
    std::string m_definitionName;
    /// 0 when bound by name.
    std::int32_t m_definitionId = 0;
    /// Shared by every instance and system it was handed to.
    GameDataRef m_gameDataRef;
};

} // namespace Core
