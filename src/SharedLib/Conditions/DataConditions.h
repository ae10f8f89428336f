#pragma once
/// Condition kinds that look through the game data: definition tags of the
/// target, source or dungeon, player variables, other condition sets, and
/// what an obtainable names. A missing entry or definition gives 0, and a
/// missing set asked for by `ConditionPassed` passes.
///
/// The kinds read the data the shared reference points at when they run,
/// never a copy made earlier.

#include <cstdint>

#include "CoreLib/Data/DataRef.h"
#include "SharedLib/Conditions/ICondition.h"
#include "SharedLib/Data/IGameData.h"

namespace Core
{
class ConditionLibrary;
}

namespace Core::Conditions
{

/// Base of the kinds that read the current game data.
class GameDataCondition : public ICondition
{
public:
    explicit GameDataCondition(DataRef<Data::IGameData>* gameDataRef) : m_gameDataRef(gameDataRef) {}

protected:
    /// The data the reference points at now; null without one.
    std::shared_ptr<Data::IGameData> CurrentData() const
    {
        return m_gameDataRef != nullptr ? m_gameDataRef->Ref() : nullptr;
    }
    DataRef<Data::IGameData>* GameDataRef() const { return m_gameDataRef; }

private:
    DataRef<Data::IGameData>* m_gameDataRef;
};

/// 1 when the Target's definition carries the tag `SubType`.
class Tag final : public GameDataCondition
{
public:
    using GameDataCondition::GameDataCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 1 when the Source's definition carries the tag `SubType`.
class SourceTag final : public GameDataCondition
{
public:
    using GameDataCondition::GameDataCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The player variable `SubType`, boosted by the map under "BoostMap", truncated. Without a map it logs
/// "PlayerVariable Condition attempted to be checked without a BoostMap set".
class PlayerVariableCondition final : public GameDataCondition
{
public:
    using GameDataCondition::GameDataCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 1 when the definition of the map under "Dungeon" carries the tag `SubType`.
class DungeonTag final : public GameDataCondition
{
public:
    using GameDataCondition::GameDataCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 1 when the condition set named `SubType` passes on the same context (a missing set passes). A set that is
/// already being evaluated further up would recurse without end: that is logged and gives 0.
class ConditionPassed final : public GameDataCondition
{
public:
    ConditionPassed(DataRef<Data::IGameData>* gameDataRef, ConditionLibrary& library)
        : GameDataCondition(gameDataRef), m_library(library)
    {
    }
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;

private:
    ConditionLibrary& m_library;
};

/// 1 when the Target, an obtainable, is of the kind `GetID(SubType)`.
class IsType final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// 1 when the Target, an obtainable, names the definition `GetID(SubType)`.
class IsSubType final : public ICondition
{
public:
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

/// The base limit of the slot named `SubType` of the entity definition the Target names, truncated.
class SlotDataSize final : public GameDataCondition
{
public:
    using GameDataCondition::GameDataCondition;
    std::int32_t Evaluate(const Data::Condition& data, ContextContainer& context) override;
};

} // namespace Core::Conditions
