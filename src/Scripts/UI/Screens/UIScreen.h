#pragma once
/// The base of every screen: a component on the root object of one widget
/// hierarchy, beside the screen's own panel and its model context.
///
/// The screen stack drives a screen's life through the hooks below, in this
/// order: OnPush (stacked and set up, panels still off), SetPushed two frames
/// later (shown on top), OnLeave and OnReturn while others cover it, OnPop. The
/// flags decide how the stack and the title bar treat it. Subclasses override
/// the hooks and fill the model context from their own setup records.
///
/// A screen's template need not name its panel, its model context or its panel
/// list: the screen manager fills what is left unset when it makes the
/// instance. It never fills the title id, since OnPush would then write it over
/// a title that the setup wrote (the alert's).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Widgets/UIPanel.h"
#include "EngineLib/Model/ModelContext.h"
#include "Scripts/UI/Screens/IScreenTransitioner.h"

namespace Scripts
{

/// Marks the setup records that screens take.
class IScreenSetupParameters
{
public:
    virtual ~IScreenSetupParameters() = default;
};

/// A set-up record that a screen offers for trying it out, under its id.
struct ScreenDebugParameters
{
    std::string id;
    std::shared_ptr<IScreenSetupParameters> parameters;
};

/// Published on the message hub when a screen is pushed and when it is popped.
struct ScreenEventMessage
{
    enum class Type : std::int32_t
    {
        Push = 1,
        Pop = 2,
    };

    const void* sender = nullptr;
    Type type = Type::Push;
    /// The screen's title id, not its object name.
    std::string screenName;
};

class UIScreen : public Engine::Component
{
    QUARRIN_COMPONENT(UIScreen)

public:
    enum class TitleBarDisplay : std::int32_t
    {
        On = 0,
        Off = 1,
        DoNothing = 2,
    };

    UIScreen();
    ~UIScreen() override;

    // Set on the template.
    std::vector<std::string> m_tags;
    bool m_allowMultiple = false;
    bool m_hidePreviousScreen = false;
    bool m_aboveTitleBar = true;
    TitleBarDisplay m_titleBarState = TitleBarDisplay::DoNothing;
    bool m_overrideBackButton = false;
    bool m_clearModelContextOnPop = true;
    bool m_destroyOnPop = false;
    std::string m_titleLocNameId;
    Engine::Handle<Engine::UIPanel> m_panel;
    Engine::Handle<EngineLib::ModelContext> m_modelContext;
    /// Every panel of the hierarchy in hierarchy order; the stack sets their depths.
    std::vector<Engine::Handle<Engine::UIPanel>> m_panels;

    CallbackList<> onPushEvent;
    CallbackList<> onPopEvent;
    /// With the screen that covers this one.
    CallbackList<UIScreen*> onLeaveEvent;
    /// With the screen that was popped from above this one.
    CallbackList<UIScreen*> onReturnEvent;

    /// The name of the layer that last pushed the screen.
    std::string currentLayer;

    const std::vector<std::string>& Tags() const { return m_tags; }
    bool HasTag(std::string_view tag) const;
    bool allowMultipleInstances() const { return m_allowMultiple; }
    bool hidePreviousScreen() const { return m_hidePreviousScreen; }
    bool aboveTitleBar() const { return m_aboveTitleBar; }
    TitleBarDisplay titleBarState() const { return m_titleBarState; }
    bool overrideBackButton() const { return m_overrideBackButton; }
    bool destroyOnPop() const { return m_destroyOnPop; }
    const std::string& titleLocNameId() const { return m_titleLocNameId; }
    Engine::UIPanel* panel() const { return m_panel.Get(); }
    EngineLib::ModelContext* modelContext() const { return m_modelContext.Get(); }
    std::span<const Engine::Handle<Engine::UIPanel>> panels() const { return m_panels; }
    bool isPushed() const { return m_isPushed; }
    bool isTop() const { return m_isTop; }
    /// The transitioner component of the object, else the dummy.
    IScreenTransitioner& transitioner();

    virtual void Initialize();
    /// Stacked and set up: writes the title, publishes the push message.
    virtual void OnPush();
    /// Removed from its stack: plays the pop transition, publishes the pop message.
    virtual void OnPop();
    virtual void OnReturn(UIScreen* fromScreen);
    virtual void OnLeave(UIScreen* toScreen);

    /// Shown on top: the push transition starts.
    void SetPushed();
    /// Back to the pool: the model context empties when the screen asks for it.
    void ClearCachedValues();
    /// Pops the top of the layer that pushed this screen, when this screen is pushed.
    void PopScreenWithLayer();
    /// Pops every screen of the layer that pushed this screen (the default layer when none did).
    void PopAllScreensWithLayer();

    /// The editor's work on a template that left it out: the object's own panel and model context, and every
    /// panel of the hierarchy, inactive ones included. The title id is left alone.
    void FillDefaultReferences();
    /// Panel i at depth offset + i.
    void SetPanelDepth(int offset = 0);
    /// The conventional title id (the object's name in capitals and "_TITLE_ID"), the object's own panel and
    /// model context, and every panel of the hierarchy: a new screen's references in one step.
    void QuickSetup();
    /// Takes every panel of the hierarchy again and gives them depths 0, 1, ...
    void FindPanelsInChildren();

    // For trying a screen out; nothing in a player's session calls these.
    virtual void OnDebugInitialize() {}
    /// The records the screen offers, by id, in its own order; made once, on first use.
    const std::vector<std::pair<std::string, std::shared_ptr<IScreenSetupParameters>>>& debugParametersById();
    /// The empty id first, then every offered id.
    std::vector<std::string> GetDebugParameters();
    /// The record offered under `id`, or the first one for an id not offered; nothing when none is offered.
    void SetupWithDebugParameter(std::string_view id);
    /// Hands the record to the screen's own set-up when it is of the kind that set-up takes.
    virtual void SetupWithDebugParameter(const IScreenSetupParameters& parameters);

protected:
    void OnCreate() override;
    /// The records a screen offers for trying it out; a repeated id is logged and only its first record kept.
    virtual std::vector<ScreenDebugParameters> DebugParameters() { return {}; }

private:
    void Publish(ScreenEventMessage::Type type);
    void CollectPanels();

    DummyScreenTransitioner m_dummy;
    IScreenTransitioner* m_transitioner = nullptr;
    Engine::Handle<Engine::Component> m_transitionerComponent;
    bool m_isPushed = false;
    bool m_isTop = false;
    std::optional<std::vector<std::pair<std::string, std::shared_ptr<IScreenSetupParameters>>>> m_debugParametersById;
};

} // namespace Scripts
