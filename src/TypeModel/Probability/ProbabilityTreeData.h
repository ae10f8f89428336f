#pragma once
/// The nodes of a probability tree, authored as definitions.
///
/// A node is a `ProbabilityBranch`, which draws `Count` times among its
/// children whose condition is empty or holds, weighted by their `Weight`
/// (with `Duplicates` a drawn child stays in the draw), or a `ProbabilityLeaf`,
/// which names an outcome: its `type`, its `name` as the reference, its
/// `Value` as the amount. Trees are looked up by the name of their root branch.
/// Each child is a whole definition, so trees nest to any depth.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TypeModel/Definitions/BoostableNumber.h"
#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct ProbabilityTreeData : NamedResource
{
    QUARRIN_RECORD(ProbabilityTreeData)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 200;
    static constexpr std::int32_t ROOT_DATA_ID = 20;

    ProbabilityTreeData() = default;
    /// A node named `pReference`, with its string id.
    explicit ProbabilityTreeData(std::string pReference);

    /// The node's weight among its siblings.
    std::optional<BoostableNumber> Weight;
    /// "Condition" in the data: a condition that must hold for the node to take part; empty means always,
    /// and a name without a definition never holds.
    Core::RecordText condition;
};

struct ProbabilityLeaf : ProbabilityTreeData
{
    QUARRIN_RECORD(ProbabilityLeaf)

    ProbabilityLeaf() = default;
    ProbabilityLeaf(std::string pReference, std::optional<BoostableNumber> pWeight, Core::RecordText pCondition,
                    Core::RecordText pType, std::optional<BoostableNumber> pValue);

    /// "Type" in the data: an inventory kind name, or a word such as "Obtainables" or "OrderedNames" that
    /// makes the leaf's name refer to another definition.
    Core::RecordText type;
    std::optional<BoostableNumber> Value;
};

struct ProbabilityBranch : ProbabilityTreeData
{
    QUARRIN_RECORD(ProbabilityBranch)

    ProbabilityBranch() = default;
    ProbabilityBranch(std::string pReference, std::optional<BoostableNumber> pWeight, Core::RecordText pCondition,
                      std::optional<BoostableNumber> pCount, bool pDuplicates,
                      std::vector<DefinitionPtr<ProbabilityTreeData>> pChildren, const std::vector<std::string>& pTags);

    /// Leaves and branches, mixed.
    std::vector<DefinitionPtr<ProbabilityTreeData>> children;
    /// How many draws the branch makes.
    std::optional<BoostableNumber> Count;
    bool Duplicates = false;
};

} // namespace Core::Data
