/*
 * Checks helpers that look up components, build paths, move objects and set layers, mostly on a
 * chain of three objects, Top, Mid and Leaf. Each scene test builds its own chain, because the
 * helpers change parents, layers and active flags. The colour test at the end needs no scene.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/SceneManager.h"
#include "EngineLib/SceneObjects/SceneObjectExtensions.h"

using namespace EngineLib;
using Engine::SceneObject;

namespace
{
struct Marker : Engine::Component
{
};
struct Other : Engine::Component
{
};

// The references point to objects that belong to the scene, so the manager is declared before
// them.
struct Chain
{
    Engine::SceneManager manager;
    SceneObject& top = manager.ActiveScene().CreateObject("Top");
    SceneObject& mid = top.CreateChild("Mid");
    SceneObject& leaf = mid.CreateChild("Leaf");
};
} // namespace

TEST(SceneObjectExtensionsTest, ComponentInParentsCountsAncestorsAndSkipsTheObject)
{
    Chain chain;
    Marker& onTop = chain.top.AddComponent<Marker>();
    chain.leaf.AddComponent<Marker>();
    const struct
    {
        int count;
        // A count of 1 looks at Mid alone and finds nothing, 2 reaches Top, and 0 or -1 means no
        // limit. Leaf's own Marker is not returned.
        Marker* expected;
    } cases[] = {{1, nullptr}, {2, &onTop}, {-1, &onTop}, {0, &onTop}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(SceneObjectExtensions::GetComponentInParents<Marker>(&chain.leaf, c.count), c.expected);
    }
    Marker& onMid = chain.mid.AddComponent<Marker>();
    EXPECT_EQ(SceneObjectExtensions::GetComponentInParents<Marker>(&chain.leaf, 1), &onMid);
    // The nearest ancestor comes first, and the Marker on Leaf is left out here too.
    EXPECT_EQ(SceneObjectExtensions::GetComponentsInParents<Marker>(&chain.leaf),
              (std::vector<Marker*>{&onMid, &onTop}));
    EXPECT_EQ(SceneObjectExtensions::GetComponentInParents<Marker>(&chain.top), nullptr);
}

TEST(SceneObjectExtensionsTest, TransformPaths)
{
    Chain chain;
    // The given ancestor is not part of the path. If it is null or not an ancestor at all, the
    // path starts at the root.
    EXPECT_EQ(SceneObjectExtensions::GetTransformPath(chain.leaf, &chain.top), "Mid/Leaf");
    EXPECT_EQ(SceneObjectExtensions::GetTransformPath(chain.leaf, nullptr), "Top/Mid/Leaf");
    EXPECT_EQ(SceneObjectExtensions::GetTransformPath(chain.leaf, &chain.leaf), "");
    SceneObject& stranger = chain.manager.ActiveScene().CreateObject("Stranger");
    EXPECT_EQ(SceneObjectExtensions::GetTransformPath(chain.leaf, &stranger), "Top/Mid/Leaf");
    EXPECT_EQ(SceneObjectExtensions::GetTransformPath(chain.leaf, 1), "Mid/Leaf");
    // A literal 0 selects the overload that counts levels, since int is an exact match; a null
    // ancestor has to be written as nullptr.
    EXPECT_EQ(SceneObjectExtensions::GetTransformPath(chain.leaf, 0), "Leaf");
    EXPECT_EQ(SceneObjectExtensions::GetTransformPath(chain.leaf), "Top/Mid/Leaf");
}

TEST(SceneObjectExtensionsTest, SetParentByPathStopsAtTheMissingStep)
{
    Chain chain;
    SceneObject& root = chain.manager.ActiveScene().CreateObject("Root");
    SceneObject& x = root.CreateChild("x");
    // The step y does not exist yet, so both calls return x, the deepest object found. With true
    // the leaf stays where it was; with false it is moved under x.
    EXPECT_EQ(TransformExtensions::SetParent(chain.leaf, root, "x/y", true), &x);
    EXPECT_EQ(chain.leaf.Parent(), &chain.mid);
    EXPECT_EQ(TransformExtensions::SetParent(chain.leaf, root, "x/y", false), &x);
    EXPECT_EQ(chain.leaf.Parent(), &x);
    SceneObject& y = x.CreateChild("y");
    EXPECT_EQ(TransformExtensions::SetParent(chain.mid, root, "x/y"), &y);
    EXPECT_EQ(chain.mid.Parent(), &y);
}

TEST(SceneObjectExtensionsTest, LayersActiveFlagsAndComponentShortcuts)
{
    Chain chain;
    SceneObjectExtensions::SetLayer(&chain.top, 4, false);
    EXPECT_EQ(chain.mid.Layer(), 0);
    SceneObjectExtensions::SetLayer(&chain.top, 5, true);
    EXPECT_EQ(chain.leaf.Layer(), 5);
    SceneObjectExtensions::SetLayer(nullptr, 5, true);

    SceneObjectExtensions::ToggleActive(chain.mid);
    // Only Mid was toggled, but an object counts as active in the hierarchy only while its
    // ancestors are active.
    EXPECT_FALSE(chain.leaf.ActiveInHierarchy());

    Marker& added = SceneObjectExtensions::GetOrAddComponent<Marker>(chain.top);
    EXPECT_EQ(&SceneObjectExtensions::GetOrAddComponent<Marker>(chain.top), &added);
    Marker* found = nullptr;
    Other* missing = nullptr;
    EXPECT_TRUE(ComponentExtensions::TryGetComponent(added, found));
    EXPECT_FALSE(SceneObjectExtensions::TryGetComponent(&chain.top, missing));

    Other& other = chain.top.AddComponent<Other>();
    Marker* markerField = nullptr;
    Other* otherField = nullptr;
    // Each pointer is filled by its type from the components on the same object, and the calling
    // component itself can be the match.
    ComponentExtensions::AutoPopulateFields(other, markerField, otherField);
    EXPECT_EQ(markerField, &added);
    EXPECT_EQ(otherField, &other);
}

// Here 0.5 gives 127.5, which is cut to 127, or 7F, and 0.999 gives 254 and not 255. Values
// outside 0..1 are clamped, so -3 becomes 0 and 7 becomes 255.
TEST(SceneObjectExtensionsTest, ColourBytesTruncateAndHexIgnoresAlpha)
{
    EXPECT_EQ(ColorExtensions::ToRGBHex({1.0F, 0.5F, 0.0F, 0.2F}), "#FF7F00");
    EXPECT_EQ(ColorExtensions::ToByte(1.0F), 255);
    EXPECT_EQ(ColorExtensions::ToByte(0.999F), 254);
    EXPECT_EQ(ColorExtensions::ToByte(-3.0F), 0);
    EXPECT_EQ(ColorExtensions::ToByte(7.0F), 255);
}
