#pragma once
/// Numbers and words that pop up over something, rise and fade: damage, heals,
/// rewards. Each entry is a label below this object; a new entry pushes the
/// live ones up, so they never overlap. Entries are kept and reused.

#include <string>
#include <vector>

#include "Engine/Render/Color.h"
#include "Engine/Scene/Component.h"

namespace Engine
{

class UILabel;

class UIFloatingText : public Component
{
    QUARRIN_COMPONENT(UIFloatingText)

public:
    int fontSize = 28;
    bool bold = true;
    /// Design units an entry rises over `riseDuration` seconds.
    float riseDistance = 60.0F;
    float riseDuration = 0.6F;
    /// Seconds an entry takes to fade once its stay is over.
    float fadeDuration = 0.4F;
    /// Starting scale of a new entry, which settles to 1.
    float popScale = 1.5F;
    float popDuration = 0.15F;

    /// Shows a text for `stayDuration` seconds (then it fades).
    void Add(const std::string& text, const Color& color, float stayDuration);
    /// How many entries are showing.
    int VisibleCount() const;

protected:
    void OnUpdate() override;

private:
    struct Entry
    {
        Handle<UILabel> label;
        float age = 0.0F;
        float stay = 0.0F;
        float lift = 0.0F;
        bool live = false;
    };

    std::vector<Entry> m_entries;
};

} // namespace Engine
