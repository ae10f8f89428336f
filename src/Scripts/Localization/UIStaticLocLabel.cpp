/*
 * Keeps a label's text in step with the current language. Enabling a label refreshes it and
 * subscribes it to language switches, and each switch runs the same refresh again. A refresh
 * copies what it needs from the label, looks the text up on a worker, then shapes and writes it on
 * the main thread. The label's request counter ties the two halves together, and a weak handle
 * tells whether the label still exists.
 */
#include "Scripts/Localization/UIStaticLocLabel.h"

#include "CoreLib/Tasks/TaskContinuations.h"
#include "CoreLib/Tasks/ThreadPool.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Text/StringExtensions.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Text/TextRenderer.h"
#include "Engine/Widgets/UILabel.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(UIStaticLocLabel, "Scripts.UIStaticLocLabel", Engine::Component,
                         QUARRIN_FIELDS(Field<&UIStaticLocLabel::m_locId>("m_locId", 0),
                                        Field<&UIStaticLocLabel::m_label>("m_label", 0),
                                        Field<&UIStaticLocLabel::m_stringFormat>("m_stringFormat", 0),
                                        Field<&UIStaticLocLabel::m_formatType>("m_formatType", 0)),
                         QUARRIN_OPERATIONS(Operation<&UIStaticLocLabel::Execute>("Execute")))

QUARRIN_DEFINE_COMPONENT(EngineUIStaticLocLabel, "Scripts.EngineUIStaticLocLabel", Engine::Component,
                         QUARRIN_FIELDS(Field<&EngineUIStaticLocLabel::m_locId>("m_locId", 0),
                                        Field<&EngineUIStaticLocLabel::m_label>("m_label", 0),
                                        Field<&EngineUIStaticLocLabel::m_stringFormat>("m_stringFormat", 0),
                                        Field<&EngineUIStaticLocLabel::m_formatType>("m_formatType", 0)),
                         QUARRIN_OPERATIONS(Operation<&EngineUIStaticLocLabel::Execute>("Execute")))

namespace
{

// The numbers have to agree with LocFormatType and with the plain 1 and 2 that ShapeLocText
// compares against.
constexpr Core::Fields::EnumName FORMAT_TYPE_NAMES[] = {{"Default", 0}, {"ToUpper", 1}, {"ToLower", 2}};

/// Looks the id up on a worker and hands the shaped text to `write` on the main thread, while the label lives.
/// Lookups may end out of order (one started before the texts were loaded, one for a switch right after it), so
/// only the latest request of the label writes.
template <typename Label>
void RefreshLabel(Label& label, auto write)
{
    // If a second refresh starts while the first is under way, the counter goes from 1 to 2; the
    // first lookup then finds 2 where it expects 1 and drops its text, whichever ends first.
    const int request = ++label.m_requests;
    // Everything is copied before the worker starts, so that it never touches the component, which
    // the main thread may change or destroy meanwhile. The case and format used are therefore
    // those of the moment of the request.
    const std::string locId = label.m_locId;
    const int formatType = static_cast<int>(label.m_formatType);
    const std::string format = label.m_stringFormat;
    auto owner = label.template HandleAs<Label>();
    auto lookup = Core::ThreadPool::Shared().Run([locId] { return Core::Data::GameText::Get(locId, false); },
                                                 Core::WorldAccess::Free);
    Core::ContinueWithInMainThread<std::string>(
        lookup,
        [owner, request, formatType, format, write](std::string text)
        {
            // The handle is resolved only now, on the main thread; the reference passed in may be
            // dangling by this time.
            Label* alive = owner.Get();
            if (alive != nullptr && alive->m_requests == request)
            {
                write(*alive, Detail::ShapeLocText(std::move(text), formatType, format));
            }
        });
}

} // namespace

std::string Detail::ShapeLocText(std::string text, int formatType, const std::string& stringFormat)
{
    // "Play" with type 1 and the format "{0}!" becomes "PLAY" and then "PLAY!". The format's own
    // letters keep their case, because it is applied last; other type values leave the text as it
    // is.
    if (formatType == 1)
    {
        text = Core::StringExtensions::ToUpper(text);
    }
    else if (formatType == 2)
    {
        text = Core::StringExtensions::ToLower(text);
    }
    if (!stringFormat.empty())
    {
        text = Core::Format(stringFormat, text);
    }
    return text;
}

std::span<const Core::Fields::EnumName> QuarrinEnumNames(LocFormatType)
{
    return FORMAT_TYPE_NAMES;
}

template <typename Target>
void LocalisedLabel<Target>::OnCreate()
{
    // A label set in the template is kept; only an empty handle is filled from the same object.
    if (!m_label)
    {
        if (auto* own = Object().template GetComponent<Target>())
        {
            m_label = own->template HandleAs<Target>();
        }
    }
}

template <typename Target>
void LocalisedLabel<Target>::OnEnable()
{
    // The refresh on enabling picks up switches missed while disabled, as the subscription covers
    // only those to come.
    Execute();
    Core::Data::GameText::OnLanguageChanged().Add({this, &LocalisedLabel::Execute});
}

template <typename Target>
void LocalisedLabel<Target>::OnDisable()
{
    // Has to name the same object and method as the Add in OnEnable, otherwise the event would
    // keep calling a disabled or destroyed label.
    Core::Data::GameText::OnLanguageChanged().Remove({this, &LocalisedLabel::Execute});
}

template <typename Target>
void LocalisedLabel<Target>::Execute()
{
    RefreshLabel(*this,
                 [](LocalisedLabel& self, std::string text)
                 {
                     if (Target* label = self.m_label.Get())
                     {
                         label->SetText(std::move(text));
                     }
                 });
}

// The member bodies are visible in this source file only, so each target type needs its
// instantiation here; a label for a further type would otherwise fail to link.
template class LocalisedLabel<Engine::UILabel>;
template class LocalisedLabel<Engine::TextRenderer>;

} // namespace Scripts
