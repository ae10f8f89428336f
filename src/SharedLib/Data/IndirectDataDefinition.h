#pragma once
/// Names a definition without holding it: each read fetches it anew from the
/// game data that the shared reference points at now, so a swapped reference
/// (new data after an update) is followed.

#include <functional>
#include <memory>
#include <utility>

#include "CoreLib/Data/DataRef.h"
#include "SharedLib/Data/IGameData.h"

namespace Core::Data
{

template <typename T>
class IndirectDataDefinition
{
public:
    using Fetch = std::function<DefinitionPtr<T>(const IGameData&)>;

    IndirectDataDefinition(std::shared_ptr<Core::DataRef<IGameData>> gameDataReference, Fetch fetch)
        : m_gameDataReference(std::move(gameDataReference)), m_fetchFunc(std::move(fetch))
    {
    }

    /// The definition as the current game data has it; null while there is no game data.
    DefinitionPtr<T> data() const
    {
        const std::shared_ptr<IGameData> gameData = m_gameDataReference ? m_gameDataReference->Ref() : nullptr;
        return gameData != nullptr && m_fetchFunc ? m_fetchFunc(*gameData) : nullptr;
    }

    operator DefinitionPtr<T>() const { return data(); }

private:
    std::shared_ptr<Core::DataRef<IGameData>> m_gameDataReference;
    Fetch m_fetchFunc;
};

} // namespace Core::Data
