/*
 * Builds the widget gallery offscreen and compares the component types found in its object tree
 * with the toolkit's list of widget types. It then clicks one of the gallery's buttons and reads
 * the effect from another widget.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Engine/Frame/Application.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UICamera.h"
#include "Engine/Widgets/UIFloatingText.h"
#include "Engine/Widgets/WidgetTypes.h"
#include "Scenes/Probes/WidgetGallery.h"
#include "Support/OffscreenSettings.h"
#include "Support/TestPaths.h"

namespace
{
// Adds the type names of an object and its descendants, inactive ones included. They come from the
// same type tables as the expected names, so the two can be compared as strings.
void Collect(const Engine::SceneObject& object, std::set<std::string>& names)
{
    for (const auto& component : object.Components())
    {
        names.insert(std::string(component->Type().name));
    }
    for (size_t i = 0; i < object.ChildCount(); ++i)
    {
        Collect(object.Child(i), names);
    }
}
} // namespace

TEST(WidgetGalleryTest, TheGalleryTemplateShowsEveryWidgetAndItsButtonsWork)
{
    Engine::Application app(Testing::OffscreenSettings());
    Scenes::BuildWidgetGallery(app, Testing::ContentDir());
    app.Frame(1.0F / 60.0F);

    Engine::Scene& scene = app.Scenes().ActiveScene();
    Engine::SceneObject* gallery = scene.FindRoot("Widget Gallery");
    ASSERT_NE(gallery, nullptr);
    std::set<std::string> present;
    Collect(*gallery, present);
    // Every widget type but the bases and the helpers the toolkit makes by itself.
    const std::set<std::string> madeByTheToolkit = {"Engine.UIWidget", "Engine.UITweener", "Engine.UIDragDropRoot"};
    // Going through the toolkit's list means that a newly listed widget fails here until the
    // gallery shows it or it joins the exceptions above.
    for (const Engine::ComponentTypeGetter type : Engine::WidgetTypes())
    {
        const std::string name(type().table().name);
        if (!madeByTheToolkit.contains(name))
        {
            EXPECT_TRUE(present.contains(name)) << name;
        }
    }

    Engine::SceneObject* collect = gallery->FindChild("UI Root")->FindChild("Collect");
    // The click is sent to the object itself, not through a pointer position. No frame runs before
    // the count is read, so the text has to appear within the click.
    Engine::UICamera::SendClick(*collect);
    auto* rewards = gallery->FindChild("UI Root")->FindChild("Rewards")->GetComponent<Engine::UIFloatingText>();
    EXPECT_EQ(rewards->VisibleCount(), 1);
}
