#pragma once
/// The designers' probability-tree viewer, a scene of its own: a browser that
/// lists the game data's trees by tag and sums what a tree can give by kind,
/// and a viewer that draws a tree as a grid of nodes (a column per depth, a
/// row per leaf line) and shows a sample draw or the exact chances of it.
///
/// It reads the game data and changes nothing stored. Its templates and its
/// palette come from the scene. A palette left empty is logged, and the nodes
/// and tiles are then drawn white rather than not at all.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Engine/Frame/Routine.h"
#include "Engine/Render/Color.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/ComponentType.h"
#include "TypeModel/Probability/ProbabilityChanceData.h"
#include "TypeModel/Probability/ProbabilityTreeData.h"

namespace Core
{
class IProbability;
namespace Data
{
class IGameData;
}
} // namespace Core

namespace Engine
{
class SceneObject;
class UILabel;
class UISprite;
class UIWidget;
} // namespace Engine

namespace Scripts::Demo
{

using BranchPtr = std::shared_ptr<const Core::Data::ProbabilityBranch>;

/// A clickable labelled tile of the browser.
class DemoNodeGeneric final : public Engine::Component
{
    QUARRIN_COMPONENT(DemoNodeGeneric)

public:
    using ClickAction = std::function<void(const std::any& context)>;

    Engine::Handle<Engine::UILabel> text;
    Engine::Handle<Engine::UISprite> background;

    void Setup(const std::string& label, Engine::Color colour, ClickAction onClick, std::any context);
    void SetText(const std::string& label);
    /// Bound to the tile's button.
    void OnClick();

private:
    Engine::Routine SettleScale();

    ClickAction m_onClick;
    std::any m_context;
};

/// One drawn node of a tree.
class ProbabilityTreeDemoNode final : public Engine::Component
{
    QUARRIN_COMPONENT(ProbabilityTreeDemoNode)

public:
    static constexpr const char* DUPLICATES_PATTERN = "Duplicates {bool} ->";

    Engine::Handle<Engine::UISprite> background;
    Engine::Handle<Engine::UILabel> nodeName;
    Engine::Handle<Engine::UILabel> nodeWeight;
    Engine::Handle<Engine::UILabel> nodeCount;
    Engine::Handle<Engine::UILabel> duplicates;
    Engine::Handle<Engine::UILabel> condition;
    std::string duplicatesString = DUPLICATES_PATTERN;

    void Setup(const Core::Data::ProbabilityTreeData& data, Engine::Color colour);
};

/// One box of the results panel: a line of text per string.
class ProbabilityResultBox final : public Engine::Component
{
    QUARRIN_COMPONENT(ProbabilityResultBox)

public:
    /// An inactive line of the box, copied for every line shown.
    Engine::Handle<Engine::SceneObject> textTemplate;

    void Display(const std::vector<std::string>& lines);
};

/// The results panel: a box per drawn leaf, or per leaf with its chance.
class ProbabilityDemoDisplayResults final : public Engine::Component
{
    QUARRIN_COMPONENT(ProbabilityDemoDisplayResults)

public:
    Engine::Handle<Engine::SceneObject> contentBox;
    /// An inactive box carrying a `ProbabilityResultBox`, copied for every entry.
    Engine::Handle<Engine::SceneObject> resultBox;

    void Display(const std::vector<Core::Data::ProbabilityData>& results);
    void Display(const Core::Data::ProbabilityChanceResult& chances);
    void AppendData(const Core::Data::ProbabilityData& entry, const float* chance = nullptr);

private:
    void AddBox(const std::vector<std::string>& lines);
};

class ProbabilityTreeDemo final : public Engine::Component
{
    QUARRIN_COMPONENT(ProbabilityTreeDemo)

public:
    static constexpr const char* VALID_REFERENCE = "Valid Reference";
    static constexpr const char* INVALID_REFERENCE = "Invalid Reference";

    /// The parent of the drawn nodes; the root sits at its origin.
    Engine::Handle<Engine::SceneObject> treeStartPosition;
    /// The scroll view's content, sized to the drawn tree.
    Engine::Handle<Engine::UIWidget> scrollViewContentBox;
    Engine::Handle<Engine::UILabel> inputTitle;
    /// An inactive node carrying a `ProbabilityTreeDemoNode`, copied for every node drawn.
    Engine::Handle<Engine::SceneObject> nodeTemplate;
    std::vector<Engine::Color> colorCycle;
    Engine::Handle<ProbabilityDemoDisplayResults> results;
    Engine::Handle<Engine::SceneObject> loading;

    /// Bound to the tree-name input; also asked by the browser.
    void PopulateTree(std::string sourceName);
    /// Bound to a button: one sample draw of the drawn tree, freshly seeded.
    void GenerateResults();
    /// Bound to a button: the chances of every leaf of the drawn tree.
    void GenerateChances();
    /// Bound to the results panel's close button.
    void HideResults();
    /// The next colour index; it keeps counting across trees.
    std::int32_t GetNewColorCycle() { return m_currentColorIndex++; }
    /// The palette's colour for `index`; white, with a line in the log, when the palette is empty.
    Engine::Color ColourAt(std::int64_t index) const;

    const std::vector<Engine::Handle<Engine::SceneObject>>& spawnedNodes() const { return m_spawnedNodes; }
    const BranchPtr& displayedBranch() const { return m_displayedBranch; }
    const std::string& displayedBranchName() const { return m_displayedBranchName; }
    float nodeWidth() const { return m_nodeWidth; }
    float nodeHeight() const { return m_nodeHeight; }
    const std::shared_ptr<Core::Data::IGameData>& gameData() const { return m_gameData; }

protected:
    void OnStart() override;

private:
    void SpawnNode(const Core::Data::ProbabilityTreeData& data, std::int32_t& row, std::int32_t depth,
                   std::int32_t& peak, std::int32_t colour);
    void ShowResults();

    std::vector<Engine::Handle<Engine::SceneObject>> m_spawnedNodes;
    BranchPtr m_displayedBranch;
    std::string m_displayedBranchName;
    float m_nodeWidth = 0.0F;
    float m_nodeHeight = 0.0F;
    std::int32_t m_currentColorIndex = 0;
    std::shared_ptr<Core::Data::IGameData> m_gameData;
    std::shared_ptr<Core::IProbability> m_probability;
};

/// The browser: tags, then the trees of a tag, then what the chosen tree can give.
class ProbabilityTreeGroupDisplay final : public Engine::Component
{
    QUARRIN_COMPONENT(ProbabilityTreeGroupDisplay)

public:
    /// What a tree can give of one kind and name.
    struct TreeContent
    {
        std::string type;
        std::string subType;
        std::int32_t references = 0;
        float totalValue = 0.0F;
    };
    /// Kinds in the order first met, and within each the names in the order first met.
    using ContentTable = std::vector<std::pair<std::string, std::vector<TreeContent>>>;

    Engine::Handle<ProbabilityTreeDemo> demo;
    /// An inactive tile carrying a `DemoNodeGeneric`, copied for every tile.
    Engine::Handle<Engine::SceneObject> nodeTemplate;
    /// The tile of the content column, whose texts run to four lines; `nodeTemplate` when unset.
    Engine::Handle<Engine::SceneObject> contentNodeTemplate;
    Engine::Handle<Engine::SceneObject> groupContainer;
    Engine::Handle<Engine::SceneObject> treeContainer;
    Engine::Handle<Engine::SceneObject> contentContainer;

    /// Every tree of the game data under each of its tags, in the data's order; built once.
    const std::map<std::string, std::vector<BranchPtr>>& GetGroups();
    void DisplayTrees(std::vector<BranchPtr> trees);
    void HandleTreeClicked(const BranchPtr& branch);
    void DisplayContent(const Core::Data::ProbabilityBranch& root);
    static void BuildContent(const Core::Data::ProbabilityTreeData& node, ContentTable& table);
    /// Lists the tags again, with the trees and content columns empty.
    void Refresh();

protected:
    void OnEnable() override;

private:
    void RemoveAllChildren(Engine::SceneObject* container);
    DemoNodeGeneric* AddTile(Engine::SceneObject* container, const std::string& label, Engine::Color colour,
                             DemoNodeGeneric::ClickAction onClick, std::any context);
    std::int32_t RandomStart() const;

    std::optional<std::map<std::string, std::vector<BranchPtr>>> m_branchByTag;
};

std::span<const Engine::ComponentTypeGetter> DemoComponentTypes();

} // namespace Scripts::Demo
