/*
 * Re-places widgets by their anchors on request and gives each helper component a registry of
 * named functions to run against itself. OnCreate builds the registry around a raw pointer to the
 * component, and OnDestroy drops it so that the pointer is not left behind.
 */
#include "EngineLib/Behaviours/BehaviourHelper.h"

#include "CoreLib/Log/Debug.h"
#include "Engine/Widgets/UIPanel.h"
#include "Engine/Widgets/UIWidget.h"

namespace EngineLib
{

QUARRIN_DEFINE_COMPONENT(BehaviourHelper, "EngineLib.BehaviourHelper", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&BehaviourHelper::RebuildPanel>("RebuildPanel"),
                                            Operation<&BehaviourHelper::SetWidgetDirty>("SetWidgetDirty")))

BehaviourHelperFunctions::BehaviourHelperFunctions(BehaviourHelper* target) : functionTarget(target)
{
    registeredFunctions.push_back({"HelloWorld", &BehaviourHelperFunctions::HelloWorld});
}

void BehaviourHelperFunctions::RunFunction(const Function& function) const
{
    // A function without a body, or a registry made without a target, does nothing.
    if (function.call && functionTarget != nullptr)
    {
        function.call(*functionTarget);
    }
}

void BehaviourHelperFunctions::RunFunction(std::string_view functionName) const
{
    // Searching from the back lets a later registration replace an earlier one of the same name,
    // "HelloWorld" included.
    for (auto it = registeredFunctions.rbegin(); it != registeredFunctions.rend(); ++it)
    {
        if (it->name == functionName)
        {
            RunFunction(*it);
            return;
        }
    }
}

void BehaviourHelperFunctions::HelloWorld(BehaviourHelper& /*helper*/)
{
    Core::Debug::Log("Hello world");
}

void BehaviourHelper::OnCreate()
{
    if (functions == nullptr)
    {
        functions = std::make_unique<BehaviourHelperFunctions>(this);
    }
}

void BehaviourHelper::OnDestroy()
{
    functions.reset();
}

void BehaviourHelper::RebuildPanel()
{
    // The panel only serves as a condition; the work is done on the widgets found from this object
    // down.
    if (Object().GetComponent<Engine::UIPanel>() == nullptr)
    {
        return;
    }
    std::vector<Engine::UIWidget*> widgets;
    Object().GetComponentsInChildren<Engine::UIWidget>(widgets, true);
    for (Engine::UIWidget* widget : widgets)
    {
        widget->UpdateAnchors();
    }
}

void BehaviourHelper::SetWidgetDirty()
{
    if (auto* widget = Object().GetComponent<Engine::UIWidget>())
    {
        widget->UpdateAnchors();
    }
}

} // namespace EngineLib
