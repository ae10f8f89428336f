#pragma once
/// A screen's hold on the shared back-button variable while it is the top
/// screen. The variable is the one the screen's template names, or the title
/// bar's own when the template leaves it out; it is looked up the first time
/// the screen listens, since the title bar may come up after the screen.
/// Listening twice, or stopping twice, changes nothing, so a screen calls it
/// from every push, pop, return and leave without keeping count.

#include "CoreLib/Events/Delegate.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Variables/ScriptableVariable.h"

namespace Scripts
{

class BackButtonListener
{
public:
    explicit BackButtonListener(Core::Delegate<void(bool)> callback) : m_callback(std::move(callback)) {}

    /// Starts or stops calling back on every change of `variable`, filling it from the title bar first.
    void Listen(Engine::Shared<EngineLib::BoolScriptableVariable>& variable, bool listen);

private:
    Core::Delegate<void(bool)> m_callback;
    bool m_listening = false;
};

} // namespace Scripts
