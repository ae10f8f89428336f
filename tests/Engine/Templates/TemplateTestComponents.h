#pragma once
/// Small component types that templates, clones and animations are tested with.

#include <string>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Templates/FieldKinds.h"

namespace Testing
{

enum class Shade : std::uint8_t
{
    Warm,
    Cold,
};

std::span<const Core::Fields::EnumName> QuarrinEnumNames(Shade);

class Lamp;

/// A record that a lamp holds in a list, with references of its own.
struct Wire final : Core::Record
{
    QUARRIN_RECORD(Wire)

    Engine::Handle<Lamp> to;
    Engine::Handle<Engine::SceneObject> via;
    float length = 1.0F;
};

/// Fields of every kind, operations, and a note of what its hooks saw.
class Lamp : public Engine::Component
{
    QUARRIN_COMPONENT(Lamp)

public:
    float brightness = 0.5F;
    int count = 3;
    Shade shade = Shade::Warm;
    Core::RecordText caption;
    Engine::Color color;
    glm::vec2 size{2.0F, 1.0F};
    std::vector<std::string> labels;
    Engine::Handle<Lamp> partner;
    Engine::Handle<Engine::SceneObject> target;
    std::shared_ptr<Engine::Sprite> sprite;
    Engine::TemplateRef spawn;
    Engine::Shared<Core::Object> watched;
    Engine::CallList onSwitch;
    std::vector<Wire> wires;
    std::vector<Engine::Handle<Engine::SceneObject>> watchers;

    /// What OnCreate found: the partner's object name, or "none".
    std::string partnerAtCreate;
    std::vector<std::string> heard;

    void SetBrightness(float value) { brightness = value; }
    void SetShade(Shade value) { shade = value; }
    void Switch()
    {
        heard.push_back("switch");
        onSwitch.Invoke(Core::Value(brightness));
    }
    void Pair(Lamp& other) { heard.push_back("pair " + other.Object().Name()); }
    void Point(Engine::SceneObject& object) { heard.push_back("point " + object.Name()); }

protected:
    void OnCreate() override;
};

/// A second type, for references that must refuse it.
class Switch final : public Engine::Component
{
    QUARRIN_COMPONENT(Switch)

public:
    bool on = false;
    void Toggle() { on = !on; }
};

/// A Lamp subclass without its own table: templates see it as a Lamp, copies leave it out.
class FancyLamp final : public Lamp
{
};

std::span<const Engine::ComponentTypeGetter> TestComponentTypes();

} // namespace Testing
