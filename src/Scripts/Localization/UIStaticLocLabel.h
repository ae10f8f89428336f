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

class UIStaticLocLabel final : public Engine::Component
{
    QUARRIN_COMPONENT(UIStaticLocLabel)

public:
    enum class FormatType
    {
        Default = 0,
        ToUpper = 1,
        ToLower = 2,
    };

    std::string m_locId;
    /// The object's own label when left empty.
    Engine::Handle<Engine::UILabel> m_label;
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
std::span<const Core::Fields::EnumName> QuarrinEnumNames(UIStaticLocLabel::FormatType);

class EngineUIStaticLocLabel final : public Engine::Component
{
    QUARRIN_COMPONENT(EngineUIStaticLocLabel)

public:
    enum class FormatType
    {
        Default = 0,
        ToUpper = 1,
        ToLower = 2,
    };

    std::string m_locId;
    /// The object's own text when left empty; nothing is written without one.
    Engine::Handle<Engine::TextRenderer> m_label;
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
std::span<const Core::Fields::EnumName> QuarrinEnumNames(EngineUIStaticLocLabel::FormatType);

} // namespace Scripts
