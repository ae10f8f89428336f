/*
 * Describes the nodes of a probability tree to the field system and builds them in code. The base
 * table registers the leaf under include number 100 and the branch under 200, which lets a child
 * held as a ProbabilityTreeData be either one. Each table numbers its own fields, so Weight, Value
 * and Count can all be 2 without clashing. Both derived constructors hand the reference to the
 * base constructor for naming, then fill in the inherited members themselves.
 */
#include "TypeModel/Probability/ProbabilityTreeData.h"

#include <utility>

namespace Core::Data
{

// Field number 1 is not used by a node.
QUARRIN_DEFINE_RECORD(ProbabilityTreeData, "Core.Data.ProbabilityTreeData", NamedResource,
                      {Field<&ProbabilityTreeData::Weight>("Weight", 2),
                       Field<&ProbabilityTreeData::condition>("Condition", 3)},
                      {IncludeInfo{100, &ProbabilityLeaf::StaticType},
                       IncludeInfo{200, &ProbabilityBranch::StaticType}})

QUARRIN_DEFINE_RECORD(ProbabilityLeaf, "Core.Data.ProbabilityLeaf", ProbabilityTreeData,
                      {Field<&ProbabilityLeaf::type>("Type", 1), Field<&ProbabilityLeaf::Value>("Value", 2)})

// A branch's children always exist, even empty, so a branch never takes its parent's children when it inherits.
QUARRIN_DEFINE_RECORD(ProbabilityBranch, "Core.Data.ProbabilityBranch", ProbabilityTreeData,
                      {Field<&ProbabilityBranch::children>("children", 1, NOT_INHERITED),
                       Field<&ProbabilityBranch::Count>("Count", 2),
                       Field<&ProbabilityBranch::Duplicates>("Duplicates", 3)})

ProbabilityTreeData::ProbabilityTreeData(std::string pReference)
{
    // Naming goes through SetName so that the string id is set together with the name.
    SetName(std::move(pReference));
}

ProbabilityLeaf::ProbabilityLeaf(std::string pReference, std::optional<BoostableNumber> pWeight,
                                 Core::RecordText pCondition, Core::RecordText pType,
                                 std::optional<BoostableNumber> pValue)
    : ProbabilityTreeData(std::move(pReference)), type(std::move(pType)), Value(std::move(pValue))
{
    // Weight and condition are base class members, which an initializer list here cannot name, so
    // they are assigned once the base is built. An empty pWeight leaves Weight without a value,
    // not at zero.
    Weight = std::move(pWeight);
    condition = std::move(pCondition);
}

ProbabilityBranch::ProbabilityBranch(std::string pReference, std::optional<BoostableNumber> pWeight,
                                     Core::RecordText pCondition, std::optional<BoostableNumber> pCount,
                                     bool pDuplicates, std::vector<DefinitionPtr<ProbabilityTreeData>> pChildren,
                                     const std::vector<std::string>& pTags)
    : ProbabilityTreeData(std::move(pReference)), children(std::move(pChildren)), Count(std::move(pCount)),
      Duplicates(pDuplicates)
{
    Weight = std::move(pWeight);
    condition = std::move(pCondition);
    // Copies the range and replaces whatever tags held; the caller's vector stays unchanged, and
    // an empty one leaves no tags.
    tags.assign(pTags.begin(), pTags.end());
}

} // namespace Core::Data
