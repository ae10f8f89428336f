#pragma once
/// A small component for interface work bound by name (rebuild a panel, mark a
/// widget for redraw), with a registry of named functions run against it.
///
/// A template places it as `<BehaviourHelper/>` and binds its two operations from
/// buttons, events and animations (`<Call target="#Panel:BehaviourHelper"
/// operation="RebuildPanel"/>`). The starter game places none: the interface
/// places every widget by its anchors before each frame and draws panels afresh,
/// so none of its screens has to ask for either in between.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/ComponentType.h"
#include "EngineLib/Assets/IndirectAsset.h"

namespace EngineLib
{

class BehaviourHelper;

class BehaviourHelperFunctions
{
public:
    struct Function
    {
        std::string name;
        std::function<void(BehaviourHelper&)> call;
    };

    BehaviourHelperFunctions() : BehaviourHelperFunctions(nullptr) {}
    explicit BehaviourHelperFunctions(BehaviourHelper* target);

    BehaviourHelper* functionTarget = nullptr;
    std::vector<Function> registeredFunctions;

    void RunFunction(const Function& function) const;
    /// The last registered function of that exact name; nothing when there is none.
    void RunFunction(std::string_view functionName) const;

    static void HelloWorld(BehaviourHelper& helper);

    /// Sets the enabled flag of every T on `target` and below it, inactive objects included.
    template <typename T>
    static void EnableComponentsInChildren(bool enable, Engine::SceneObject& target)
    {
        std::vector<T*> found;
        target.GetComponentsInChildren<T>(found, true);
        for (T* component : found)
        {
            component->SetEnabled(enable);
        }
    }

    /// Calls `action` with every T on `target` and below it, inactive ones
    /// included, from the last found to the first.
    template <typename T, typename Action>
    static void RunActionOnChildren(Engine::SceneObject& target, Action action)
    {
        std::vector<T*> found;
        target.GetComponentsInChildren<T>(found, true);
        for (auto it = found.rbegin(); it != found.rend(); ++it)
        {
            action(**it);
        }
    }
};

class BehaviourHelper : public Engine::Component
{
public:
    QUARRIN_COMPONENT(BehaviourHelper)

    /// Panels draw their widgets afresh every frame, so what is left to redo at once is the layout: with a
    /// panel on this object, every widget below it is placed by its anchors now.
    void RebuildPanel();
    /// With a widget on this object, the widget is placed by its anchors now; the next frame draws it as it is.
    void SetWidgetDirty();

    /// The designers' script asset; created empty and never read by the game.
    IndirectTextAsset script;
    std::unique_ptr<BehaviourHelperFunctions> functions;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace EngineLib
