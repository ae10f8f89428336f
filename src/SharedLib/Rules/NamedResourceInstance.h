#pragma once
/// The base of runtime objects bound to one definition of the game data:
/// entities, statuses, buildings, stores, choice boxes.
///
/// An instance remembers its definition by name or by id and finds it
/// through the shared game-data reference. It keeps what it found together
/// with the reference's generation and the registries' content revision, and
/// looks again as soon as either has moved on: once new data is loaded, merged
/// or the reference swapped, every instance sees the new definitions without
/// being rebuilt. A definition that is missing is never kept, so each read of
/// it looks again (and is logged again). The binding never changes after
/// construction; only the reference's target does, and that target is shared
/// by every holder of the reference. Like the entities and statuses built on
/// it, an instance is read by one thread at a time.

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
        if (m_gameDataRef == nullptr)
        {
            return nullptr;
        }
        // Both read before the look-up: a swap or merge that lands during it leaves the next read looking again.
        const std::uint64_t generation = m_gameDataRef->Generation();
        const std::uint64_t revision = Data::IGameData::ContentRevision();
        if (m_found != nullptr && m_foundGeneration == generation && m_foundRevision == revision)
        {
            return m_found;
        }
        const std::shared_ptr<Data::IGameData> gameData = m_gameDataRef->Ref();
        if (gameData == nullptr)
        {
            return nullptr;
        }
        m_found = m_definitionName.empty() ? gameData->template GetData<T>(m_definitionId, true)
                                           : gameData->template GetData<T>(m_definitionName, true);
        m_foundGeneration = generation;
        m_foundRevision = revision;
        return m_found;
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
    /// The definition last found, and the generation and revision it was found under; null when not found.
    mutable Data::DefinitionPtr<T> m_found;
    mutable std::uint64_t m_foundGeneration = 0;
    mutable std::uint64_t m_foundRevision = 0;
};

} // namespace Core
