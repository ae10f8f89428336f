/*
 * Builds weighted trees from two sheets in three passes. The first groups the tree rows by name
 * into branches, the second reads the items into leaves, and the third turns each branch into a
 * top tree by following child references through both lookups. The lookups must be full before the
 * third pass, because a row may name a tree that is defined further down. A reference that can't
 * be resolved is logged and sets anyErrors instead of stopping at once, so one run can report
 * many; Populate throws at the end if the flag is set.
 */
#include "Authoring/Importers/ProbabilityTreeJSONData.h"

#include <algorithm>

#include <fmt/format.h>

#include "Authoring/Importers/ImportRules.h"
#include "Authoring/Sheets/ImportError.h"
#include "CoreLib/Log/Debug.h"

namespace Core::Data
{
namespace
{
// Cuts the cell at each comma and trims the pieces, keeping empty ones. For "a, b" the first comma
// is at 1, which gives "a"; the next search finds none, so the piece runs to the end and " b" is
// trimmed to "b". An empty cell would give one empty tag, so the caller tests for that first.
std::vector<std::string> SplitTags(const std::string& cell)
{
    std::vector<std::string> tags;
    std::size_t start = 0;
    // With `<=` a trailing comma still yields a last, empty piece: for "a," start reaches 2, the
    // size, and the loop runs once more.
    while (start <= cell.size())
    {
        const std::size_t end = std::min(cell.find(',', start), cell.size());
        std::string piece = cell.substr(start, end - start);
        const auto first = piece.find_first_not_of(" \t\r\n\v\f");
        const auto last = piece.find_last_not_of(" \t\r\n\v\f");
        tags.push_back(first == std::string::npos ? std::string() : piece.substr(first, last - first + 1));
        start = end + 1;
    }
    return tags;
}

// The values multiply, while the boost ids are those of the inner number.
BoostableNumber Product(const BoostableNumber& outer, const BoostableNumber& inner)
{
    return BoostableNumber(outer.value * inner.value, inner.GetBoostIds());
}
} // namespace

// Keeps the order in which tags are first seen and skips those already there, since several rows
// of one tree may carry the same tags.
void ProbabilityTreeJSONData::Branch::AddTags(const std::vector<std::string>& more)
{
    for (const auto& tag : more)
    {
        if (std::find(tags.begin(), tags.end(), tag) == tags.end())
        {
            tags.push_back(tag);
        }
    }
}

void ProbabilityTreeJSONData::Populate(DataBag& bag)
{
    GenerateBranchLookup(bag);
    GenerateLeafLookup(bag);
    for (const auto& [name, branch] : m_branches)
    {
        std::vector<DefinitionPtr<ProbabilityTreeData>> children;
        // The path starts with the tree's own name, so a child that names this tree is caught at
        // the first step.
        std::vector<std::string> path{name};
        for (const Child& child : branch.children)
        {
            children.push_back(CreateTreeData(bag, child, path));
        }
        // A top tree has no parent row to take a weight, count or condition from, so it gets 1, 1
        // and an empty one.
        trees.emplace(name, std::make_shared<ProbabilityBranch>(name, BoostableNumber(1.0), Core::RecordText(),
                                                                BoostableNumber(1.0), false, std::move(children),
                                                                branch.tags));
    }
    // Each place that returns a null node also sets the flag, so a tree with a null child never
    // gets past this point.
    if (anyErrors)
    {
        throw ImportError("Probability.json had Data Errors - Invalid JSON. Please see above errors and fix any found");
    }
}

void ProbabilityTreeJSONData::GenerateBranchLookup(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(TREE_SOURCE);
    const bool hasTags = sheet.HasHeader("GroupTags");
    const bool hasFlatten = sheet.HasHeader("Flatten");
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        // Rows of one name share a Branch even when they aren't adjacent, and its children keep
        // sheet order. The reference may not outlive the next insertion into the map; nothing else
        // is inserted during this turn.
        Branch& branch = m_branches[name];
        branch.reference = name;
        if (hasTags && !sheet.IsCellEmpty("GroupTags", y))
        {
            branch.AddTags(SplitTags(sheet.GetCell("GroupTags", y)));
        }
        Child child;
        child.reference = sheet.GetCell("Child", y);
        child.count = ImportRules::Boosted(bag, sheet, sheet.GetCellAsInt("Count", y), "CountBoosts", y);
        child.weight = ImportRules::Boosted(bag, sheet, sheet.GetCellAsInt("Weight", y), "WeightBoosts", y);
        child.duplicates = sheet.GetCellAsBool("Duplicates", y);
        child.condition = sheet.GetCell("Condition", y);
        child.flatten = hasFlatten && !sheet.IsCellEmpty("Flatten", y) && sheet.GetCellAsBool("Flatten", y);
        child.line = y + 1;
        branch.children.push_back(std::move(child));
    }
}

void ProbabilityTreeJSONData::GenerateLeafLookup(DataBag& bag)
{
    const TSVData& sheet = bag.GetTSVData(ITEM_SOURCE);
    for (int y = 1; y < sheet.Height(); ++y)
    {
        const std::string name = sheet.GetCell("Name", y);
        if (name.empty())
        {
            continue;
        }
        if (m_leaves.find(name) != m_leaves.end())
        {
            Core::Debug::LogError(
                fmt::format("Duplicate Probability items detected, this isn't allowed. Item reference: {}", name));
            continue;
        }
        Leaf leaf;
        leaf.type = sheet.GetCell("Type", y);
        leaf.typeItemReference = sheet.GetCell("TypeItemReference", y);
        const float value = sheet.GetCellAsFloat("Value", y);
        leaf.value = sheet.IsCellEmpty("ValueBoosts", y) ? BoostableNumber(value, emptyBoosts)
                                                         : ImportRules::Boosted(bag, sheet, value, "ValueBoosts", y);
        if (!IsItemValidReference(bag, leaf.type, leaf.typeItemReference))
        {
            Core::Debug::LogError(
                fmt::format("Bad Probability Item Reference! Item Reference: [{}], type: [{}], bad reference: [{}]",
                            name, leaf.type, leaf.typeItemReference));
            anyErrors = true;
        }
        // A leaf with a bad reference is stored too; otherwise a child naming it would be reported
        // a second time, as unknown.
        m_leaves.emplace(name, std::move(leaf));
    }
}

// Looks the reference up in the sheet that belongs to the type, where an empty one fails. A type
// not listed here passes unchecked.
bool ProbabilityTreeJSONData::IsItemValidReference(DataBag& bag, std::string_view type, std::string_view reference)
{
    if (type == "LocID")
    {
        return ImportRules::NamesRow(bag, "Text_Localization.tsv", reference, "Text_ID");
    }
    if (type == "OrderedNames")
    {
        return ImportRules::NamesRow(bag, "Global_OrderedNames.tsv", reference, "Reference");
    }
    if (type == "Obtainables")
    {
        return ImportRules::NamesRow(bag, "Global_Obtainables.tsv", reference);
    }
    if (type == "ProbabilityTree" || type == "RewardTree")
    {
        return ImportRules::NamesRow(bag, TREE_SOURCE, reference);
    }
    return true;
}

// The callers build their node whatever the result; a failure reaches Populate through anyErrors.
bool ProbabilityTreeJSONData::CheckCondition(DataBag& bag, const Child& child)
{
    if (child.condition.empty() || ImportRules::NamesRow(bag, "Conditions.tsv", child.condition))
    {
        return true;
    }
    Core::Debug::LogError(
        fmt::format("ProbabilityTree [{}] has a bad Condition reference: [{}]", child.reference, child.condition));
    anyErrors = true;
    return false;
}

// Resolves one child row into a node, calling itself for the children of a branch. `path` holds
// the names from the top tree down to the current parent. It is pushed before the children are
// built and popped after, and the early returns come before the push, so the caller gets it back
// unchanged.
DefinitionPtr<ProbabilityTreeData> ProbabilityTreeJSONData::CreateTreeData(DataBag& bag, const Child& child,
                                                                           std::vector<std::string>& path)
{
    // Only ancestors count as a loop. If A holds B and C, and both hold D, the path at the second
    // D is A, C, so D may appear twice.
    if (std::find(path.begin(), path.end(), child.reference) != path.end())
    {
        Core::Debug::LogError(fmt::format("ProbabilityTree [{}] contains itself: {} -> {} ({} line {})",
                                          child.reference, fmt::join(path, " -> "), child.reference, TREE_SOURCE,
                                          child.line));
        anyErrors = true;
        return nullptr;
    }
    // Without a loop, only a chain of a thousand distinct trees gets this deep. The path holds the top tree too, so
    // its length is the child's depth plus one.
    if (static_cast<int>(path.size()) >= MAX_DEPTH)
    {
        Core::Debug::LogError(
            "Either there's a gigantic probability tree, or there's a recursive loop. Current reference: " +
            child.reference);
        anyErrors = true;
        return nullptr;
    }

    // Branches are tried first, so a name found in both lookups means the tree.
    if (const auto found = m_branches.find(child.reference); found != m_branches.end())
    {
        const Branch& branch = found->second;
        path.push_back(child.reference);
        std::vector<DefinitionPtr<ProbabilityTreeData>> children;
        for (const Child& grandchild : branch.children)
        {
            children.push_back(CreateTreeData(bag, grandchild, path));
        }
        path.pop_back();
        // Flattening opens the branches directly below this node and keeps the node itself. A
        // sub-branch of weight 3 with inner weights 2 and 5 is replaced by two nodes of weights 6
        // and 15. What lies below those nodes stays nested.
        if (child.flatten)
        {
            std::vector<DefinitionPtr<ProbabilityTreeData>> flat;
            for (const auto& node : children)
            {
                const auto* sub = dynamic_cast<const ProbabilityBranch*>(node.get());
                if (sub == nullptr)
                {
                    flat.push_back(node);
                    continue;
                }
                const BoostableNumber outer = sub->Weight.value_or(BoostableNumber());
                for (const auto& inner : sub->children)
                {
                    const BoostableNumber innerWeight =
                        inner != nullptr ? inner->Weight.value_or(BoostableNumber()) : BoostableNumber();
                    if (const auto* g = dynamic_cast<const ProbabilityBranch*>(inner.get()))
                    {
                        std::vector<std::string> tags(g->tags.begin(), g->tags.end());
                        flat.push_back(std::make_shared<ProbabilityBranch>(child.reference + ":" + g->name.str(),
                                                                           Product(outer, innerWeight), g->condition,
                                                                           g->Count, g->Duplicates, g->children, tags));
                    }
                    else if (const auto* l = dynamic_cast<const ProbabilityLeaf*>(inner.get()))
                    {
                        flat.push_back(std::make_shared<ProbabilityLeaf>(l->name.str(), Product(outer, innerWeight),
                                                                         l->condition, l->type, l->Value));
                    }
                }
            }
            children = std::move(flat);
        }
        CheckCondition(bag, child);
        return std::make_shared<ProbabilityBranch>(child.reference, child.weight, Core::RecordText(child.condition),
                                                   child.count, child.duplicates, std::move(children), branch.tags);
    }

    if (const auto found = m_leaves.find(child.reference); found != m_leaves.end())
    {
        // A leaf node takes no count, so the count goes into the value: a value of 5 with a count
        // of 3 gives 15. The node is named after what the item refers to, not after the item's
        // row.
        const Leaf& leaf = found->second;
        CheckCondition(bag, child);
        return std::make_shared<ProbabilityLeaf>(
            leaf.typeItemReference, child.weight, Core::RecordText(child.condition), Core::RecordText(leaf.type),
            BoostableNumber(leaf.value.value * child.count.value, leaf.value.GetBoostIds()));
    }

    Core::Debug::LogError(
        fmt::format("Probability Tree got a bad child reference! Not a branch or a leaf! [{}]", child.reference));
    anyErrors = true;
    return nullptr;
}

std::vector<std::shared_ptr<NamedResource>> ProbabilityTreeJSONData::GetProtobufSerializableObject() const
{
    std::vector<std::shared_ptr<NamedResource>> records;
    AppendRecords(records, trees);
    return records;
}

} // namespace Core::Data
