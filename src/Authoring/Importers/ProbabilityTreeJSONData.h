#pragma once
/// Probability trees from "Probability_Trees.tsv" (branches: each row one
/// child of a tree) and "Probability_Items.tsv" (the leaves they may name).
///
/// Every reference is resolved while the trees are built, and a child may
/// flatten a sub-tree into its parent, multiplying the weights. A tree that
/// reaches itself again, directly or through others, is an error: it could
/// never be drawn to the end.
#include <string>
#include <vector>

#include <tsl/ordered_map.h>

#include "Authoring/Sheets/DataProvider.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core::Data
{

class ProbabilityTreeJSONData : public IProtobufDataProvider, public IJSONDataProvider
{
public:
    static constexpr std::string_view FILE_NAME = "ProbabilityTree";
    static constexpr std::string_view TREE_SOURCE = "Probability_Trees.tsv";
    static constexpr std::string_view ITEM_SOURCE = "Probability_Items.tsv";
    /// Deeper than any authored tree; the reference chain is reported when it is reached.
    static constexpr int MAX_DEPTH = 1000;

    ProbabilityTreeJSONData() = default;
    /// Populates from `bag` at once.
    explicit ProbabilityTreeJSONData(DataBag& bag) { Populate(bag); }

    std::vector<std::string> RelevantImportedData() const override
    {
        return {std::string(TREE_SOURCE), std::string(ITEM_SOURCE)};
    }
    void Populate(DataBag& bag) override;
    std::string ProtobufFileName() const override { return "ProbabilityTree.bytes"; }
    std::vector<std::shared_ptr<NamedResource>> GetProtobufSerializableObject() const override;
    std::string JsonFileName() const override { return "ProbabilityTree.json"; }
    std::string ToJson() const override { return RecordsToJson(GetProtobufSerializableObject()); }

    /// Whether `reference` names what an item of `type` refers to.
    static bool IsItemValidReference(DataBag& bag, std::string_view type, std::string_view reference);

    bool anyErrors = false;
    tsl::ordered_map<std::string, std::shared_ptr<ProbabilityBranch>> trees;
    /// The boost ids of an item value written without a boost group.
    std::vector<std::int32_t> emptyBoosts;

private:
    struct Child
    {
        std::string reference;
        BoostableNumber count;
        BoostableNumber weight;
        bool duplicates = true;
        std::string condition;
        bool flatten = false;
        int line = 0;
    };
    struct Branch
    {
        std::string reference;
        std::vector<Child> children;
        std::vector<std::string> tags;
        void AddTags(const std::vector<std::string>& more);
    };
    struct Leaf
    {
        std::string type;
        std::string typeItemReference;
        BoostableNumber value;
    };

    void GenerateBranchLookup(DataBag& bag);
    void GenerateLeafLookup(DataBag& bag);
    DefinitionPtr<ProbabilityTreeData> CreateTreeData(DataBag& bag, const Child& child, std::vector<std::string>& path);
    bool CheckCondition(DataBag& bag, const Child& child);

    tsl::ordered_map<std::string, Branch> m_branches;
    tsl::ordered_map<std::string, Leaf> m_leaves;
};

} // namespace Core::Data
