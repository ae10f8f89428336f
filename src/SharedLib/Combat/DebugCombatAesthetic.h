#pragma once
/// A presentation that writes each blow of a combat as one line of text, for
/// reading a fight back while its rules are being tuned. Only "Action" events
/// between two fighters are written; the end of the combat starts the text
/// afresh. It draws nothing and never touches the combat's generator.

#include <string>

#include "SharedLib/Combat/ICombatAesthetic.h"

namespace Core
{

class DebugCombatAesthetic final : public ICombatAesthetic
{
public:
    /// On "Action" with a "Source" and a "Target" fighter, appends who did what to whom and the context's
    /// "Value"; on "CombatOver", clears the text.
    void Play(std::string_view aestheticName, std::string_view eventName, ContextContainer& context) override;
    void OnStatusAdded(StatusInstance&) override {}
    void OnStatusDestroyed(StatusInstance&) override {}
    void OnStatusChanged(StatusInstance&) override {}

    /// The lines written since the last end of a combat, each ending in a line break.
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace Core
