#pragma once
/// Pushes screens on the default layer when named shared variables change.
///
/// A simple entry pushes its screen whenever its variable reports a value
/// other than none (false and 0 count as values). A context entry looks up a
/// template reference under its key in the variable's model context and pushes
/// that screen with a copy of the context's entries. It listens from its enable,
/// once the game has loaded, until its disable.

#include <memory>
#include <string>
#include <vector>

#include "CoreLib/Fields/Record.h"
#include "Engine/Scene/Component.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Variables/ContextVariables.h"
#include "EngineLib/Variables/ScriptableVariable.h"

namespace Scripts
{

class EventsToScreen final : public Engine::Component
{
    QUARRIN_COMPONENT(EventsToScreen)

public:
    struct EventToScreen final : Core::Record
    {
        QUARRIN_RECORD(EventToScreen)

        Engine::Shared<EngineLib::ScriptableVariableBase> scriptableVariable;
        /// The screen's template; its asset name is the screen name.
        std::string screenTemplate;
    };

    /// A context entry; its name keeps the spelling the game's data gives it.
    struct EventToAestehticKey final : Core::Record
    {
        QUARRIN_RECORD(EventToAestehticKey)

        Engine::Shared<EngineLib::ModelContextVariable> scriptableVariable;
        /// Where the variable's context holds the screen's template reference.
        std::string key;
    };

    std::vector<EventToScreen> m_simpleEventToScreen;
    std::vector<EventToAestehticKey> m_eventToScreenFromAestheticKey;

    /// The screen name of a template reference: its asset name.
    static std::string ScreenName(std::string_view templatePath);

    void PushScreenFromTemplate(EngineLib::ScriptableVariableBase* variable);
    void PushScreenFromAestheticKey(EngineLib::ScriptableVariableBase* variable);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine PushWhenValued(std::shared_ptr<EngineLib::ScriptableVariableBase> variable);
    Core::ActionSet<EngineLib::ScriptableVariableBase*>::Callback Listener(std::uint64_t key);

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_listening = false;
};

} // namespace Scripts
