/*
 * Reads templates from XML text, makes scene objects from them and checks the result down to each
 * reference and call. Text is registered under an address or read directly, Get or Read turns it
 * into a definition, and Instantiate builds a fresh set of objects from that. References are
 * written as paths within a template, so much of the checking is about where they lead once
 * templates are included in others, made twice or cloned. Faulty text must fail while it is read,
 * with the file and line in the error.
 */
#include <gtest/gtest.h>

#include "CoreLib/Fields/XmlReader.h"
#include "Engine/Render/Texture.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Templates/TemplateTestComponents.h"
#include "Support/LogExpectations.h"

using Engine::SceneObject;
using Testing::Lamp;

namespace
{

// Each test makes its own, so no template or object carries over. The fetch function captures the
// address of the fixture, which therefore must not be copied or moved.
struct Fixture
{
    Fixture()
    {
        registry.Add(Testing::TestComponentTypes());
        library.SetFetch(
            [this](std::string_view address) -> std::shared_ptr<Engine::Asset>
            {
                if (address == "pictures/bulb")
                {
                    auto asset = std::make_shared<Engine::SpriteAsset>();
                    // The one shared sprite is handed out, so a test can compare pointers to see
                    // that a field got this very asset.
                    asset->sprite = sprite;
                    return asset;
                }
                if (address == "notes/readme")
                {
                    // An asset that exists but has the wrong type, for the case where a sprite
                    // field names it.
                    return std::make_shared<Engine::TextAsset>();
                }
                // An unknown address yields null, which the library reports as a missing asset.
                return nullptr;
            });
    }

    Engine::SceneManager manager;
    Engine::ComponentRegistry registry;
    // The library is built from the registry, so the registry must be declared above it.
    Engine::TemplateLibrary library{registry};
    std::shared_ptr<Engine::Sprite> sprite = std::make_shared<Engine::Sprite>();
};

// Paths begin at the root of the template, not at the object that holds them: the "#" on Side's
// Lamp means Room. A slash goes down to a child and a colon picks a component. Where a field takes
// a component, as partner does, the path to its object is enough.
const char* const ROOM = R"(<Object name="Room" tag="Place" layer="5" position="1 2 3" scale="2">
  <Lamp brightness="0.75" shade="Cold" caption="Hall" color="#FF000080" size="4" partner="#Side" target="#Side/Bulb"
        sprite="pictures/bulb">
    <labels><Item>first</Item><Item value="second"/></labels>
    <onSwitch>
      <Call target="#Side:Lamp" operation="SetBrightness" argument="event"/>
      <Call target="#Side" operation="SetActive" value="false"/>
      <Call target="#Side:Lamp" operation="Pair" reference="#:Lamp"/>
      <Call target="#Side:Lamp" operation="Point" reference="#Side/Bulb"/>
      <Call target="#Side/Bulb:Switch" operation="Toggle"/>
    </onSwitch>
  </Lamp>
  <Object name="Side">
    <Lamp partner="#"/>
    <Object name="Bulb" active="false"><Switch/></Object>
  </Object>
</Object>)";

} // namespace

TEST(TemplateLibraryTest, FieldsReferencesAndCallsAreSetBeforeAnyHook)
{
    Fixture f;
    f.library.AddSource("rooms/room", ROOM);
    const auto definition = f.library.Get("rooms/room");
    // Room, Side and Bulb: the count covers nested objects, not components.
    EXPECT_EQ(definition->ObjectCount(), 3);
    SceneObject& room = definition->Instantiate(f.manager.ActiveScene());

    EXPECT_EQ(room.Name(), "Room");
    EXPECT_EQ(room.Tag(), "Place");
    EXPECT_EQ(room.Layer(), 5);
    EXPECT_EQ(room.GetTransform().LocalPosition(), glm::vec3(1.0F, 2.0F, 3.0F));
    // A single number sets the scale on all three axes, unlike the size field below, where a
    // single 4 fills only x and leaves y at 0.
    EXPECT_EQ(room.GetTransform().LocalScale(), glm::vec3(2.0F));
    SceneObject& side = *room.FindChild("Side");
    SceneObject& bulb = *side.FindChild("Bulb");
    EXPECT_FALSE(bulb.ActiveSelf());

    auto& lamp = *room.GetComponent<Lamp>();
    auto& sideLamp = *side.GetComponent<Lamp>();
    EXPECT_EQ(lamp.brightness, 0.75F);
    EXPECT_EQ(lamp.count, 3); // left out: the constructor's default
    EXPECT_EQ(lamp.shade, Testing::Shade::Cold);
    EXPECT_EQ(lamp.caption.str(), "Hall");
    // The last pair of digits is the alpha: hexadecimal 80 is 128.
    EXPECT_EQ(lamp.color.ToColor32(), (Engine::Color32{255, 0, 0, 128}));
    EXPECT_EQ(lamp.size, glm::vec2(4.0F, 0.0F));
    EXPECT_EQ(lamp.labels, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(lamp.sprite, f.sprite);
    // The markup names only the object Side; the field's type selected the Lamp on it.
    EXPECT_EQ(lamp.partner.Get(), &sideLamp);
    EXPECT_EQ(lamp.target.Get(), &bulb);
    // Side's Lamp points back to the root, so the two refer to each other and neither order of
    // creation alone could satisfy both.
    EXPECT_EQ(sideLamp.partner.Get(), &lamp);
    EXPECT_EQ(sideLamp.brightness, 0.5F);
    // Each hook found its references in place, including those to objects made after it.
    EXPECT_EQ(lamp.partnerAtCreate, "Side");
    EXPECT_EQ(sideLamp.partnerAtCreate, "Room");
    // Bulb is written as inactive, so its Switch exists but does not take part in the frame.
    EXPECT_FALSE(bulb.GetComponent<Testing::Switch>()->IsActiveAndEnabled());

    // Fires the five calls in ROOM. The first passes the event value, 0.75, to Side's Lamp. The
    // second turns Side off, yet the calls after it still arrive, on Side's Lamp and on the Switch
    // of the inactive Bulb.
    lamp.Switch();
    EXPECT_EQ(sideLamp.brightness, 0.75F);
    EXPECT_FALSE(side.ActiveSelf());
    EXPECT_EQ(sideLamp.heard, (std::vector<std::string>{"pair Room", "point Bulb"}));
    EXPECT_TRUE(bulb.GetComponent<Testing::Switch>()->on);

    // Each instance is its own: references point inside it.
    SceneObject& second = definition->Instantiate(room);
    // The definition is used a second time, now under the first room. A reference resolved once
    // for the definition would lead back to the first instance.
    EXPECT_EQ(second.GetComponent<Lamp>()->partner.Get(), second.FindChild("Side")->GetComponent<Lamp>());
}

TEST(TemplateLibraryTest, AnythingTheTablesDoNotKnowIsAnErrorWithFileAndLine)
{
    struct Case
    {
        const char* text;
        int line;
        const char* fragment;
    };
    const Case cases[] = {
        {"<Object>\n  <Lantern/>\n</Object>", 2, "no component type 'Lantern'"},
        {"<Object>\n\n  <Lamp glow=\"1\"/>\n</Object>", 3, "has no field 'glow'"},
        {"<Object>\n  <Lamp brightness=\"bright\"/>\n</Object>", 2, "bright"},
        {"<Object>\n  <Lamp shade=\"Pink\"/>\n</Object>", 2, "Pink"},
        {"<Object size=\"3\"/>", 1, "no attribute 'size'"},
        {"<Object layer=\"40\"/>", 1, "outside 0 to 31"},
        {"<Thing/>", 1, "'Object' or 'Include' was expected"},
        {"<Object>\n  <Lamp partner=\"#Nowhere\"/>\n</Object>", 2, "leads to no object"},
        {"<Object>\n  <Lamp partner=\"Side\"/>\n</Object>", 2, "paths start with '#'"},
        {"<Object>\n  <Lamp partner=\"#:Switch\"/><Switch/>\n</Object>", 2, "no component of the type"},
        {"<Object>\n  <Lamp target=\"#:Lamp\"/>\n</Object>", 2, "takes an object"},
        {"<Object>\n  <Lamp sprite=\"pictures/none\"/>\n</Object>", 2, "no asset at 'pictures/none'"},
        {"<Object>\n  <Lamp sprite=\"notes/readme\"/>\n</Object>", 2, "is not a sprite"},
        {"<Object>\n  <Lamp onSwitch=\"x\"/>\n</Object>", 2, "written as child elements"},
        {"<Object>\n  <Lamp>\n    <onSwitch>\n      <Call target=\"#:Lamp\" operation=\"Explode\"/>\n"
         "    </onSwitch>\n  </Lamp>\n</Object>",
         4, "no operation 'Explode'"},
        {"<Object><Lamp><onSwitch>\n<Call target=\"#:Lamp\" operation=\"SetShade\" value=\"Pink\"/>"
         "</onSwitch></Lamp></Object>",
         2, "does not take 'Pink'"},
        {"<Object><Lamp><onSwitch>\n<Call target=\"#:Lamp\" operation=\"Switch\" value=\"1\"/>"
         "</onSwitch></Lamp></Object>",
         2, "takes no argument"},
        {"<Object><Lamp><onSwitch>\n<Call target=\"#:Lamp\" operation=\"Pair\" reference=\"#\"/>"
         "</onSwitch></Lamp></Object>",
         2, "reference to a component"},
        {"<Object><Lamp><onSwitch>\n<Call target=\"#\" operation=\"Switch\"/>"
         "</onSwitch></Lamp></Object>",
         2, "no operation 'Switch'"},
        {"<Object>\n  <Include template=\"missing\"/>\n</Object>", 2, "cannot be read"},
        {"<Object>\n  <Lamp><wires>\n<Wire to=\"#Nowhere\"/></wires></Lamp>\n</Object>", 3, "leads to no object"},
        {"<Object>\n  <Lamp><wires>\n<Wire via=\"#:Lamp\"/></wires></Lamp>\n</Object>", 3, "takes an object"},
        {"<Object>\n  <Lamp><wires><Wire\n colour=\"1\"/></wires></Lamp>\n</Object>", 2, "Wire has no field 'colour'"},
        {"<Object>\n  <Lamp/>\n  <Switch/><Lamp brightness=\"1\"/>\n</Object>", 3,
         "An object names the component 'Lamp' twice"},
        {"<Object>\n  <Object name=\"Side\"><Switch/>\n<Switch on=\"true\"/></Object>\n</Object>", 3,
         "'Side' names the component 'Switch' twice"},
        {"<Object>\n  <Lamp>", 2, ""},
    };
    for (const Case& c : cases)
    {
        // A fresh fixture for each case keeps what one broken text left behind from affecting the
        // next.
        Fixture f;
        try
        {
            f.library.Read(c.text, "screens/broken.xml");
            // Reached only if Read did not throw. The failure is recorded without ending the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "read without error: " << c.text;
        }
        catch (const Core::Fields::XmlReadError& error)
        {
            // The name passed to Read comes back in the error, which is how an author finds the
            // file.
            EXPECT_EQ(error.Source(), "screens/broken.xml");
            EXPECT_EQ(error.Line(), c.line) << error.what();
            // Only a fragment is compared, so the wording around it may change without breaking
            // the test.
            EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
        }
    }
}

TEST(TemplateLibraryTest, IncludesTakeOverridesAndKeepTheirInnerReferences)
{
    Fixture f;
    // The button refers to its own Caption twice, as a partner and as the target of a call. Both
    // paths are meant from the button's root, wherever it is included.
    f.library.AddSource("common/button", R"(<Object name="Button">
  <Lamp partner="#Caption" caption="Press">
    <onSwitch><Call target="#Caption:Lamp" operation="SetBrightness" value="0.1"/></onSwitch>
  </Lamp>
  <Object name="Caption"><Lamp brightness="0.2"/></Object>
</Object>)");
    // Attributes on an Include change the root of the included template, and so do components
    // written directly inside it. An Override reaches an object further down by its path. A
    // component the root already has is altered, one it lacks is added, as with Switch, and an
    // Object becomes a further child. The path "#Ok:Lamp" is written in the dialog, so it starts
    // at the dialog's root.
    f.library.AddSource("screens/dialog", R"(<Object name="Dialog">
  <Include template="common/button" name="Ok" position="0 -40">
    <Override path="Caption" tag="Label"><Lamp brightness="0.9"/></Override>
  </Include>
  <Include template="common/button" name="Cancel" active="false">
    <Lamp caption="Back">
      <onSwitch><Call target="#Ok:Lamp" operation="SetShade" value="Cold"/></onSwitch>
    </Lamp>
    <Switch/>
    <Object name="Extra"/>
  </Include>
</Object>)");
    SceneObject& dialog = f.library.Get("screens/dialog")->Instantiate(f.manager.ActiveScene());
    SceneObject& ok = *dialog.FindChild("Ok");
    SceneObject& cancel = *dialog.FindChild("Cancel");
    auto& okLamp = *ok.GetComponent<Lamp>();
    auto& cancelLamp = *cancel.GetComponent<Lamp>();

    // The position gives two numbers, and z is left at 0.
    EXPECT_EQ(ok.GetTransform().LocalPosition(), glm::vec3(0.0F, -40.0F, 0.0F));
    EXPECT_EQ(ok.FindChild("Caption")->Tag(), "Label");
    EXPECT_EQ(ok.FindChild("Caption")->GetComponent<Lamp>()->brightness, 0.9F);
    // The override on Ok's caption does not leak into the second include of the same template.
    EXPECT_EQ(cancel.FindChild("Caption")->GetComponent<Lamp>()->brightness, 0.2F);
    EXPECT_EQ(okLamp.caption.str(), "Press");
    EXPECT_EQ(cancelLamp.caption.str(), "Back");
    // Cancel's own attribute switched it off; its components can still be fetched and called
    // below.
    EXPECT_FALSE(cancel.ActiveSelf());
    EXPECT_NE(cancel.GetComponent<Testing::Switch>(), nullptr);
    EXPECT_NE(cancel.FindChild("Extra"), nullptr);
    // The renamed roots still reach their own captions.
    EXPECT_EQ(okLamp.partner.Get(), ok.FindChild("Caption")->GetComponent<Lamp>());
    EXPECT_EQ(cancelLamp.partner.Get(), cancel.FindChild("Caption")->GetComponent<Lamp>());

    // The included call list stays in Ok; Cancel's override replaced its own.
    okLamp.Switch();
    // The constant in the included call replaces the 0.9 that the override had set.
    EXPECT_EQ(ok.FindChild("Caption")->GetComponent<Lamp>()->brightness, 0.1F);
    cancelLamp.Switch();
    // Cancel's list leads to its sibling Ok, outside the included button, which a path from the
    // dialog's root can do.
    EXPECT_EQ(okLamp.shade, Testing::Shade::Cold);
    // Had the included call survived beside the new one, this would have become 0.1.
    EXPECT_EQ(cancel.FindChild("Caption")->GetComponent<Lamp>()->brightness, 0.2F);
}

TEST(TemplateLibraryTest, AnIncludeAsTheRootMakesAVariantOfAnotherTemplate)
{
    Fixture f;
    f.library.AddSource("common/button", R"(<Object name="Button">
  <Lamp partner="#Caption" caption="Press"/>
  <Object name="Caption"><Lamp brightness="0.2"/></Object>
</Object>)");
    // No Object surrounds the Include, so the variant adds no level of its own: its root is the
    // button's root with changes applied.
    f.library.AddSource("common/warm_button", R"(<Include template="common/button">
  <Lamp caption="Warm"/>
  <Override path="Caption"><Lamp brightness="0.7"/></Override>
</Include>)");
    // Left goes through two includes, from the pair to the warm button to the button, while Right
    // takes the button directly. Together they show whether the variant altered its base.
    f.library.AddSource("screens/pair", R"(<Object name="Pair">
  <Include template="common/warm_button" name="Left"/>
  <Include template="common/button" name="Right"/>
</Object>)");
    SceneObject& pair = f.library.Get("screens/pair")->Instantiate(f.manager.ActiveScene());
    SceneObject& left = *pair.FindChild("Left");
    EXPECT_EQ(left.GetComponent<Lamp>()->caption.str(), "Warm");
    EXPECT_EQ(left.FindChild("Caption")->GetComponent<Lamp>()->brightness, 0.7F);
    // The partner path was written two templates further in and still finds the caption of this
    // instance.
    EXPECT_EQ(left.GetComponent<Lamp>()->partner.Get(), left.FindChild("Caption")->GetComponent<Lamp>());
    // The template it varies is untouched.
    EXPECT_EQ(pair.FindChild("Right")->GetComponent<Lamp>()->caption.str(), "Press");
    // The 0.7 belongs to the variant; the base keeps its 0.2.
    EXPECT_EQ(pair.FindChild("Right")->FindChild("Caption")->GetComponent<Lamp>()->brightness, 0.2F);
    // On its own, the variant keeps the name of the template it varies.
    EXPECT_EQ(f.library.Get("common/warm_button")->Instantiate(f.manager.ActiveScene()).Name(), "Button");
}

TEST(TemplateLibraryTest, IncludeCyclesAreErrorsButTemplateReferencesMayFormCycles)
{
    Fixture f;
    // The includes stand on different lines on purpose, 2 in this template and 3 in the other, so
    // the error shows which of them it names.
    f.library.AddSource("a", "<Object name=\"A\">\n  <Include template=\"b\"/>\n</Object>");
    f.library.AddSource("b", "<Object name=\"B\">\n\n  <Include template=\"a\"/>\n</Object>");
    try
    {
        f.library.Get("a");
        ADD_FAILURE() << "a cycle of includes was read";
    }
    catch (const Core::Fields::XmlReadError& error)
    {
        EXPECT_EQ(error.Line(), 2);
        EXPECT_NE(std::string(error.what()).find("b(3): The template 'a' is part of a cycle"), std::string::npos)
            << error.what();
    }

    // A spawn names a template without placing its objects inside this one, so two templates may
    // name each other. Reading comes to an end, and each Instantiate makes one more level.
    f.library.AddSource("egg", R"(<Object name="Egg"><Lamp spawn="hen"/></Object>)");
    f.library.AddSource("hen", R"(<Object name="Hen"><Lamp spawn="egg"/></Object>)");
    SceneObject& egg = f.library.Get("egg")->Instantiate(f.manager.ActiveScene());
    // The spawned object is made under the egg. The result is a pointer and is checked before use.
    SceneObject* hen = egg.GetComponent<Lamp>()->spawn.Instantiate(egg);
    ASSERT_NE(hen, nullptr);
    EXPECT_EQ(hen->Name(), "Hen");
    SceneObject* again = hen->GetComponent<Lamp>()->spawn.Instantiate(*hen);
    ASSERT_NE(again, nullptr);
    // The circle has come round: egg made a hen, and that hen made an egg.
    EXPECT_EQ(again->Name(), "Egg");
}

TEST(TemplateLibraryTest, SharedVariablesAreLookedUpWhenTheTemplateIsMade)
{
    Fixture f;
    auto selected = std::make_shared<Core::Object>();
    // Names other than Selected give a null pointer, which is how the library learns that a
    // variable does not exist.
    f.library.SetSharedVariables([&](std::string_view name)
                                 { return name == "Selected" ? selected : std::shared_ptr<Core::Object>(); });
    const auto definition = f.library.Read(R"(<Object><Lamp watched="Selected"/><Object name="B">
<Lamp watched="Unknown"/></Object></Object>)",
                                           "screens/watch.xml");
    // Set up after Read and before Instantiate, because the look-up, and with it the message,
    // belongs to the latter.
    const Testing::ExpectLog missing("There is no shared variable 'Unknown' (screens/watch.xml:2)");
    SceneObject& made = definition->Instantiate(f.manager.ActiveScene());
    EXPECT_EQ(made.GetComponent<Lamp>()->watched.value, selected);
    EXPECT_EQ(made.GetComponent<Lamp>()->watched.name, "Selected");
    // An unknown variable leaves the value null and does not stop the objects from being made.
    EXPECT_EQ(made.FindChild("B")->GetComponent<Lamp>()->watched.value, nullptr);
}

TEST(TemplateLibraryTest, ACloneRemapsInnerReferencesAndKeepsOuterOnes)
{
    Fixture f;
    f.library.AddSource("rooms/room", ROOM);
    SceneObject& outside = f.manager.ActiveScene().CreateObject("Outside");
    auto& outsideLamp = outside.AddComponent<Lamp>();
    SceneObject& room = f.library.Get("rooms/room")->Instantiate(f.manager.ActiveScene());
    auto& sideLamp = *room.FindChild("Side")->GetComponent<Lamp>();
    // This partner now lies outside the room, so the clone has to keep it as it is, while
    // references within the room must move to the copy.
    sideLamp.partner = outsideLamp.HandleAs<Lamp>();
    // Changed after the room was made, so the copy can have 0.3 only if it is taken from the live
    // object and not from the template.
    sideLamp.brightness = 0.3F;
    // This is the component the clone is expected to leave out with a message; the count of lamps
    // on the copied Side confirms it.
    room.FindChild("Side")->AddComponent<Testing::FancyLamp>();

    // A handle can be declared empty and filled inside the block, which a reference cannot. The
    // block limits the expected message to the clone call.
    Engine::Handle<SceneObject> copyHandle;
    {
        const Testing::ExpectLog skipped("is not copied");
        copyHandle = Engine::CloneObject(room, nullptr, f.registry).GetHandle();
    }
    SceneObject& copy = *copyHandle;
    SceneObject& copySide = *copy.FindChild("Side");
    auto& copyLamp = *copy.GetComponent<Lamp>();
    auto& copySideLamp = *copySide.GetComponent<Lamp>();
    EXPECT_EQ(copy.Tag(), "Place");
    EXPECT_EQ(copy.GetTransform().LocalPosition(), glm::vec3(1.0F, 2.0F, 3.0F));
    EXPECT_EQ(copySideLamp.brightness, 0.3F);
    // Both ends lie inside the room, so the copy's Lamp must lead to the copied Side and not to
    // the original.
    EXPECT_EQ(copyLamp.partner.Get(), &copySideLamp);
    EXPECT_EQ(copyLamp.target.Get(), copySide.FindChild("Bulb"));
    EXPECT_EQ(copySideLamp.partner.Get(), &outsideLamp);
    // The create hook of the copy already saw its partner, so references are in place before hooks
    // run, as when a template is made.
    EXPECT_EQ(copyLamp.partnerAtCreate, "Side");
    // Assets are shared between original and copy, not duplicated.
    EXPECT_EQ(copyLamp.sprite, f.sprite);
    std::vector<Lamp*> lamps;
    copySide.GetComponents(lamps);
    EXPECT_EQ(lamps.size(), 1U);

    // The copy's calls reach the copy, not the original.
    copyLamp.brightness = 0.6F;
    copyLamp.Switch();
    EXPECT_EQ(copySideLamp.brightness, 0.6F);
    EXPECT_FALSE(copySide.ActiveSelf());
    EXPECT_TRUE(room.FindChild("Side")->ActiveSelf());
    // Copy and original have the same names, so this list alone could not tell them apart; the
    // checks on brightness and the active flag do.
    EXPECT_EQ(copySideLamp.heard, (std::vector<std::string>{"pair Room", "point Bulb"}));
    EXPECT_EQ(sideLamp.brightness, 0.3F);
}

TEST(TemplateLibraryTest, ReferencesInsideListsAndRecordsFollowIncludesAndClones)
{
    Fixture f;
    // The wires are records that hold references, and the watchers are a plain list of them, so
    // paths have to be resolved one level deeper than in a simple field. A wire's end is a
    // component, given as "#A" or "#B:Lamp" alike, and its via is an object. List items may be
    // written as text or as a value.
    f.library.AddSource("common/board", R"(<Object name="Board">
  <Lamp>
    <wires><Wire to="#A" via="#A/Plug" length="2"/><Wire to="#B:Lamp"/></wires>
    <watchers><Item>#A</Item><Item value="#"/></watchers>
  </Lamp>
  <Object name="A"><Lamp/><Object name="Plug"/></Object>
  <Object name="B"><Lamp/></Object>
</Object>)");
    // Right replaces the wires but leaves the watchers alone. Its path starts at the panel, where
    // the override is written, and so has to pass through Right to reach B.
    f.library.AddSource("screens/panel", R"(<Object name="Panel">
  <Include template="common/board" name="Left"/>
  <Include template="common/board" name="Right">
    <Lamp><wires><Wire to="#Right/B"/></wires></Lamp>
  </Include>
</Object>)");
    SceneObject& panel = f.library.Get("screens/panel")->Instantiate(f.manager.ActiveScene());
    SceneObject& left = *panel.FindChild("Left");
    SceneObject& right = *panel.FindChild("Right");
    // Both the child and its Lamp must exist, since the result of FindChild is dereferenced
    // unchecked.
    const auto lampOf = [](SceneObject& object, const char* child)
    { return object.FindChild(child)->GetComponent<Lamp>(); };

    const Lamp& leftLamp = *left.GetComponent<Lamp>();
    // The elements are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(leftLamp.wires.size(), 2U);
    EXPECT_EQ(leftLamp.wires[0].to.Get(), lampOf(left, "A"));
    EXPECT_EQ(leftLamp.wires[0].via.Get(), left.FindChild("A")->FindChild("Plug"));
    EXPECT_EQ(leftLamp.wires[0].length, 2.0F);
    EXPECT_EQ(leftLamp.wires[1].to.Get(), lampOf(left, "B"));
    EXPECT_EQ(leftLamp.watchers.size(), 2U);
    EXPECT_EQ(leftLamp.watchers[0].Get(), left.FindChild("A"));
    // The path "#" means the root of the board, which is Left under its new name, and not the
    // panel around it.
    EXPECT_EQ(leftLamp.watchers[1].Get(), &left);
    // The override wrote the list anew: one wire, and none of the included ones' references.
    const Lamp& rightLamp = *right.GetComponent<Lamp>();
    ASSERT_EQ(rightLamp.wires.size(), 1U);
    EXPECT_EQ(rightLamp.wires[0].to.Get(), lampOf(right, "B"));
    // The new wire gives no via. A value here would mean that the reference of the replaced first
    // wire had still been applied by position.
    EXPECT_EQ(rightLamp.wires[0].via.Get(), nullptr);
    // The list that was not overridden keeps its included references, now leading to Right.
    EXPECT_EQ(rightLamp.watchers[1].Get(), &right);

    // The copy becomes a sibling of Left under the same panel, so a reference that was not
    // remapped would still resolve, only to the wrong object.
    SceneObject& copy = Engine::CloneObject(left, &panel, f.registry);
    const Lamp& copyLamp = *copy.GetComponent<Lamp>();
    ASSERT_EQ(copyLamp.wires.size(), 2U);
    EXPECT_EQ(copyLamp.wires[0].to.Get(), lampOf(copy, "A"));
    EXPECT_EQ(copyLamp.wires[0].via.Get(), copy.FindChild("A")->FindChild("Plug"));
    EXPECT_EQ(copyLamp.wires[1].to.Get(), lampOf(copy, "B"));
    // The watcher of the root itself follows the copy too, not just those of its children.
    EXPECT_EQ(copyLamp.watchers[1].Get(), &copy);
}
