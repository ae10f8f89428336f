#pragma once
/// The one screen service, a component on the user interface's root object.
///
/// It owns the layers (one ScreenStack each, drawn in its own depth band), the
/// pool of idle screen instances per screen name, and the request counter that
/// blocks widget input: while it is above 0 the UI camera's event mask is 0.
/// Screens placed under the manager are pooled when it is created, so their
/// first push loads nothing; any other instance is made from the template at
/// "Screens/" + name in the asset catalog, and the manager then does the
/// editor's work on it (see UIScreen::FillDefaultReferences).
///
/// A second manager hands its screens to the first and goes away.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/MessageHub.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "Engine/Content/Asset.h"
#include "Engine/Frame/Routine.h"
#include "EngineLib/Behaviours/BehaviourSingleton.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/Screens/ScreenStack.h"

namespace Scripts
{

class ScreenManager final : public EngineLib::BehaviourSingleton<ScreenManager>,
                            public IScreenManager,
                            public Core::Systems::GameSystem
{
    QUARRIN_COMPONENT(ScreenManager)

public:
    QUARRIN_SYSTEM(ScreenManager, "Scripts.ScreenManager")
    // The scene object, not the registry's object type.
    using Engine::Component::Object;

    static inline const char* const DEFAULT_LAYER_NAME = "default";
    static inline const char* const TUTORIAL_LAYER_NAME = "tutorial";
    static inline const char* const OVERLAY_LAYER_NAME = "overlay";
    static inline const char* const SERVER_MESSAGE_LAYER_NAME = "servermessage";
    static inline const char* const MENU_SCREEN_TAG = "menu_screen";

    using InstanceCallback = std::function<void(UIScreen* screen)>;

    /// The layers every scene of the client gives its manager: the tutorial's screens sit above the game's and
    /// below the loading and connection screens. The stages and the tutorial ask for all four by name.
    static std::vector<std::string> SceneLayerOrder()
    {
        return {DEFAULT_LAYER_NAME, TUTORIAL_LAYER_NAME, OVERLAY_LAYER_NAME, SERVER_MESSAGE_LAYER_NAME};
    }

    // Set on the template.
    Engine::Handle<Engine::UICamera> m_camera;
    /// Lowest first; the first is the default layer. A manager that the scene does not configure has the three
    /// layers of the game's own screens; the scenes add the tutorial's (see `SceneLayerOrder`).
    std::vector<std::string> m_screenLayerOrder{DEFAULT_LAYER_NAME, OVERLAY_LAYER_NAME, SERVER_MESSAGE_LAYER_NAME};
    int m_depthBetweenScreens = 5;
    int m_depthBetweenLayers = 100;

    /// Where screens publish their push and pop messages; none publishes without it.
    Core::MessageHub* messageHub = nullptr;

    ScreenManager();
    ~ScreenManager() override;

    ScreenStackBeforeEvent& beforeScreenPushedEvent() override { return m_beforeScreenPushedEvent; }
    ScreenStackEvent& onScreenPushedEvent() override { return m_onScreenPushedEvent; }
    ScreenStackEvent& onScreenPoppedEvent() override { return m_onScreenPoppedEvent; }
    int depthBetweenScreens() const override { return m_depthBetweenScreens; }
    Engine::UICamera* screenCamera() const override { return m_camera.Get(); }
    IScreenStack* GetLayer(std::string_view layerName) override;
    std::vector<IScreenStack*> GetLayers() override;
    bool AnyScreenTransitioning() const override;
    void Unload() override;
    void DisableInput(std::string_view reason) override;
    void EnableInput(std::string_view reason) override;

    /// Sets the camera after creation (code-made managers), taking its mask as the one to restore.
    void SetCamera(Engine::UICamera* camera);
    int InputBlockCount() const { return m_disableInputRequests; }

    /// How long, and how near the tap that closed a screen, the screens take no new press. The second tap of a
    /// double tap, aimed at the button that closed its screen, would otherwise land on whatever that screen
    /// covered: another good's confirmation, a building, a second purchase.
    static constexpr double TAP_THROUGH_GUARD_SECONDS = 0.3;
    static constexpr float TAP_THROUGH_GUARD_RADIUS = 48.0F;
    /// Whether the screens still hold back presses near a tap that closed one.
    bool HoldsTapThroughGuard() const;

    /// Hands an instance to the callback: at once from the pool, else after its template has loaded. The callback
    /// always runs, with null when no instance can be made (the cause is logged).
    void LoadScreenInstance(const std::string& name, UIScreen* (*find)(Engine::SceneObject&),
                            InstanceCallback callback);
    /// The same for a screen of type T, under `name` (T's own name when empty).
    template <typename T>
    void LoadScreenInstance(const std::string& name, std::function<void(T* screen)> callback)
    {
        LoadScreenInstance(name.empty() ? ScreenType<T>::Name() : name, &ScreenType<T>::Find,
                           [callback = std::move(callback)](UIScreen* screen) { callback(static_cast<T*>(screen)); });
    }
    template <typename T>
    void LoadScreenInstance(std::function<void(T* screen)> callback)
    {
        LoadScreenInstance<T>(std::string(), std::move(callback));
    }
    void ReturnScreenInstanceToPool(UIScreen& screen);
    /// Destroys every pooled instance of the name.
    void UnloadScreenInstance(const std::string& name);
    template <typename T>
    void UnloadScreenInstance()
    {
        UnloadScreenInstance(ScreenType<T>::Name());
    }
    /// Idle instances of the name, for diagnostics.
    size_t PooledCount(const std::string& name) const;

    /// The address of a screen's template for its instances: lower case, "\\" to "/", blanks to "_".
    static std::string TemplateAddress(std::string_view screenName);
    /// Whether the content holds a template for the screen, so that a button may offer it.
    static bool HasScreen(std::string_view screenName);
    /// The address the template supply asks for: lower case only, with no other change.
    static std::string CachedTemplateAddress(std::string_view screenName);
    /// Hands the screen's template itself (not an instance) to the callback, loaded once and cached by name;
    /// nothing is called back when it cannot be loaded (the catalog logs why).
    void LoadTemplate(const std::string& name, std::function<void(std::shared_ptr<Engine::TemplateAsset>)> callback);
    /// The same for a screen of type T: the callback has the T of the template's root, with the values that the
    /// template gives it (a template is a recipe, so this is no instance), or null when the root has none.
    template <typename T>
    void LoadTemplate(const std::string& name, std::function<void(const T* screenTemplate)> callback)
    {
        LoadTemplate(name,
                     [callback = std::move(callback)](const std::shared_ptr<Engine::TemplateAsset>& asset)
                     {
                         const T* screen = nullptr;
                         for (const Engine::Component* component : TemplateRootComponents(asset.get()))
                         {
                             if ((screen = dynamic_cast<const T*>(component)) != nullptr)
                             {
                                 break;
                             }
                         }
                         callback(screen);
                     });
    }
    template <typename T>
    void LoadTemplate(std::function<void(const T* screenTemplate)> callback, const std::string& name = {})
    {
        LoadTemplate<T>(name.empty() ? ScreenType<T>::Name() : name, std::move(callback));
    }

    std::shared_ptr<Core::Dependency::JobExecutionState> SystemStart();
    /// Ends the pushes on their way, then empties every layer but the overlay.
    void StopSystem(Core::ResetSettings reset);
    /// Every layer with the names of its stacked screens.
    std::string DebugLogStacks() const;
    /// Writes that listing to the log, for a developer looking at a stuck screen.
    void LogStackState() const;
    /// A registry handle that does not own the component.
    std::shared_ptr<ScreenManager> AsShared();

    void BehaviourConstructor() override;

protected:
    void SingletonCreated() override;

private:
    /// The components that a template puts on its root object, as the template sets them.
    static std::vector<const Engine::Component*> TemplateRootComponents(const Engine::TemplateAsset* asset);

    Engine::Routine LoadRoutine(std::string name, UIScreen* (*find)(Engine::SceneObject&), InstanceCallback callback);
    /// The first live pooled instance with the component, dropping the others; null when none.
    UIScreen* TakeFromPool(const std::string& name, UIScreen* (*find)(Engine::SceneObject&));
    void AddToPool(UIScreen& screen);
    void PoolChildScreens(ScreenManager& owner);
    void ApplyInputMask();
    /// Holds back presses near the pointer when a pointer's handler is what popped a screen.
    void GuardAgainstTapThrough();

    ScreenStackBeforeEvent m_beforeScreenPushedEvent;
    ScreenStackEvent m_onScreenPushedEvent;
    ScreenStackEvent m_onScreenPoppedEvent;
    std::string m_defaultLayerName;
    std::vector<std::unique_ptr<ScreenStack>> m_screenLayers;
    std::map<std::string, std::deque<Engine::Handle<UIScreen>>, std::less<>> m_screenInstancePoolByName;
    std::map<std::string, std::shared_ptr<Engine::TemplateAsset>, std::less<>> m_cachedScreenTemplates;
    int m_disableInputRequests = 0;
    std::uint32_t m_initialInputMask = 0xFFFFFFFFU;
    /// The frame scheduler, injected by the registry; the manager's own work does not need it.
    Core::IBehaviourUtility* m_behaviourUtility = nullptr;
};

} // namespace Scripts
