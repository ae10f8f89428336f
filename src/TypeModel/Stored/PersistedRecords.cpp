/*
 * Describes the client's own saved records and the combat snapshot to the record system. The
 * dungeon session is the one family with a subtype: a run in progress is written through
 * DungeonSession, while the debug session stands outside that link.
 */
#include "TypeModel/Stored/PersistedRecords.h"

namespace Core
{

// ALWAYS_WRITE makes the timestamp part of the output even at its starting value.
QUARRIN_DEFINE_RECORD(InternalPVPManagerStorageData, "InternalPVPManagerStorageData", void,
                      {Field<&InternalPVPManagerStorageData::availableUsers>("availableUsers", 1),
                       Field<&InternalPVPManagerStorageData::lastFreeGenerationTimestamp>("lastFreeGenerationTimestamp",
                                                                                          2, ALWAYS_WRITE)})

QUARRIN_DEFINE_RECORD(InternalUserManagerStorageData, "InternalUserManagerStorageData", void,
                      {Field<&InternalUserManagerStorageData::users>("users", 1)})

namespace Storage
{

// Tag 10 carries the derived session inside a DungeonSession message, so no field here may take
// that number. The derived fields can start again at 1 because they sit in their own nested
// message.
QUARRIN_DEFINE_RECORD(DungeonSession, "DungeonSession", void,
                      {Field<&DungeonSession::itemCreatedFromID>("itemCreatedFromID", 1)},
                      {{10, &QuarrinDungeonSession::StaticType}})

QUARRIN_DEFINE_RECORD(QuarrinDungeonSession, "QuarrinDungeonSession", DungeonSession,
                      {Field<&QuarrinDungeonSession::tilesEntered>("tilesEntered", 1),
                       Field<&QuarrinDungeonSession::cachedTileResults>("cachedTileResults", 2),
                       Field<&QuarrinDungeonSession::recordedChoices>("m_recordedChoices", 3)})

// Its own root, with no fields and no way to be created, though the class derives from QuarrinDungeonSession.
const Fields::TypeInfo& DebugDungeonSession::StaticType()
{
    // Built in a lambda that runs once, because `create` has to be cleared before the info becomes
    // const.
    static const Fields::TypeInfo info = []
    {
        Fields::TypeInfo type = Fields::MakeType<DebugDungeonSession>("DebugDungeonSession", nullptr, {});
        type.create = nullptr;
        return type;
    }();
    return info;
}

} // namespace Storage

} // namespace Core

namespace Quarrin::Simulation
{

// Both sides have the same type, so only the numbers 1 and 2 tell left from right in written data.
QUARRIN_DEFINE_RECORD(QuarrinCombatDTO, "Quarrin.Simulation.QuarrinCombatDTO", void,
                      {Field<&QuarrinCombatDTO::left>("left", 1), Field<&QuarrinCombatDTO::right>("right", 2),
                       Field<&QuarrinCombatDTO::seed>("seed", 3)})

} // namespace Quarrin::Simulation
