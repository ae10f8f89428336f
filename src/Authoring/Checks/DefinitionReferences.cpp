/*
 * Finds texts in authored definitions that name another definition which is not among the given
 * records. Walker first indexes the record names by type, then goes through each record's fields
 * by their type information, following held records, optionals, lists and maps. A field with a
 * fixed target is matched through RULES; where a neighbouring type text decides the target, the
 * two type tables are used instead. FindMissing returns the messages in the order they were found,
 * and Check turns them into a single ImportError, so an author sees them together.
 */
#include "Authoring/Checks/DefinitionReferences.h"

#include <map>
#include <set>
#include <span>
#include <string_view>

#include <fmt/format.h>

#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Fields/XmlReader.h"
#include "TypeModel/Definitions/BoostableObtainable.h"
#include "TypeModel/Dungeons/RoomDefinition.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core::Data::DefinitionReferences
{
namespace
{
using Core::Fields::FieldInfo;
using Core::Fields::StorageKind;
using Core::Fields::StorageType;
using Core::Fields::TypeInfo;

// The texts are compared exactly, including case, with the names in the type information. A
// misspelt owner or field never matches, so its check silently does not happen; a misspelt target
// makes each non-empty name in that field count as missing.
struct Rule
{
    std::string_view owner;
    std::string_view field;
    std::string_view target;
};

// Fields that hold the name of a top-level definition. Texts whose meaning depends on another field (a room's
// content, a rule's value text) are left out: their kind is the business of the code that reads them.
constexpr Rule RULES[] = {
    {"Core.Data.EntityDefinition", "levelDataName", "Core.Data.EntityLevelDefinition"},
    {"Core.Data.EntityDefinition", "onAcquireEquipment", "Core.Data.EntityDefinition"},
    {"Core.Data.EntityLoadoutDefinition", "entity", "Core.Data.EntityDefinition"},
    {"Core.Data.EntityLoadoutDefinition", "equipmentTree", "Core.Data.ProbabilityTreeData"},
    {"Core.Data.SlotData", "condition", "Core.Data.ConditionData"},
    {"Core.Data.EntityProgression", "condition", "Core.Data.ConditionData"},
    {"Core.Data.DungeonDefinition", "generateRoomPathsTree", "Core.Data.ProbabilityTreeData"},
    {"Core.Data.ProbabilityTreeData", "Condition", "Core.Data.ConditionData"},
    {"Core.Data.ChoiceBoxDefinition", "probability", "Core.Data.ProbabilityTreeData"},
    {"Core.Data.StoreDefinition", "Condition", "Core.Data.ConditionData"},
    {"Core.Data.StoreStaticInventory", "condition", "Core.Data.ConditionData"},
    {"Core.Data.StoreRandomInventory", "ProbabilityTree", "Core.Data.ProbabilityTreeData"},
    {"Core.Data.StoreRandomInventory", "Calendar", "Core.Data.CalendarData"},
    {"Core.Data.BuildingCollectionDefinition", "rewardTree", "Core.Data.ProbabilityTreeData"},
    {"Core.Data.BuildingCollectionDefinition", "condition", "Core.Data.ConditionData"},
    {"Core.Data.BuildingUpgradeLevel", "condition", "Core.Data.ConditionData"},
    {"Core.Data.RecipeResultData", "condition", "Core.Data.ConditionData"},
    {"Core.Data.PricingPolicy", "condition", "Core.Data.ConditionData"},
    {"Core.Data.PricingPolicyBucket", "condition", "Core.Data.ConditionData"},
    {"Core.Data.RealMoneyDefinition", "condition", "Core.Data.ConditionData"},
    {"Core.Data.RealMoneyDefinition", "calendar", "Core.Data.CalendarData"},
    {"Core.Data.RealMoneyPushDefinition", "condition", "Core.Data.ConditionData"},
    {"Core.Data.RealMoneyPushDefinition", "purchaseName", "Core.Data.RealMoneyDefinition"},
    {"Core.Data.ObjectiveDefinition", "condition", "Core.Data.ConditionData"},
    {"Core.Data.QuestDefinition", "objective", "Core.Data.ObjectiveDefinition"},
    {"Core.Data.AchievementDefinition", "objective", "Core.Data.ObjectiveDefinition"},
    {"Core.Data.AchievementDefinition", "child", "Core.Data.AchievementDefinition"},
    {"Core.Data.LeaderboardDefinition", "calendar", "Core.Data.CalendarData"},
    {"Core.Data.LeaderboardDefinition", "condition", "Core.Data.ConditionData"},
    {"Core.Data.LeaderboardReward", "rewardTree", "Core.Data.ProbabilityTreeData"},
    {"Core.Data.ObjectivePoints", "objective", "Core.Data.ObjectiveDefinition"},
};

// The kinds whose definitions an obtainable or a tree leaf names by its type; the game looks them up the same way.
constexpr std::pair<std::string_view, std::string_view> KINDS_BY_TYPE[] = {
    {"Entity", "Core.Data.EntityDefinition"},
    {"Building", "Core.Data.BuildingDefinition"},
    {"BuildingUpgrade", "Core.Data.BuildingUpgradeDefinition"},
    {"Merchant", "Core.Data.StoreDefinition"},
    {"Scroll", "Core.Data.DungeonDefinition"},
    {"ChoiceBox", "Core.Data.ChoiceBoxDefinition"},
    {"Objective", "Core.Data.ObjectiveDefinition"},
    {"Quest", "Core.Data.QuestDefinition"},
    {"Achievement", "Core.Data.AchievementDefinition"},
    {"Obtainables", "Core.Data.ObtainablesDefinition"},
    {"ProbabilityTree", "Core.Data.ProbabilityTreeData"},
    {"RewardTree", "Core.Data.ProbabilityTreeData"},
};

// A room's content names what its kind of room runs: the kinds that name a definition.
constexpr std::pair<std::string_view, std::string_view> CONTENT_BY_ROOM_TYPE[] = {
    {"Combat", "Core.Data.EntityLoadoutDefinition"},
    {"ChoiceBox", "Core.Data.ChoiceBoxDefinition"},
    {"ObtainableTreasure", "Core.Data.ObtainablesDefinition"},
    {"ProbabilityTreasure", "Core.Data.ProbabilityTreeData"},
};

// An empty result means that the type is not in the table, and the callers then check nothing for
// it.
std::string_view KindOf(std::span<const std::pair<std::string_view, std::string_view>> table, std::string_view type)
{
    for (const auto& [name, kind] : table)
    {
        if (name == type)
        {
            return kind;
        }
    }
    return {};
}

std::string_view KindOfType(std::string_view type)
{
    return KindOf(KINDS_BY_TYPE, type);
}

// Serves for one pass: the constructor builds the index and Walk hands the collected messages
// away.
class Walker
{
public:
    // The whole index is built before any record is walked, so a definition may name one that
    // comes later in the list.
    explicit Walker(const std::vector<AuthoredRecord>& records)
    {
        for (const AuthoredRecord& authored : records)
        {
            // A name is entered under the record's own type and under each base, so a reference to
            // a base kind is met by a record of a derived one. Names are kept apart by kind: a
            // quest called "x" does not satisfy a reference to an objective "x".
            for (const TypeInfo* type = &authored.record->Type(); type != nullptr; type = type->Base())
            {
                m_names[type->name].insert(authored.record->name.str());
            }
        }
    }

    std::vector<std::string> Walk(const std::vector<AuthoredRecord>& records)
    {
        for (const AuthoredRecord& authored : records)
        {
            // A definition that another one holds is checked once, as part of the first that reaches it.
            m_current = &authored;
            // Require reads m_current for its message, so it must be set before this call. A fault
            // deep inside a held record is thus reported under the top-level record through which
            // it was reached.
            WalkRecord(*authored.record);
        }
        return std::move(m_missing);
    }

private:
    // Records a message unless the name is empty, which stands for no reference, or is known under
    // that kind. A kind without any records has no entry in the index, so a name of that kind is
    // missing too.
    void Require(std::string_view kind, const std::string& name, std::string_view what)
    {
        if (name.empty())
        {
            return;
        }
        const auto names = m_names.find(kind);
        if (names != m_names.end() && names->second.count(name) != 0)
        {
            return;
        }
        // The message ends, for example, in: its condition names ConditionData "x", which does not
        // exist. The kind is cut after its last dot; without a dot, npos + 1 wraps to 0 and the
        // whole text is kept.
        const NamedResource& record = *m_current->record;
        m_missing.push_back(fmt::format("{}: {} \"{}\": {} names {} \"{}\", which does not exist", m_current->source,
                                        Core::Fields::ShortTypeName(record.Type()), record.name.str(), what,
                                        kind.substr(kind.rfind('.') + 1), name));
    }

    void WalkRecord(const Core::Record& record)
    {
        // Marked before its fields are walked, so records that hold each other through shared
        // pointers do not recurse forever.
        if (!m_visited.insert(&record).second)
        {
            return;
        }
        // These three cases come before the field walk because their target depends on a second
        // field, which a row of RULES cannot express. The casts also accept derived types.
        if (const auto* obtainable = dynamic_cast<const BoostableObtainable*>(&record))
        {
            if (const auto kind = KindOfType(obtainable->type.str()); !kind.empty())
            {
                Require(kind, obtainable->subType.str(), "an obtainable of type " + obtainable->type.str());
            }
        }
        if (const auto* leaf = dynamic_cast<const ProbabilityLeaf*>(&record))
        {
            if (const auto kind = KindOfType(leaf->type.str()); !kind.empty())
            {
                Require(kind, leaf->name.str(), "a tree leaf of type " + leaf->type.str());
            }
        }
        if (const auto* room = dynamic_cast<const RoomDefinition*>(&record))
        {
            // For a room of type "Combat" the content must name an EntityLoadoutDefinition; for a
            // type outside the table the content is not checked.
            if (const auto kind = KindOf(CONTENT_BY_ROOM_TYPE, room->type.str()); !kind.empty())
            {
                Require(kind, room->content.str(), "the content of a room of type " + room->type.str());
            }
        }
        // Goes up through the bases to reach inherited fields. The type passed on is the one that
        // declares the field, not the record's own, so the owner in a rule must be the declaring
        // type as well.
        for (const TypeInfo* type = &record.Type(); type != nullptr; type = type->Base())
        {
            for (const FieldInfo& field : type->fields)
            {
                WalkField(*type, field, field.Address(record));
            }
        }
    }

    // The first matching rule decides, so a second row for the same owner and field would have no
    // effect. A matched field is checked as names and not walked any further.
    void WalkField(const TypeInfo& owner, const FieldInfo& field, const void* storage)
    {
        for (const Rule& rule : RULES)
        {
            if (rule.owner == owner.name && rule.field == field.name)
            {
                CheckNames(rule.target, *field.type, storage, field.name);
                return;
            }
        }
        WalkValue(*field.type, storage);
    }

    // Handles a single record text or a list of strings, the kind telling which type the untyped
    // storage may be cast to. A rule on a field stored in any other way passes through here
    // without a check.
    void CheckNames(std::string_view target, const StorageType& type, const void* storage, std::string_view what)
    {
        if (type.kind == StorageKind::Text)
        {
            Require(target, static_cast<const Core::RecordText*>(storage)->str(),
                    std::string("its ") + std::string(what));
        }
        else if (type.kind == StorageKind::List && type.element->kind == StorageKind::String)
        {
            // Each element is required separately, so a list with two unknown names adds two
            // messages.
            for (std::size_t i = 0; i < type.ops->size(storage); ++i)
            {
                Require(target, *static_cast<const std::string*>(type.ops->at(const_cast<void*>(storage), i)),
                        std::string("its ") + std::string(what));
            }
        }
    }

    // Descends until it meets a record, which goes back to WalkRecord; a list of optional records
    // therefore passes through here once for the list and once for each element.
    void WalkValue(const StorageType& type, const void* storage)
    {
        // Several of the type's operations take a mutable pointer, so const is cast away; the walk
        // itself writes nothing through it.
        void* mutableStorage = const_cast<void*>(storage);
        switch (type.kind)
        {
        case StorageKind::Record:
            WalkRecord(*type.ops->record(mutableStorage));
            return;
        case StorageKind::Shared:
            // An empty pointer is allowed and simply ends this branch.
            if (const auto shared = type.ops->getShared(storage))
            {
                WalkRecord(*shared);
            }
            return;
        case StorageKind::Optional:
            if (type.ops->has(storage))
            {
                WalkValue(*type.element, type.ops->get(mutableStorage));
            }
            return;
        case StorageKind::List:
        case StorageKind::Map:
            // Maps are reached by position, just like lists, so one loop serves both.
            for (std::size_t i = 0; i < type.ops->size(storage); ++i)
            {
                WalkValue(*type.element, type.ops->at(mutableStorage, i));
            }
            return;
        // Other kinds end the walk here, including texts that no rule covers.
        default:
            return;
        }
    }

    // The outer keys are views of the type names, not copies, so the type information must outlive
    // the walker.
    std::map<std::string_view, std::set<std::string, std::less<>>, std::less<>> m_names;
    // Kept across all top-level records: a shared record is reported once, under the first one
    // that reaches it.
    std::set<const Core::Record*> m_visited;
    // Points into the vector given to Walk and is null before that, so Require may run only during
    // a walk.
    const AuthoredRecord* m_current = nullptr;
    std::vector<std::string> m_missing;
};
} // namespace

// The list serves both as the index and as the records to walk, so it has to be complete: a name
// defined only outside it is reported as missing.
std::vector<std::string> FindMissing(const std::vector<AuthoredRecord>& records)
{
    return Walker(records).Walk(records);
}

void Check(const std::vector<AuthoredRecord>& records)
{
    const std::vector<std::string> missing = FindMissing(records);
    if (!missing.empty())
    {
        // One message per line, so that a single run shows what is missing instead of stopping at
        // the first.
        throw ImportError(fmt::format("{}", fmt::join(missing, "\n")));
    }
}

} // namespace Core::Data::DefinitionReferences
