/*
 * Exercises components as templates reach them: by type name, field name and operation name
 * instead of by C++ member. Blinker declares its fields and operations in a table, a
 * ComponentRegistry makes that table searchable, and the operations found there are invoked
 * directly or bound into a CallList. Blink fires such a list with the current period as the event
 * value, which ties the pieces together. Operations take loosely typed values, so the tests also
 * pin down which ones convert and what happens to those that do not.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/ComponentType.h"
#include "Engine/Templates/FieldKinds.h"
#include "Support/LogExpectations.h"

namespace
{

enum class Mood : std::uint8_t
{
    Calm,
    Angry,
};

// The argument serves only to select this overload by its type; its value is not used.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(Mood)
{
    // The returned span points into this array, so the array must be static; an ordinary local
    // would be gone when the caller reads it.
    static constexpr Core::Fields::EnumName NAMES[] = {{"Calm", 0}, {"Angry", 1}};
    return NAMES;
}

/// A component as templates see it: fields with defaults, references, a call list and operations.
class Blinker final : public Engine::Component
{
    QUARRIN_COMPONENT(Blinker)

public:
    float period = 0.5F;
    Mood mood = Mood::Calm;
    glm::vec2 offset{1.0F, 2.0F};
    Engine::Color color;
    Engine::Handle<Blinker> partner;
    Engine::Handle<Engine::SceneObject> lamp;
    Engine::CallList onBlink;

    std::vector<std::string> heard;

    void SetPeriod(float seconds) { period = seconds; }
    void SetMood(Mood value) { mood = value; }
    void SetOffset(glm::vec2 value) { offset = value; }
    // Taking a component by reference makes this an operation for calls that carry a component
    // reference. Light below is the counterpart for objects.
    void Follow(Blinker& other) { heard.push_back("follow " + other.Object().Name()); }
    void Light(Engine::SceneObject* object) { heard.push_back("light " + object->Name()); }
    void Blink()
    {
        // The entry is made before the list is fired, so a blink is on record whatever the calls
        // do.
        heard.push_back("blink");
        onBlink.Invoke(Core::Value(period));
    }
};

// The strings here are the names that look-ups use, so renaming a member leaves them valid, while
// changing a string breaks whatever refers to it.
QUARRIN_DEFINE_COMPONENT(Blinker, "Tests.Blinker", Engine::Component,
                         QUARRIN_FIELDS(Field<&Blinker::period>("period", 0), Field<&Blinker::mood>("mood", 0),
                                        Field<&Blinker::offset>("offset", 0), Field<&Blinker::color>("color", 0),
                                        Field<&Blinker::partner>("partner", 0), Field<&Blinker::lamp>("lamp", 0),
                                        Field<&Blinker::onBlink>("onBlink", 0)),
                         QUARRIN_OPERATIONS(Operation<&Blinker::SetPeriod>("SetPeriod"),
                                            Operation<&Blinker::SetMood>("SetMood"),
                                            Operation<&Blinker::SetOffset>("SetOffset"),
                                            Operation<&Blinker::Follow>("Follow"), Operation<&Blinker::Light>("Light"),
                                            Operation<&Blinker::Blink>("Blink")))

constexpr Engine::ComponentTypeGetter TYPES[] = {&Blinker::StaticComponentType};

} // namespace

TEST(ComponentTypeTest, RegistryFindsTypesFieldsAndInheritedOperations)
{
    Engine::ComponentRegistry registry;
    registry.Add(TYPES);
    const Engine::ComponentType* type = registry.Find("Blinker");
    ASSERT_NE(type, nullptr);
    // The short name and the qualified name lead to the same entry.
    EXPECT_EQ(type, registry.Find("Tests.Blinker"));
    EXPECT_EQ(type->Name(), "Blinker");
    // Only Blinker was added, yet its base can be found too: adding a type brings in the
    // registered class it derives from.
    EXPECT_EQ(registry.Find("Component"), registry.ForTable(Engine::Component::StaticType()));
    EXPECT_EQ(registry.Find("Missing"), nullptr);

    // Fields of the class and of its registered base.
    const auto& table = type->table();
    ASSERT_NE(table.FindField("period"), nullptr);
    // Blinker declares no such field; it comes from the table of Component.
    ASSERT_NE(table.FindField("enabled"), nullptr);

    // The type can build a component without a scene or an owning object, with the defaults of its
    // constructor in place.
    const std::unique_ptr<Engine::Component> created = type->create();
    EXPECT_EQ(&created->Type(), &table);
    EXPECT_EQ(static_cast<Blinker&>(*created).period, 0.5F);

    EXPECT_NE(registry.FindOperation(*created, "Blink"), nullptr);
    EXPECT_NE(registry.FindOperation(*created, "SetEnabled"), nullptr);
    // SetActive belongs to objects, not components, so the search on a component must miss it and
    // the separate object look-up must find it.
    EXPECT_EQ(registry.FindOperation(*created, "SetActive"), nullptr);
    EXPECT_NE(Engine::ComponentRegistry::FindObjectOperation("SetActive"), nullptr);
}

TEST(ComponentTypeTest, OperationsConvertTheirArgumentOrRefuseIt)
{
    Engine::SceneManager manager;
    Engine::SceneObject& object = manager.ActiveScene().CreateObject("A");
    auto& blinker = object.AddComponent<Blinker>();
    Engine::ComponentRegistry registry;
    registry.Add(TYPES);

    struct Case
    {
        const char* operation;
        Core::Value value;
        bool accepted;
    };
    // The cases run in order on one blinker, so later ones build on earlier ones. The period
    // becomes 2, then 0.25 from text, and the refused "soon" leaves it at 0.25. A vector can be
    // read from "3, 4" but not from the single number 3.
    const Case cases[] = {
        {"SetPeriod", Core::Value(2), true},       {"SetPeriod", Core::Value("0.25"), true},
        {"SetPeriod", Core::Value("soon"), false}, {"SetMood", Core::Value("Angry"), true},
        {"SetMood", Core::Value("Sulky"), false},  {"SetOffset", Core::Value("3, 4"), true},
        {"SetOffset", Core::Value(3), false},      {"SetEnabled", Core::Value("false"), true},
    };
    for (const Case& c : cases)
    {
        const Engine::OperationInfo* operation = registry.FindOperation(blinker, c.operation);
        ASSERT_NE(operation, nullptr) << c.operation;
        EXPECT_EQ(operation->acceptsValue(c.value), c.accepted) << c.operation << " " << c.value.TypeName();
        // Invoking reports the same answer as the check before it, so a caller may rely on either
        // to learn that a value was refused.
        EXPECT_EQ(operation->invoke(&blinker, Engine::CallArgument{.value = &c.value}), c.accepted) << c.operation;
    }
    EXPECT_EQ(blinker.period, 0.25F);
    EXPECT_EQ(blinker.mood, Mood::Angry);
    EXPECT_EQ(blinker.offset, glm::vec2(3.0F, 4.0F));
    // SetEnabled is inherited from Component, and it took the text "false" as a boolean.
    EXPECT_FALSE(blinker.Enabled());
}

TEST(ComponentTypeTest, CallListPassesConstantsEventValuesAndReferencesAndSkipsTheDestroyed)
{
    Engine::SceneManager manager;
    Engine::Scene& scene = manager.ActiveScene();
    Engine::SceneObject& source = scene.CreateObject("Source");
    Engine::SceneObject& sink = scene.CreateObject("Sink");
    Engine::SceneObject& gone = scene.CreateObject("Gone");
    auto& blinker = source.AddComponent<Blinker>();
    auto& listener = sink.AddComponent<Blinker>();
    auto& doomed = gone.AddComponent<Blinker>();
    Engine::ComponentRegistry registry;
    registry.Add(TYPES);

    using Source = Engine::BoundCall::Source;
    // Builds the part that the calls to components share. The reference or constant that a source
    // calls for is left for the caller to fill in.
    auto call = [&](Engine::Component& target, const char* name, Source from)
    {
        Engine::BoundCall bound;
        bound.target = target.GetHandle();
        bound.operation = registry.FindOperation(target, name);
        bound.source = from;
        return bound;
    };
    Engine::BoundCall follow = call(listener, "Follow", Source::Reference);
    // A call whose source is a reference carries it in one of two handles: componentArgument here,
    // objectArgument for Light below.
    follow.componentArgument = blinker.GetHandle();
    Engine::BoundCall light = call(listener, "Light", Source::Reference);
    light.objectArgument = sink.GetHandle();
    Engine::BoundCall hide;
    // The target is an object, so it goes into targetObject while the component target stays
    // empty, and the operation comes from the object look-up.
    hide.targetObject = gone.GetHandle();
    hide.operation = Engine::ComponentRegistry::FindObjectOperation("SetActive");
    hide.source = Source::Constant;
    hide.constant = Core::Value(false);

    blinker.onBlink.Add(call(listener, "SetPeriod", Source::EventValue));
    blinker.onBlink.Add(follow);
    blinker.onBlink.Add(light);
    // This call blinks a second Blinker from within the first one's list. Its own list is empty,
    // so the chain ends there.
    blinker.onBlink.Add(call(doomed, "Blink", Source::None));
    blinker.onBlink.Add(hide);
    std::vector<float> seen;
    // The id is kept because it is what RemoveListener takes later.
    const std::uint32_t id = blinker.onBlink.AddListener([&](const Core::Value& value)
                                                         { seen.push_back(Core::ConvertValue<float>(value).value); });

    blinker.period = 3.0F;
    blinker.Blink();
    // The event value is the source's period of 3.0, which reached the listener through SetPeriod
    // in place of its default 0.5.
    EXPECT_EQ(listener.period, 3.0F);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"follow Source", "light Sink"}));
    EXPECT_EQ(doomed.heard, (std::vector<std::string>{"blink"}));
    EXPECT_FALSE(gone.ActiveSelf());
    EXPECT_EQ(seen, (std::vector<float>{3.0F}));

    // Once its target is gone the call has nothing to do; a removed listener hears nothing more.
    gone.SetActive(true);
    manager.Destroy(gone);
    // No frame is driven in this test, so the end of the frame is run by hand to carry out the
    // destruction. From here on the references gone and doomed must not be used.
    manager.RunEndOfFrame();
    blinker.onBlink.RemoveListener(id);
    // The list still holds two calls whose target is gone; firing it must pass over them.
    blinker.Blink();
    EXPECT_EQ(seen.size(), 1U);

    // An argument that does not convert is logged and the call skipped.
    blinker.onBlink.Clear();
    Engine::BoundCall wrong = call(listener, "SetMood", Source::Constant);
    // Sulky is not among the names of Mood, so the conversion fails when the call is made, not
    // when it is added.
    wrong.constant = Core::Value("Sulky");
    blinker.onBlink.Add(wrong);
    // The expectation has to exist before the blink that logs the message.
    const Testing::ExpectLog expected("SetMood");
    blinker.Blink();
    // Calm is the default, so the refused call has left the mood as it was.
    EXPECT_EQ(listener.mood, Mood::Calm);
}
