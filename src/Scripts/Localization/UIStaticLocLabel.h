#pragma once
/// Labels that show one text id in the current language and follow every
/// language switch while they are enabled: one for the widget toolkit's labels,
/// one for the engine's own text drawing. A disabled label misses switches and
/// catches up when it is enabled again.
///
/// The text is looked up on a worker and written on the main thread, in a later
/// pass of it; a label destroyed in between is left alone, and of several
/// lookups under way only the latest one writes.

#include <atomic>
#include <span>
#include <string>

#include "CoreLib/Fields/FieldTable.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class UILabel;
class TextRenderer;
} // namespace Engine

namespace Scripts
{

namespace Detail
{
/// The text as a label shows it: the case changed first, then put into the format's {0}.
std::string ShapeLocText(std::string text, int formatType, const std::string& stringFormat);
} // namespace Detail

/// How a label changes the case of its text before formatting it.
enum class LocFormatType
{
    Default = 0,
    ToUpper = 1,
    ToLower = 2,
};
std::span<const Core::Fields::EnumName> QuarrinEnumNames(LocFormatType);

/// What both labels share; `Target` is the component that draws the text and takes it through `SetText`.
template <typename Target>
class LocalisedLabel : public Engine::Component
{
public:
    using FormatType = LocFormatType;

    std::string m_locId;
    /// The object's own `Target` when left empty; nothing is written without one.
    Engine::Handle<Target> m_label;
    /// "{0}" receives the text; empty shows the text alone.
    std::string m_stringFormat;
    FormatType m_formatType = FormatType::Default;

    void Execute();

    /// Refreshes asked for so far; a lookup's text is written only when it is the latest.
    std::atomic<int> m_requests{0};

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

/// The widget toolkit's label.
class UIStaticLocLabel final : public LocalisedLabel<Engine::UILabel>
{
    QUARRIN_COMPONENT(UIStaticLocLabel)
};

/// The engine's own text drawing.
class EngineUIStaticLocLabel final : public LocalisedLabel<Engine::TextRenderer>
{
    QUARRIN_COMPONENT(EngineUIStaticLocLabel)
};

} // namespace Scripts
