/*
 * Shows probability trees in a design tool and lets a user try them out.
 * ProbabilityTreeGroupDisplay is the browser: it groups the branches of the game data by tag,
 * shows a tile for each tag, then tiles for the trees of a clicked tag, and on a tree click lists
 * its summed contents and passes its name to ProbabilityTreeDemo. That viewer draws the tree as a
 * grid of nodes and remembers the branch, from which the results panel shows a random draw or the
 * computed chances. Both wait for the end of loading before they use the game data, and their
 * tiles and boxes are copies of inactive templates.
 */
#include "Scripts/DesignTools/ProbabilityTreeDemo.h"

#include <algorithm>
#include <cctype>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Text/Format.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UISprite.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "Scripts/UI/UITypes.h"
#include "SharedLib/Data/IGameData.h"
#include "SharedLib/Probability/IProbability.h"

namespace Scripts::Demo
{

QUARRIN_DEFINE_COMPONENT(DemoNodeGeneric, "Demo.DemoNodeGeneric", Engine::Component,
                         QUARRIN_FIELDS(Field<&DemoNodeGeneric::text>("text", 0),
                                        Field<&DemoNodeGeneric::background>("background", 0)),
                         QUARRIN_OPERATIONS(Operation<&DemoNodeGeneric::OnClick>("OnClick")))
QUARRIN_DEFINE_COMPONENT(ProbabilityTreeDemoNode, "Demo.ProbabilityTreeDemoNode", Engine::Component,
                         QUARRIN_FIELDS(Field<&ProbabilityTreeDemoNode::background>("background", 0),
                                        Field<&ProbabilityTreeDemoNode::nodeName>("nodeName", 0),
                                        Field<&ProbabilityTreeDemoNode::nodeWeight>("nodeWeight", 0),
                                        Field<&ProbabilityTreeDemoNode::nodeCount>("nodeCount", 0),
                                        Field<&ProbabilityTreeDemoNode::duplicates>("duplicates", 0),
                                        Field<&ProbabilityTreeDemoNode::condition>("condition", 0),
                                        Field<&ProbabilityTreeDemoNode::duplicatesString>("duplicatesString", 0)),
                         QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(ProbabilityResultBox, "Demo.ProbabilityResultBox", Engine::Component,
                         QUARRIN_FIELDS(Field<&ProbabilityResultBox::textTemplate>("textTemplate", 0)),
                         QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(ProbabilityDemoDisplayResults, "Demo.ProbabilityDemoDisplayResults", Engine::Component,
                         QUARRIN_FIELDS(Field<&ProbabilityDemoDisplayResults::contentBox>("contentBox", 0),
                                        Field<&ProbabilityDemoDisplayResults::resultBox>("resultBox", 0)),
                         QUARRIN_OPERATIONS())
QUARRIN_DEFINE_COMPONENT(ProbabilityTreeDemo, "Demo.ProbabilityTreeDemo", Engine::Component,
                         QUARRIN_FIELDS(Field<&ProbabilityTreeDemo::treeStartPosition>("treeStartPosition", 0),
                                        Field<&ProbabilityTreeDemo::scrollViewContentBox>("scrollViewContentBox", 0),
                                        Field<&ProbabilityTreeDemo::inputTitle>("inputTitle", 0),
                                        Field<&ProbabilityTreeDemo::nodeTemplate>("nodeTemplate", 0),
                                        Field<&ProbabilityTreeDemo::colorCycle>("colorCycle", 0),
                                        Field<&ProbabilityTreeDemo::results>("results", 0),
                                        Field<&ProbabilityTreeDemo::loading>("loading", 0)),
                         QUARRIN_OPERATIONS(Operation<&ProbabilityTreeDemo::PopulateTree>("PopulateTree"),
                                            Operation<&ProbabilityTreeDemo::GenerateResults>("GenerateResults"),
                                            Operation<&ProbabilityTreeDemo::GenerateChances>("GenerateChances"),
                                            Operation<&ProbabilityTreeDemo::HideResults>("HideResults")))
QUARRIN_DEFINE_COMPONENT(ProbabilityTreeGroupDisplay, "Demo.ProbabilityTreeGroupDisplay", Engine::Component,
                         QUARRIN_FIELDS(Field<&ProbabilityTreeGroupDisplay::demo>("demo", 0),
                                        Field<&ProbabilityTreeGroupDisplay::nodeTemplate>("nodeTemplate", 0),
                                        Field<&ProbabilityTreeGroupDisplay::contentNodeTemplate>("contentNodeTemplate",
                                                                                                 0),
                                        Field<&ProbabilityTreeGroupDisplay::groupContainer>("groupContainer", 0),
                                        Field<&ProbabilityTreeGroupDisplay::treeContainer>("treeContainer", 0),
                                        Field<&ProbabilityTreeGroupDisplay::contentContainer>("contentContainer", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
const Engine::Color WHITE{1.0F, 1.0F, 1.0F, 1.0F};
const Engine::Color GREEN{0.2F, 0.7F, 0.3F, 1.0F};
const Engine::Color RED{0.85F, 0.2F, 0.2F, 1.0F};

/// A copy of the inactive template under `parent`, shown.
Engine::SceneObject* Copy(Engine::SceneObject* prototype, Engine::SceneObject* parent)
{
    // Either pointer may be null when a handle is unset or its object is gone. Callers rely on the
    // null result and skip that tile, node or line.
    if (prototype == nullptr || parent == nullptr)
    {
        return nullptr;
    }
    Engine::SceneObject& copy = Engine::CloneObject(*prototype, parent, GameComponentRegistry());
    copy.SetActive(true);
    return &copy;
}

// Switches the label's object on or off. The text is written only when the label is shown, so a
// hidden one keeps its earlier text; an empty handle is ignored.
void Show(const Engine::Handle<Engine::UILabel>& label, bool shown, const std::string& text = {})
{
    if (Engine::UILabel* widget = label.Get())
    {
        widget->Object().SetActive(shown);
        if (shown)
        {
            widget->SetText(text);
        }
    }
}

// A missing number is printed as 0, in step with NumberValue, so texts and comparisons agree on
// what an absent value means.
std::string NumberText(const std::optional<Core::Data::BoostableNumber>& number)
{
    return Core::Format("{0}", number.has_value() ? number->value : 0.0);
}

double NumberValue(const std::optional<Core::Data::BoostableNumber>& number)
{
    return number.has_value() ? number->value : 0.0;
}

// Only raises the grid's flag and moves nothing itself, so it can be called after each added tile.
// A null container, or one without a grid, is left alone.
void Relayout(Engine::SceneObject* container)
{
    if (auto* grid = container != nullptr ? container->GetComponent<Engine::UIGrid>() : nullptr)
    {
        grid->repositionNow = true;
    }
}

/// Names as people sort them: letters alike whatever their case, then the exact text, so that the order is total.
bool ReadingOrder(const std::string& a, const std::string& b)
{
    const auto lower = [](std::string text)
    {
        // The lambda takes its character as unsigned char because std::tolower is undefined for
        // negative values, which bytes above 127 would be where char is signed.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    const std::string la = lower(a);
    const std::string lb = lower(b);
    // The exact comparison decides only between names that differ in case alone: "apple" and
    // "Apple" are equal in lower case, and then "Apple" comes first because capitals have smaller
    // codes.
    return la != lb ? la < lb : a < b;
}

void DestroyChildren(Engine::SceneObject* container)
{
    if (container == nullptr)
    {
        return;
    }
    // Runs from the last child to the first, so that the indexes still to be visited stay valid
    // even if a destroyed child leaves the list at once. With no children the loop body does not
    // run.
    for (size_t i = container->ChildCount(); i-- > 0;)
    {
        Engine::SceneObject& child = container->Child(i);
        // Inactive children are kept because a template may sit in the very container it fills;
        // destroying it would leave nothing to copy the next time. Copies are made active by Copy
        // and therefore go.
        if (child.ActiveSelf())
        {
            container->GetScene().Manager().Destroy(child);
        }
    }
}
} // namespace

// Fills a new tile and stores its click action together with the context that the action will
// receive. The context is type-erased, so the action must cast it back to exactly the type that
// was passed here. An empty action makes a tile that ignores clicks.
void DemoNodeGeneric::Setup(const std::string& label, Engine::Color colour, ClickAction onClick, std::any context)
{
    SetText(label);
    if (Engine::UISprite* sprite = background.Get())
    {
        sprite->color = colour;
    }
    m_onClick = std::move(onClick);
    m_context = std::move(context);
    // The scale is set by a routine rather than here, since it has to wait until the grid has
    // placed the tile.
    StartRoutine(SettleScale());
}

Engine::Routine DemoNodeGeneric::SettleScale()
{
    // A frame later, once the list has laid the new tile out.
    co_yield Engine::Waits::NextFrame{};
    Object().GetTransform().SetLocalScale({1.0F, 1.0F, 0.0F});
}

void DemoNodeGeneric::SetText(const std::string& label)
{
    if (Engine::UILabel* label_ = text.Get())
    {
        label_->SetText(label);
    }
}

void DemoNodeGeneric::OnClick()
{
    if (m_onClick)
    {
        m_onClick(m_context);
    }
}

// Fills one node from either kind of tree data. Weight is shown only when positive; the count
// label doubles as the value label for a leaf, and the duplicates line is shown for nodes that are
// not leaves.
void ProbabilityTreeDemoNode::Setup(const Core::Data::ProbabilityTreeData& data, Engine::Color colour)
{
    Show(nodeName, true, data.name.str());
    if (Engine::UISprite* sprite = background.Get())
    {
        sprite->color = colour;
    }
    const double weight = NumberValue(data.Weight);
    Show(nodeWeight, weight > 0.0, "Weight: " + NumberText(data.Weight));
    bool shownDuplicates = true;
    std::string word = "no";
    const auto* branch = dynamic_cast<const Core::Data::ProbabilityBranch*>(&data);
    const auto* leaf = dynamic_cast<const Core::Data::ProbabilityLeaf*>(&data);
    // The three cases are a branch with a positive count, a leaf, and the rest. A branch with a
    // missing or zero count falls into the last case, so its count is hidden and the word stays
    // "no".
    if (branch != nullptr && NumberValue(branch->Count) > 0.0)
    {
        Show(nodeCount, true, "Count: " + NumberText(branch->Count));
        word = branch->Duplicates ? "yes" : "no";
    }
    else if (leaf != nullptr)
    {
        Show(nodeCount, true, "Value: " + NumberText(leaf->Value));
        shownDuplicates = false;
    }
    else
    {
        Show(nodeCount, false);
    }
    // Works on a copy, so the pattern in the field keeps its placeholder.
    std::string pattern = duplicatesString;
    if (const size_t at = pattern.find("{bool}"); at != std::string::npos)
    {
        // The 6 is the length of "{bool}". A pattern such as "Repeats: {bool}" becomes "Repeats:
        // yes"; only the first placeholder is replaced, and a pattern without one is shown
        // unchanged.
        pattern.replace(at, 6, word);
    }
    Show(duplicates, true, pattern);
    if (!shownDuplicates)
    {
        Show(duplicates, false);
    }
    Show(condition, true, data.condition.str());
}

void ProbabilityResultBox::Display(const std::vector<std::string>& lines)
{
    // The lines go beside their template, whose parent lays them out within the box.
    Engine::SceneObject* prototype = textTemplate.Get();
    // Falls back to the box's own object when the template is missing or has no parent, so the
    // parent is not null here. With a missing template Copy returns null for each line and nothing
    // is added.
    Engine::SceneObject* parent =
        prototype != nullptr && prototype->Parent() != nullptr ? prototype->Parent() : &Object();
    for (const std::string& line : lines)
    {
        Engine::SceneObject* copy = Copy(prototype, parent);
        if (auto* label = copy != nullptr ? copy->GetComponent<Engine::UILabel>() : nullptr)
        {
            label->SetText(line);
        }
    }
    Relayout(parent);
}

// Replaces the panel's content with one box per drawn entry; an empty draw leaves the panel empty.
void ProbabilityDemoDisplayResults::Display(const std::vector<Core::Data::ProbabilityData>& entries)
{
    DestroyChildren(contentBox.Get());
    for (const Core::Data::ProbabilityData& entry : entries)
    {
        AppendData(entry);
    }
}

void ProbabilityDemoDisplayResults::Display(const Core::Data::ProbabilityChanceResult& chances)
{
    DestroyChildren(contentBox.Get());
    // The maximum number of returns gets a box of its own with a single line, ahead of the boxes
    // for the entries.
    AddBox({"Max Returns: " + std::to_string(chances.maxAmountReturn)});
    for (const Core::Data::ProbabilityChanceData& entry : chances.chances)
    {
        // The entry is passed twice on purpose: once as its basic data and once as a pointer to
        // its chance. The pointer is what tells AppendData to add the chance line, which drawn
        // results leave out.
        AppendData(entry, &entry.Chance);
    }
}

void ProbabilityDemoDisplayResults::AppendData(const Core::Data::ProbabilityData& entry, const float* chance)
{
    std::vector<std::string> lines{"Type: " + entry.type.str(), "Name: " + entry.Reference.str(),
                                   "Value: " + NumberText(entry.Value)};
    if (chance != nullptr)
    {
        // The chance is a fraction and is turned into a percentage for display: 0.125 becomes 12.5
        // before the percent sign is added.
        lines.push_back("Chance: " + Core::Format("{0:N4}", static_cast<double>(*chance * 100.0F)) + "%");
    }
    AddBox(lines);
}

void ProbabilityDemoDisplayResults::AddBox(const std::vector<std::string>& lines)
{
    Engine::SceneObject* box = Copy(resultBox.Get(), contentBox.Get());
    if (auto* filled = box != nullptr ? box->GetComponent<ProbabilityResultBox>() : nullptr)
    {
        filled->Display(lines);
    }
    Relayout(contentBox.Get());
}

void ProbabilityTreeDemo::OnStart()
{
    if (ProbabilityDemoDisplayResults* panel = results.Get())
    {
        panel->Object().SetActive(false);
    }
    // The template's own rectangle is the size of one node.
    if (Engine::SceneObject* prototype = nodeTemplate.Get())
    {
        if (auto* widget = prototype->GetComponent<Engine::UIWidget>())
        {
            // These sizes are the grid step for SpawnNode and for the scroll area, so they are
            // read before any tree is drawn.
            m_nodeWidth = widget->Width();
            m_nodeHeight = widget->Height();
        }
    }
    if (Engine::SceneObject* indicator = loading.Get())
    {
        indicator->SetActive(true);
    }
    // The callback may run after this object has been destroyed, so it holds a handle and looks
    // the object up again instead of capturing this.
    const Engine::Handle<ProbabilityTreeDemo> self = HandleAs<ProbabilityTreeDemo>();
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [self]
        {
            ProbabilityTreeDemo* demo = self.Get();
            if (demo == nullptr)
            {
                return;
            }
            if (Engine::SceneObject* indicator = demo->loading.Get())
            {
                indicator->SetActive(false);
            }
            // Until this has run both services may be null. PopulateTree then reports an invalid
            // reference, and the two generate operations return without doing anything.
            Core::Systems::GameSystems::TryGet(demo->m_gameData);
            Core::Systems::GameSystems::TryGet(demo->m_probability);
        });
}

// Picks a colour for any index by wrapping around the list, so callers may count on past its end
// or add a random start.
Engine::Color ProbabilityTreeDemo::ColourAt(std::int64_t index) const
{
    if (colorCycle.empty())
    {
        Core::Debug::LogWarning("The tree viewer has no colours to pick from; it draws in white");
        return WHITE;
    }
    const auto count = static_cast<std::int64_t>(colorCycle.size());
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. With 5 colours, index 7 gives 2, and index -1 gives -1, then 4, then
    // 4.
    return colorCycle[static_cast<size_t>(((index % count) + count) % count)];
}

// Redraws the viewer for the branch of that name. The old nodes go first, whether or not the name
// is found, and the title then says in colour whether the reference was valid.
void ProbabilityTreeDemo::PopulateTree(std::string sourceName)
{
    for (const Engine::Handle<Engine::SceneObject>& node : m_spawnedNodes)
    {
        // A node may already be gone by other means, so each handle is resolved before its object
        // is destroyed.
        if (Engine::SceneObject* object = node.Get())
        {
            Manager().Destroy(*object);
        }
    }
    m_spawnedNodes.clear();
    const BranchPtr branch =
        m_gameData != nullptr ? m_gameData->GetData<Core::Data::ProbabilityBranch>(sourceName) : nullptr;
    Engine::UILabel* title = inputTitle.Get();
    if (branch == nullptr)
    {
        if (title != nullptr)
        {
            title->SetText(INVALID_REFERENCE);
            title->color = RED;
        }
        return;
    }
    if (title != nullptr)
    {
        title->SetText(VALID_REFERENCE);
        title->color = GREEN;
    }
    // The generate operations need both of these: the pointer shows that a branch is on display,
    // and the name is what they hand to the probability service.
    m_displayedBranch = branch;
    m_displayedBranchName = sourceName;
    // SpawnNode changes row and peak by reference. Afterwards they hold the last row and the
    // rightmost column, both counted from 0.
    std::int32_t row = 0;
    std::int32_t peak = 0;
    SpawnNode(*branch, row, 0, peak, 0);
    if (Engine::UIWidget* content = scrollViewContentBox.Get())
    {
        // One is added because both are indexes: a last row of 2 and a peak of 2 need room for 3
        // by 3 nodes.
        content->SetDimensions(m_nodeWidth * static_cast<float>(peak + 1), m_nodeHeight * static_cast<float>(row + 1));
    }
}

// Draws a node and then its subtree, depth first. The column is the depth; row is shared by the
// whole recursion and ends at the last row used by the subtree, so the next sibling can start
// below it.
void ProbabilityTreeDemo::SpawnNode(const Core::Data::ProbabilityTreeData& data, std::int32_t& row, std::int32_t depth,
                                    std::int32_t& peak, std::int32_t colour)
{
    Engine::SceneObject* node = Copy(nodeTemplate.Get(), treeStartPosition.Get());
    if (node == nullptr)
    {
        return;
    }
    m_spawnedNodes.push_back(node->GetHandle());
    // Rows grow downwards, hence the negative height.
    node->GetTransform().SetLocalPosition(
        {m_nodeWidth * static_cast<float>(depth), -m_nodeHeight * static_cast<float>(row), 0.0F});
    if (auto* shown = node->GetComponent<ProbabilityTreeDemoNode>())
    {
        shown->Setup(data, ColourAt(colour));
    }
    const auto* branch = dynamic_cast<const Core::Data::ProbabilityBranch*>(&data);
    if (branch == nullptr)
    {
        return;
    }
    peak = std::max(peak, depth + 1);
    // Taken once for each branch, so that all its children share one colour and can be told apart
    // from other groups.
    const std::int32_t childColour = GetNewColorCycle();
    bool first = true;
    for (const auto& child : branch->children)
    {
        if (child == nullptr)
        {
            continue;
        }
        // The first child shares its parent's row, and each later one starts a new row. For a root
        // with branch A, which has two leaves, and then leaf B, the root, A and A's first leaf lie
        // on row 0, the second leaf on row 1 and B on row 2.
        if (!first)
        {
            ++row;
        }
        first = false;
        SpawnNode(*child, row, depth + 1, peak, childColour);
    }
}

void ProbabilityTreeDemo::ShowResults()
{
    if (ProbabilityDemoDisplayResults* panel = results.Get())
    {
        panel->Object().SetActive(true);
    }
}

void ProbabilityTreeDemo::HideResults()
{
    if (ProbabilityDemoDisplayResults* panel = results.Get())
    {
        panel->Object().SetActive(false);
    }
}

// Draws once from the branch on display with a fresh, empty context, so that no draw depends on an
// earlier one through it.
void ProbabilityTreeDemo::GenerateResults()
{
    if (m_displayedBranch == nullptr || m_probability == nullptr)
    {
        return;
    }
    ShowResults();
    Core::ContextContainer context;
    const Core::IProbability::ResultList drawn =
        m_probability->Generate(m_displayedBranchName, context, nullptr, nullptr);
    if (ProbabilityDemoDisplayResults* panel = results.Get())
    {
        panel->Display(drawn);
    }
}

// Follows the same path as GenerateResults, but asks for the chance of each entry instead of
// making a draw.
void ProbabilityTreeDemo::GenerateChances()
{
    if (m_displayedBranch == nullptr || m_probability == nullptr)
    {
        return;
    }
    ShowResults();
    Core::ContextContainer context;
    const Core::Data::ProbabilityChanceResult chances =
        m_probability->GenerateChances(m_displayedBranchName, context, nullptr);
    if (ProbabilityDemoDisplayResults* panel = results.Get())
    {
        panel->Display(chances);
    }
}

// Builds the map from tag to branches on the first successful call and returns the stored one
// afterwards, so branches that are added later do not appear.
const std::map<std::string, std::vector<BranchPtr>>& ProbabilityTreeGroupDisplay::GetGroups()
{
    if (m_branchByTag.has_value())
    {
        return *m_branchByTag;
    }
    std::shared_ptr<Core::Data::IGameData> data;
    if (!Core::Systems::GameSystems::TryGet(data) || data == nullptr)
    {
        // A failed lookup is not stored, so a later call tries again. The empty map is static
        // because a reference to it is returned.
        static const std::map<std::string, std::vector<BranchPtr>> NONE;
        return NONE;
    }
    m_branchByTag.emplace();
    std::vector<BranchPtr> branches;
    data->GetAllOfType(branches);
    for (const BranchPtr& branch : branches)
    {
        // A branch is filed under each of its tags: one with two tags appears in two groups, and
        // one without tags appears in none.
        for (const std::string& tag : branch->tags)
        {
            (*m_branchByTag)[tag].push_back(branch);
        }
    }
    return *m_branchByTag;
}

void ProbabilityTreeGroupDisplay::OnEnable()
{
    // Enabled with its scene, before the game data may be there: it fills itself once loading has finished.
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [self = HandleAs<ProbabilityTreeGroupDisplay>()]
        {
            ProbabilityTreeGroupDisplay* browser = self.Get();
            // The browser may have been switched off or destroyed between enabling and the end of
            // loading, so its state is checked again here.
            if (browser != nullptr && browser->Enabled() && browser->Object().ActiveInHierarchy())
            {
                browser->Refresh();
            }
        });
}

// Rebuilds the tag tiles and empties the other two lists, as their content belongs to an earlier
// choice.
void ProbabilityTreeGroupDisplay::Refresh()
{
    const std::map<std::string, std::vector<BranchPtr>>& groups = GetGroups();
    RemoveAllChildren(groupContainer.Get());
    RemoveAllChildren(treeContainer.Get());
    RemoveAllChildren(contentContainer.Get());
    std::vector<std::string> tags;
    for (const auto& [tag, trees] : groups)
    {
        tags.push_back(tag);
    }
    // The map orders its keys by exact character codes, which puts "Zoo" before "apple"; sorting
    // the copied tags gives the reading order instead.
    std::sort(tags.begin(), tags.end(), ReadingOrder);
    const ProbabilityTreeDemo* viewer = demo.Get();
    for (size_t i = 0; i < tags.size(); ++i)
    {
        const Engine::Color colour = viewer != nullptr ? viewer->ColourAt(static_cast<std::int64_t>(i)) : WHITE;
        AddTile(
            groupContainer.Get(), tags[i], colour,
            [self = HandleAs<ProbabilityTreeGroupDisplay>()](const std::any& context)
            {
                if (ProbabilityTreeGroupDisplay* browser = self.Get())
                {
                    // The cast must name the stored type exactly, or std::any_cast throws. It
                    // yields a copy, so sorting leaves both the tile's context and the grouped map
                    // in their own order.
                    std::vector<BranchPtr> trees = std::any_cast<std::vector<BranchPtr>>(context);
                    std::sort(trees.begin(), trees.end(), [](const BranchPtr& a, const BranchPtr& b)
                              { return ReadingOrder(a->name.str(), b->name.str()); });
                    browser->DisplayTrees(std::move(trees));
                }
            },
            groups.at(tags[i]));
    }
}

void ProbabilityTreeGroupDisplay::RemoveAllChildren(Engine::SceneObject* container)
{
    DestroyChildren(container);
}

// Adds one tile to a list and returns its node, or null when the template or container is missing
// or the template has no DemoNodeGeneric.
DemoNodeGeneric* ProbabilityTreeGroupDisplay::AddTile(Engine::SceneObject* container, const std::string& label,
                                                      Engine::Color colour, DemoNodeGeneric::ClickAction onClick,
                                                      std::any context)
{
    // The content list uses its own template if one is set; otherwise it shares the template of
    // the other lists.
    Engine::SceneObject* prototype = container == contentContainer.Get() && contentNodeTemplate.Get() != nullptr
                                         ? contentNodeTemplate.Get()
                                         : nodeTemplate.Get();
    Engine::SceneObject* tile = Copy(prototype, container);
    auto* node = tile != nullptr ? tile->GetComponent<DemoNodeGeneric>() : nullptr;
    if (node != nullptr)
    {
        node->Setup(label, colour, std::move(onClick), std::move(context));
    }
    Relayout(container);
    return node;
}

// Gives the colour at which a list begins, so that colours vary from one display to the next.
// Without a viewer or colours it returns 0 and asks for no random number.
std::int32_t ProbabilityTreeGroupDisplay::RandomStart() const
{
    const ProbabilityTreeDemo* viewer = demo.Get();
    const int count = viewer != nullptr ? static_cast<int>(viewer->colorCycle.size()) : 0;
    return count > 0 ? Engine::PresentationRandom::Range(0, count) : 0;
}

void ProbabilityTreeGroupDisplay::DisplayTrees(std::vector<BranchPtr> trees)
{
    // The content tiles are cleared as well, since they describe a tree from the list being
    // replaced.
    RemoveAllChildren(treeContainer.Get());
    RemoveAllChildren(contentContainer.Get());
    const ProbabilityTreeDemo* viewer = demo.Get();
    const std::int32_t start = RandomStart();
    for (size_t i = 0; i < trees.size(); ++i)
    {
        const Engine::Color colour = viewer != nullptr ? viewer->ColourAt(start + static_cast<std::int64_t>(i)) : WHITE;
        AddTile(
            treeContainer.Get(), trees[i]->name.str(), colour,
            [self = HandleAs<ProbabilityTreeGroupDisplay>()](const std::any& context)
            {
                if (ProbabilityTreeGroupDisplay* browser = self.Get())
                {
                    // The context was stored as a BranchPtr and must be cast back to that same
                    // type.
                    browser->HandleTreeClicked(std::any_cast<BranchPtr>(context));
                }
            },
            trees[i]);
    }
}

// Needs a branch that is not null, as it is dereferenced at once. The viewer gets only the name
// and looks the branch up itself, while the content list is built from the object directly.
void ProbabilityTreeGroupDisplay::HandleTreeClicked(const BranchPtr& branch)
{
    DisplayContent(*branch);
    if (ProbabilityTreeDemo* viewer = demo.Get())
    {
        viewer->PopulateTree(branch->name.str());
    }
}

void ProbabilityTreeGroupDisplay::DisplayContent(const Core::Data::ProbabilityBranch& root)
{
    RemoveAllChildren(contentContainer.Get());
    ContentTable table;
    BuildContent(root, table);
    const ProbabilityTreeDemo* viewer = demo.Get();
    const std::int32_t start = RandomStart();
    // Counts across all kinds rather than within one, so the colours run on from tile to tile
    // instead of starting again with each kind.
    std::int64_t k = 0;
    for (const auto& [kind, entries] : table)
    {
        for (const TreeContent& entry : entries)
        {
            const std::string text = Core::Format("Type: {0}\nSubType: {1}\nTotal Items: {2}\nTotal Value: {3}",
                                                  entry.type, entry.subType, entry.references, entry.totalValue);
            const Engine::Color colour = viewer != nullptr ? viewer->ColourAt(start + k) : WHITE;
            // The empty action makes these tiles display only; OnClick checks for that.
            AddTile(contentContainer.Get(), text, colour, {}, {});
            ++k;
        }
    }
}

// Adds the leaves below a node to the table, grouped by kind and then by name. Branches only pass
// the call on to their children and are not counted themselves; their weights and counts do not
// enter the totals.
void ProbabilityTreeGroupDisplay::BuildContent(const Core::Data::ProbabilityTreeData& node, ContentTable& table)
{
    if (const auto* branch = dynamic_cast<const Core::Data::ProbabilityBranch*>(&node))
    {
        for (const auto& child : branch->children)
        {
            if (child != nullptr)
            {
                BuildContent(*child, table);
            }
        }
        return;
    }
    const auto* leaf = dynamic_cast<const Core::Data::ProbabilityLeaf*>(&node);
    const std::string kind = leaf != nullptr ? leaf->type.str() : std::string();
    // The table is searched from the front and new kinds go at its end, so tiles appear in the
    // order in which the tree first mentions them.
    auto byKind = std::find_if(table.begin(), table.end(), [&](const auto& entry) { return entry.first == kind; });
    if (byKind == table.end())
    {
        // Inserting can invalidate iterators, so the one that insert returns is kept for the steps
        // below.
        byKind = table.insert(table.end(), {kind, {}});
    }
    const std::string name = node.name.str();
    auto entry = std::find_if(byKind->second.begin(), byKind->second.end(),
                              [&](const TreeContent& content) { return content.subType == name; });
    if (entry == byKind->second.end())
    {
        entry = byKind->second.insert(byKind->second.end(), TreeContent{kind, name, 0, 0.0F});
    }
    // Equal names within a kind are merged: two leaves of the same kind and name with values 5 and
    // 3 give one entry with 2 references and a total of 8. A leaf without a value adds a reference
    // and 0.
    entry->references += 1;
    entry->totalValue += static_cast<float>(leaf != nullptr ? NumberValue(leaf->Value) : 0.0);
}

std::span<const Engine::ComponentTypeGetter> DemoComponentTypes()
{
    // The array is static because the returned span only points at it. A new component of this
    // tool has to be added here to be part of the list.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &DemoNodeGeneric::StaticComponentType,      &ProbabilityTreeDemoNode::StaticComponentType,
        &ProbabilityResultBox::StaticComponentType, &ProbabilityDemoDisplayResults::StaticComponentType,
        &ProbabilityTreeDemo::StaticComponentType,  &ProbabilityTreeGroupDisplay::StaticComponentType,
    };
    return TYPES;
}

} // namespace Scripts::Demo
