/*
 * Holds the state of one screen and carries out what its layer tells it. ScreenStack calls OnPush
 * when the screen is stacked and SetPushed when it is shown, OnLeave and OnReturn as another
 * screen covers and uncovers it, and OnPop when it is taken off. These methods keep m_isPushed and
 * m_isTop, play transitions, raise the screen's events and publish messages to the manager's hub.
 * The rest fills in component references and offers debug parameters by id.
 */
#include "Scripts/UI/Screens/UIScreen.h"

#include <algorithm>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/StringExtensions.h"
#include "Engine/Templates/FieldKinds.h"
#include "Scripts/UI/Screens/ScreenManager.h"

namespace Scripts
{

// The argument is unnamed because its type alone selects this overload.
[[maybe_unused]] static std::span<const Core::Fields::EnumName> QuarrinEnumNames(UIScreen::TitleBarDisplay)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"On", 0}, {"Off", 1}, {"DoNothing", 2}};
    return NAMES;
}

QUARRIN_DEFINE_COMPONENT(
    UIScreen, "Scripts.UIScreen", Engine::Component,
    QUARRIN_FIELDS(Field<&UIScreen::m_tags>("m_tags", 0), Field<&UIScreen::m_allowMultiple>("m_allowMultiple", 0),
                   Field<&UIScreen::m_hidePreviousScreen>("m_hidePreviousScreen", 0),
                   Field<&UIScreen::m_aboveTitleBar>("m_aboveTitleBar", 0),
                   Field<&UIScreen::m_titleBarState>("m_titleBarState", 0),
                   Field<&UIScreen::m_overrideBackButton>("m_overrideBackButton", 0),
                   Field<&UIScreen::m_clearModelContextOnPop>("m_clearModelContextOnPop", 0),
                   Field<&UIScreen::m_destroyOnPop>("m_destroyOnPop", 0),
                   Field<&UIScreen::m_titleLocNameId>("m_titleLocNameId", 0), Field<&UIScreen::m_panel>("m_panel", 0),
                   Field<&UIScreen::m_modelContext>("m_modelContext", 0), Field<&UIScreen::m_panels>("m_panels", 0)),
    QUARRIN_OPERATIONS(Operation<&UIScreen::PopScreenWithLayer>("PopScreenWithLayer"),
                       Operation<&UIScreen::PopAllScreensWithLayer>("PopAllScreensWithLayer"),
                       Operation<&UIScreen::QuickSetup>("QuickSetup"),
                       Operation<&UIScreen::FindPanelsInChildren>("FindPanelsInChildren")))

UIScreen::UIScreen() : m_transitioner(&m_dummy) {}

UIScreen::~UIScreen() = default;

bool UIScreen::HasTag(std::string_view tag) const
{
    return std::ranges::find(m_tags, tag) != m_tags.end();
}

void UIScreen::OnCreate()
{
    Initialize();
}

void UIScreen::Initialize()
{
    if (auto* own = Object().GetComponent<IScreenTransitioner>())
    {
        m_transitioner = own;
        // The interface pointer cannot show that its component was destroyed, so a handle to the
        // same component is kept beside it for transitioner() to test.
        m_transitionerComponent = dynamic_cast<Engine::Component*>(own)->GetHandle();
    }
}

// Searches again on a call that finds the dummy in use, so a transition component added after
// Initialize is still picked up. Call it anew rather than keep the reference, which the component
// may not outlive.
IScreenTransitioner& UIScreen::transitioner()
{
    if (m_transitioner != &m_dummy && !m_transitionerComponent)
    {
        // The transition component was destroyed; the screen goes on with the dummy.
        m_transitioner = &m_dummy;
    }
    if (m_transitioner == &m_dummy)
    {
        if (auto* own = Object().GetComponent<IScreenTransitioner>())
        {
            m_transitioner = own;
            m_transitionerComponent = dynamic_cast<Engine::Component*>(own)->GetHandle();
        }
    }
    return *m_transitioner;
}

// Fills in what is empty and keeps what is set, whereas QuickSetup overwrites the same references.
void UIScreen::FillDefaultReferences()
{
    if (!m_panel)
    {
        if (auto* own = Object().GetComponent<Engine::UIPanel>())
        {
            m_panel = own->HandleAs<Engine::UIPanel>();
        }
    }
    if (!m_modelContext)
    {
        if (auto* own = Object().GetComponent<EngineLib::ModelContext>())
        {
            m_modelContext = own->HandleAs<EngineLib::ModelContext>();
        }
    }
    if (m_panels.empty())
    {
        CollectPanels();
    }
}

// The order found here matters: SetPanelDepth and ScreenStack number the panels by their place in
// the list.
void UIScreen::CollectPanels()
{
    m_panels.clear();
    std::vector<Engine::UIPanel*> found;
    Object().GetComponentsInChildren<Engine::UIPanel>(found, true);
    for (Engine::UIPanel* panel : found)
    {
        m_panels.push_back(panel->HandleAs<Engine::UIPanel>());
    }
}

void UIScreen::QuickSetup()
{
    // An object named ShopScreen gets SHOPSCREEN_TITLE_ID.
    m_titleLocNameId = Core::StringExtensions::ToUpper(Object().Name()) + "_TITLE_ID";
    Engine::UIPanel* own = Object().GetComponent<Engine::UIPanel>();
    m_panel = own != nullptr ? own->HandleAs<Engine::UIPanel>() : Engine::Handle<Engine::UIPanel>();
    EngineLib::ModelContext* context = Object().GetComponent<EngineLib::ModelContext>();
    m_modelContext =
        context != nullptr ? context->HandleAs<EngineLib::ModelContext>() : Engine::Handle<EngineLib::ModelContext>();
    CollectPanels();
}

void UIScreen::FindPanelsInChildren()
{
    CollectPanels();
    SetPanelDepth(0);
}

void UIScreen::SetPanelDepth(int offset)
{
    int depth = offset;
    for (const Engine::Handle<Engine::UIPanel>& handle : m_panels)
    {
        if (Engine::UIPanel* panel = handle.Get())
        {
            panel->SetDepth(depth);
        }
        // Counts destroyed panels too: from offset 10, with the second of three gone, the others
        // get 10 and 12.
        ++depth;
    }
}

// Runs at stacking time, with the panels still disabled, so the Push message goes out before
// SetPushed raises onPushEvent.
void UIScreen::OnPush()
{
    if (!m_titleLocNameId.empty())
    {
        if (EngineLib::ModelContext* context = m_modelContext.Get())
        {
            context->SetValue("Title", Core::Value(m_titleLocNameId));
        }
    }
    Publish(ScreenEventMessage::Type::Push);
}

void UIScreen::OnPop()
{
    // A transition that ends within this call runs its finish handlers here, while m_isPushed is
    // still true and before onPopEvent.
    transitioner().PlayPopTransition();
    m_isPushed = false;
    m_isTop = false;
    onPopEvent.Raise();
    Publish(ScreenEventMessage::Type::Pop);
}

void UIScreen::OnReturn(UIScreen* fromScreen)
{
    m_isTop = true;
    onReturnEvent.Raise(fromScreen);
}

void UIScreen::OnLeave(UIScreen* toScreen)
{
    m_isTop = false;
    onLeaveEvent.Raise(toScreen);
}

void UIScreen::SetPushed()
{
    // Set before the transition, so handlers that run during it see the screen as pushed. A tween
    // transition can still be running when onPushEvent is raised.
    m_isPushed = true;
    m_isTop = true;
    transitioner().PlayPushTransition();
    onPushEvent.Raise();
}

// ScreenStack calls this for a popped screen that goes to the pool. Without the flag the values
// stay in the context.
void UIScreen::ClearCachedValues()
{
    if (m_clearModelContextOnPop)
    {
        if (EngineLib::ModelContext* context = m_modelContext.Get())
        {
            context->ClearValues(true);
        }
    }
}

void UIScreen::PopScreenWithLayer()
{
    // A repeated call, such as a second click during the pop transition, finds the flag cleared
    // and pops nothing more.
    if (!m_isPushed)
    {
        return;
    }
    if (ScreenManager* manager = ScreenManager::Instance().Get())
    {
        // currentLayer is the layer name that ScreenStack wrote when it stacked the screen.
        if (IScreenStack* layer = manager->GetLayer(currentLayer))
        {
            layer->PopScreen();
        }
    }
}

void UIScreen::PopAllScreensWithLayer()
{
    if (ScreenManager* manager = ScreenManager::Instance().Get())
    {
        if (IScreenStack* layer = manager->GetLayer(currentLayer))
        {
            layer->PopAllScreens();
        }
    }
}

// Built on the first call and then reused, even when empty. Null parameters are dropped, and of
// two entries with one id the first stays. The order offered is kept, because the first entry is
// the fallback in SetupWithDebugParameter.
const std::vector<std::pair<std::string, std::shared_ptr<IScreenSetupParameters>>>& UIScreen::debugParametersById()
{
    if (m_debugParametersById.has_value())
    {
        return *m_debugParametersById;
    }
    auto& byId = m_debugParametersById.emplace();
    for (ScreenDebugParameters& offered : DebugParameters())
    {
        if (offered.parameters == nullptr)
        {
            continue;
        }
        const bool known =
            std::ranges::any_of(byId, [&offered](const auto& entry) { return entry.first == offered.id; });
        if (known)
        {
            Core::Debug::LogError("Found multiple SetupDebugParameters with the id", Core::Value(offered.id));
            continue;
        }
        byId.emplace_back(std::move(offered.id), std::move(offered.parameters));
    }
    return byId;
}

std::vector<std::string> UIScreen::GetDebugParameters()
{
    std::vector<std::string> ids{std::string()};
    for (const auto& [id, parameters] : debugParametersById())
    {
        ids.push_back(id);
    }
    return ids;
}

void UIScreen::SetupWithDebugParameter(std::string_view id)
{
    const auto& byId = debugParametersById();
    if (byId.empty())
    {
        return;
    }
    const auto found = std::ranges::find_if(byId, [id](const auto& entry) { return entry.first == id; });
    // An unknown id falls back to the first entry: with a and b offered, asking for c sets up a.
    // The pointer can be followed because null parameters were left out.
    SetupWithDebugParameter(*(found != byId.end() ? found->second : byId.front().second));
}

void UIScreen::SetupWithDebugParameter(const IScreenSetupParameters& /*parameters*/) {}

void UIScreen::Publish(ScreenEventMessage::Type type)
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    if (manager == nullptr || manager->messageHub == nullptr)
    {
        return;
    }
    // screenName carries the title id, not the name of the object.
    manager->messageHub->Publish(ScreenEventMessage{.sender = this, .type = type, .screenName = m_titleLocNameId});
}

} // namespace Scripts
