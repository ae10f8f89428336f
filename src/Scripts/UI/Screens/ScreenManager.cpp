/*
 * Builds the screen layers from a list of names and supplies screen instances, either idle ones
 * from a pool or new ones from templates in the asset catalog. Layers can be looked up only after
 * BehaviourConstructor has made the stacks and tied their events to the manager's own.
 * LoadScreenInstance takes an instance out of the pool or makes one, and
 * ReturnScreenInstanceToPool files it again under its object's name. Input blocking runs apart
 * from this: a counter decides whether the camera gets its remembered event mask or 0.
 */
#include "Scripts/UI/Screens/ScreenManager.h"

#include <sstream>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Content/Asset.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Widgets/UICamera.h"
#include "EngineLib/Assets/AssetAddress.h"
#include "EngineLib/Assets/AssetCatalogManager.h"
#include "EngineLib/Assets/IAssetCatalogManager.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Scheduling/BehaviourUtility.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(ScreenManager, "Scripts.ScreenManager", Engine::Component,
                         QUARRIN_FIELDS(Field<&ScreenManager::m_camera>("m_camera", 0),
                                        Field<&ScreenManager::m_screenLayerOrder>("m_screenLayerOrder", 0),
                                        Field<&ScreenManager::m_depthBetweenScreens>("m_depthBetweenScreens", 0),
                                        Field<&ScreenManager::m_depthBetweenLayers>("m_depthBetweenLayers", 0)),
                         QUARRIN_OPERATIONS())

void ScreenManager::Describe(Core::Systems::SystemDescription& description)
{
    // Optional, so the pointer may stay null; check it before any use.
    description.InjectOptional(&ScreenManager::m_behaviourUtility);
    description.Start("SystemStart", &ScreenManager::SystemStart);
    description.Stop("StopSystem", &ScreenManager::StopSystem);
}

ScreenManager::ScreenManager() = default;
ScreenManager::~ScreenManager() = default;

std::shared_ptr<ScreenManager> ScreenManager::AsShared()
{
    // The deleter does nothing because the scene object owns the component. Each call makes a
    // separate use count, so holding the pointer does not keep the manager alive.
    return std::shared_ptr<ScreenManager>(this, [](ScreenManager*) {});
}

void ScreenManager::SingletonCreated()
{
    // The first manager to get here finds no registered instance, or itself, and takes the normal
    // path. Any other one gives up its screens and never reaches the base call.
    ScreenManager* registered = Instance().Get();
    if (registered == nullptr || registered == this)
    {
        BehaviourSingleton<ScreenManager>::SingletonCreated();
        return;
    }
    // A second manager (one in a newly loaded scene): its screens join the first manager's pool, and it goes.
    registered->PoolChildScreens(*this);
    Engine::SceneObject& own = Engine::Component::Object();
    own.SetActive(false);
    if (auto* scheduler = EngineLib::BehaviourUtility::Instance().Get())
    {
        // The destruction waits two frames, and the object may be gone by then for another reason,
        // so the routine keeps a handle and resolves it again instead of holding a reference.
        Engine::Handle<Engine::SceneObject> duplicate = own.GetHandle();
        scheduler->StartRoutine(
            EngineLib::Coroutines::DelayAfterFrames(2,
                                                    [duplicate]
                                                    {
                                                        if (Engine::SceneObject* object = duplicate.Get())
                                                        {
                                                            object->GetScene().Manager().Destroy(*object);
                                                        }
                                                    }));
    }
}

void ScreenManager::BehaviourConstructor()
{
    // Passing the template's own camera through SetCamera looks redundant, but it records the
    // camera's event mask as the one to restore after a block.
    SetCamera(m_camera.Get());
    m_defaultLayerName = m_screenLayerOrder.empty() ? DEFAULT_LAYER_NAME : m_screenLayerOrder.front();
    for (size_t i = 0; i < m_screenLayerOrder.size(); ++i)
    {
        const std::string& name = m_screenLayerOrder[i];
        // A repeated name would make a second stack that GetLayer could never find, since it
        // returns the first match.
        if (GetLayer(name) != nullptr)
        {
            Core::Debug::LogError("The screen layer " + name + " is listed twice");
            continue;
        }
        // The depth comes from the position in the list, so a skipped duplicate leaves a gap. With
        // 100 between layers, "default", "default", "overlay" gives depths 0 and 200.
        auto stack = std::make_unique<ScreenStack>(name, *this, static_cast<int>(i) * m_depthBetweenLayers,
                                                   m_depthBetweenScreens);
        // These callbacks capture the manager, which owns the stacks. The manager's events are
        // declared before the layers and so are destroyed after them, which keeps them valid for a
        // stack that is still going away.
        stack->beforeScreenPushedEvent().Add([this](IScreenStack* layer) { m_beforeScreenPushedEvent.Raise(layer); });
        stack->onScreenPoppedEvent().Add(
            [this](UIScreen* from, UIScreen* to, IScreenStack* layer)
            {
                // The guard is set before listeners hear of the pop, so it already holds whatever
                // they do in response.
                GuardAgainstTapThrough();
                m_onScreenPoppedEvent.Raise(from, to, layer);
            });
        stack->onScreenPushedEvent().Add([this](UIScreen* from, UIScreen* to, IScreenStack* layer)
                                         { m_onScreenPushedEvent.Raise(from, to, layer); });
        m_screenLayers.push_back(std::move(stack));
    }
    Engine::SceneObject& own = Engine::Component::Object();
    // Only a root object is kept across scenes by itself; a manager placed under a parent shares
    // that parent's lifetime.
    if (own.Parent() == nullptr)
    {
        Manager().KeepAcrossScenes(own);
    }
    PoolChildScreens(*this);
}

void ScreenManager::PoolChildScreens(ScreenManager& owner)
{
    // The screens are gathered into a list first, so that moving them to another parent below does
    // not disturb the walk over the children. When the owner is this manager they already sit
    // beneath it and stay where they are.
    std::vector<UIScreen*> screens;
    owner.Engine::Component::Object().GetComponentsInChildren<UIScreen>(screens, true);
    for (UIScreen* screen : screens)
    {
        screen->FillDefaultReferences();
        // The object's name in the scene becomes the pool key, so it must equal the name the
        // screen is later asked for, or the placed instance is never found.
        AddToPool(*screen);
        screen->Object().SetActive(false);
        if (&owner != this)
        {
            screen->Object().SetParent(&Engine::Component::Object());
        }
    }
}

void ScreenManager::SetCamera(Engine::UICamera* camera)
{
    // A null camera clears the handle but leaves the remembered mask as it was.
    m_camera = camera != nullptr ? camera->HandleAs<Engine::UICamera>() : Engine::Handle<Engine::UICamera>();
    if (camera != nullptr)
    {
        // Must be read before ApplyInputMask, which may write 0 to the camera when a block is in
        // force.
        m_initialInputMask = camera->EventMask();
    }
    ApplyInputMask();
}

IScreenStack* ScreenManager::GetLayer(std::string_view layerName)
{
    // An empty name means the default layer. The pointer returned stays valid when the list grows,
    // because each stack is held by its own unique_ptr.
    const std::string_view wanted = layerName.empty() ? std::string_view(m_defaultLayerName) : layerName;
    for (const std::unique_ptr<ScreenStack>& layer : m_screenLayers)
    {
        if (layer->layerName() == wanted)
        {
            return layer.get();
        }
    }
    return nullptr;
}

std::vector<IScreenStack*> ScreenManager::GetLayers()
{
    std::vector<IScreenStack*> layers;
    layers.reserve(m_screenLayers.size());
    for (const std::unique_ptr<ScreenStack>& layer : m_screenLayers)
    {
        layers.push_back(layer.get());
    }
    return layers;
}

bool ScreenManager::AnyScreenTransitioning() const
{
    for (const std::unique_ptr<ScreenStack>& layer : m_screenLayers)
    {
        // A pending push counts as a transition even when the layer is empty or its top screen is
        // at rest.
        if (layer->IsPendingScreenPush())
        {
            return true;
        }
        // Only the top screen is asked, so a covered screen still playing its leave transition
        // does not count.
        if (UIScreen* top = layer->GetTop(); top != nullptr && top->transitioner().isTransitioning())
        {
            return true;
        }
    }
    return false;
}

void ScreenManager::Unload()
{
    for (const std::unique_ptr<ScreenStack>& layer : m_screenLayers)
    {
        if (layer->layerName() != OVERLAY_LAYER_NAME)
        {
            layer->PopAllScreens();
        }
    }
}

void ScreenManager::DisableInput(std::string_view /*reason*/)
{
    // Blocks nest: two calls here need two calls to EnableInput. The counter goes 1, 2, 1, 0, and
    // the mask returns only at 0. The reason is not stored, so it cannot be used to match the
    // calls.
    ++m_disableInputRequests;
    ApplyInputMask();
}

void ScreenManager::EnableInput(std::string_view /*reason*/)
{
    --m_disableInputRequests;
    ApplyInputMask();
}

void ScreenManager::GuardAgainstTapThrough()
{
    // Only a pop made by a tap: a screen closed by a reply or a timer leaves the next tap alone.
    const Engine::UIEventData* tap = Engine::UICamera::Current();
    Engine::UICamera* camera = tap != nullptr ? tap->camera : nullptr;
    if (camera == nullptr)
    {
        return;
    }
    // The hold goes on the camera that received the tap. A tap that closes a screen at real time
    // 10.0 holds back presses within a radius of 48 until 10.3.
    camera->HoldBackPressesNear(tap->position, TAP_THROUGH_GUARD_RADIUS,
                                Manager().Clock().realTime + TAP_THROUGH_GUARD_SECONDS);
}

bool ScreenManager::HoldsTapThroughGuard() const
{
    const Engine::UICamera* camera = m_camera.Get();
    return camera != nullptr && camera->HoldsBackPresses();
}

void ScreenManager::ApplyInputMask()
{
    // Not clamped: an unmatched release takes the counter below 0, and the next block then leaves input on.
    if (Engine::UICamera* camera = m_camera.Get())
    {
        camera->SetEventMask(m_disableInputRequests > 0 ? 0U : m_initialInputMask);
    }
}

std::string ScreenManager::TemplateAddress(std::string_view screenName)
{
    return EngineLib::AssetAddress::GetValidatedAddress("Screens/" + std::string(screenName));
}

bool ScreenManager::HasScreen(std::string_view screenName)
{
    std::shared_ptr<EngineLib::IAssetCatalogManager> catalog;
    // TryGet lets a caller ask before any catalog is registered; the answer is then false.
    if (!Core::Systems::GameSystems::TryGet(catalog) || catalog == nullptr)
    {
        return false;
    }
    // The content list belongs to the concrete catalog class, so another implementation of the
    // interface also gives false. The address is built as in LoadRoutine, so both look for the
    // same template.
    auto* content = dynamic_cast<EngineLib::AssetCatalogManager*>(catalog.get());
    return content != nullptr && content->Content().Find(TemplateAddress(screenName)) != nullptr;
}

std::string ScreenManager::CachedTemplateAddress(std::string_view screenName)
{
    // Blanks survive here: "Main Menu" becomes "screens/main menu", while TemplateAddress gives
    // "screens/main_menu".
    return EngineLib::AssetAddress::ToLower("Screens/" + std::string(screenName));
}

void ScreenManager::LoadTemplate(const std::string& name,
                                 std::function<void(std::shared_ptr<Engine::TemplateAsset>)> callback)
{
    // On a hit the callback runs before this method returns, otherwise later from a routine. The
    // cache is filled only when a load ends, so two early requests for one name both load.
    if (auto cached = m_cachedScreenTemplates.find(name); cached != m_cachedScreenTemplates.end())
    {
        callback(cached->second);
        return;
    }
    // Here the callback is dropped, unlike in LoadScreenInstance, which answers with null.
    if (!Object().ActiveInHierarchy())
    {
        Core::Debug::LogError("ScreenName: " + name + " cannot load its template while the screen manager is inactive");
        return;
    }
    // The load may outlive the manager, so the routine holds a handle. If the manager has gone,
    // the cache is skipped but the caller still gets the asset.
    Engine::Handle<ScreenManager> self = HandleAs<ScreenManager>();
    StartRoutine(EngineLib::Coroutines::WaitForAssetCatalogLoad<Engine::TemplateAsset>(
        CachedTemplateAddress(name),
        [self, name, callback = std::move(callback)](std::shared_ptr<Engine::TemplateAsset> asset)
        {
            if (ScreenManager* manager = self.Get())
            {
                manager->m_cachedScreenTemplates[name] = asset;
            }
            callback(std::move(asset));
        }));
}

std::vector<const Engine::Component*> ScreenManager::TemplateRootComponents(const Engine::TemplateAsset* asset)
{
    std::vector<const Engine::Component*> components;
    if (asset == nullptr || asset->source.definition == nullptr)
    {
        return components;
    }
    for (const auto& component : asset->source.definition->Root().components)
    {
        // These pointers are borrowed from the asset's definition, so the asset must be kept alive
        // while they are used.
        components.push_back(component.prototype.get());
    }
    return components;
}

UIScreen* ScreenManager::TakeFromPool(const std::string& name, UIScreen* (*find)(Engine::SceneObject&))
{
    auto queue = m_screenInstancePoolByName.find(name);
    if (queue == m_screenInstancePoolByName.end())
    {
        m_screenInstancePoolByName[name];
        return nullptr;
    }
    // Every entry looked at leaves the queue, whether or not it is usable. With a dead handle,
    // then A, then B, the dead one is dropped, A is returned and B stays for the next call.
    while (!queue->second.empty())
    {
        UIScreen* pooled = queue->second.front().Get();
        queue->second.pop_front();
        // A handle may still resolve while its object is on its way out, so a non-null result
        // alone is not enough.
        if (pooled != nullptr && !pooled->IsDestroying())
        {
            if (UIScreen* screen = find(pooled->Object()))
            {
                screen->Object().SetParent(&Engine::Component::Object());
                return screen;
            }
        }
    }
    return nullptr;
}

void ScreenManager::LoadScreenInstance(const std::string& name, UIScreen* (*find)(Engine::SceneObject&),
                                       InstanceCallback callback)
{
    // The pool is tried before the active check, so an idle instance can be handed out even while
    // the manager is inactive. The callback then runs inside this call, and the caller must be
    // ready for it.
    if (UIScreen* pooled = TakeFromPool(name, find))
    {
        callback(pooled);
        return;
    }
    if (!Engine::Component::Object().ActiveInHierarchy())
    {
        Core::Debug::LogError("ScreenName: " + name + " cannot load while the screen manager is inactive");
        callback(nullptr);
        return;
    }
    StartRoutine(LoadRoutine(name, find, std::move(callback)));
}

// The name and the callback are taken by value because the coroutine uses them after it has
// waited, when the caller's own variables may be gone.
Engine::Routine ScreenManager::LoadRoutine(std::string name, UIScreen* (*find)(Engine::SceneObject&),
                                           InstanceCallback callback)
{
    // Looks in the pool once more, since an instance may have been returned between the request
    // and this step; that saves a load.
    if (UIScreen* pooled = TakeFromPool(name, find))
    {
        callback(pooled);
        co_return;
    }
    const std::string address = TemplateAddress(name);
    std::shared_ptr<EngineLib::IAssetCatalogManager> catalog =
        Core::Systems::GameSystems::Get<EngineLib::IAssetCatalogManager>();
    if (catalog == nullptr)
    {
        Core::Debug::LogError("ScreenName: " + name + " ScreenAddress: " + address + " -- no asset catalog",
                              Core::Value("[ASSETCATALOG]"));
        callback(nullptr);
        co_return;
    }
    Core::Task<std::shared_ptr<Engine::TemplateAsset>> load = catalog->LoadAssetAsync<Engine::TemplateAsset>(address);
    co_yield EngineLib::Coroutines::Await(load);

    if (load.IsCanceled())
    {
        // A soft restart ends every wait: the push ends with no screen, which is no fault of the template.
        callback(nullptr);
        co_return;
    }
    // A failed load and a load that yields nothing both become null here, and Get is called only
    // on a task that completed.
    std::shared_ptr<Engine::TemplateAsset> asset = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
    if (asset == nullptr)
    {
        // The catalog has logged why the template did not load.
        callback(nullptr);
        co_return;
    }
    Engine::SceneObject& made = asset->source.Instantiate(Engine::Component::Object());
    UIScreen* screen = find(made);
    if (screen == nullptr)
    {
        Core::Debug::LogError("ScreenName: " + name + " ScreenAddress: " + address + " -- ScreenInstance is NULL",
                              Core::Value("[ASSETCATALOG]"));
        // Without this the unusable object would stay under the manager, in no pool and on no
        // layer.
        Manager().Destroy(made);
        callback(nullptr);
        co_return;
    }
    // AddToPool files a screen under its object's name, so this is what brings the instance back
    // to the queue it will be looked for in. Renaming a live screen object would break that.
    made.SetName(name);
    made.GetTransform().SetLocalPosition(glm::vec3(0.0F));
    made.GetTransform().SetLocalScale(glm::vec3(1.0F));
    screen->FillDefaultReferences();
    callback(screen);
}

void ScreenManager::AddToPool(UIScreen& screen)
{
    // The queue is not searched for the screen, so each instance must be returned once per use; a
    // second entry would hand the same screen to two requests.
    std::deque<Engine::Handle<UIScreen>>& queue = m_screenInstancePoolByName[screen.Object().Name()];
    queue.push_back(screen.HandleAs<UIScreen>());
}

void ScreenManager::ReturnScreenInstanceToPool(UIScreen& screen)
{
    AddToPool(screen);
    screen.Object().SetSiblingIndex(1000);
}

void ScreenManager::UnloadScreenInstance(const std::string& name)
{
    auto queue = m_screenInstancePoolByName.find(name);
    if (queue == m_screenInstancePoolByName.end())
    {
        return;
    }
    // Only idle instances are reached, because TakeFromPool removes a screen from its queue when
    // handing it out. Screens in use are untouched and can still be returned later.
    for (const Engine::Handle<UIScreen>& pooled : queue->second)
    {
        if (UIScreen* screen = pooled.Get())
        {
            Manager().Destroy(screen->Object());
        }
    }
    queue->second.clear();
}

size_t ScreenManager::PooledCount(const std::string& name) const
{
    // Uses find because the subscript operator would add an entry, which a const method cannot do.
    auto queue = m_screenInstancePoolByName.find(name);
    if (queue == m_screenInstancePoolByName.end())
    {
        return 0;
    }
    // Handles whose screen has been destroyed stay queued until a take or an unload removes them,
    // so the queue's size can be too high: three entries with one dead count as 2.
    return static_cast<size_t>(
        std::ranges::count_if(queue->second, [](const Engine::Handle<UIScreen>& at) { return at.Get() != nullptr; }));
}

std::shared_ptr<Core::Dependency::JobExecutionState> ScreenManager::SystemStart()
{
    // Nothing has to be awaited at start; the layers are built in BehaviourConstructor instead.
    return Core::Dependency::JobExecutionState::Completed();
}

void ScreenManager::StopSystem(Core::ResetSettings /*reset*/)
{
    // A restart drops the frame scheduler's queued work, and with it the step that would show a screen on its
    // way and release its input block; the pushes end here instead.
    for (const std::unique_ptr<ScreenStack>& layer : m_screenLayers)
    {
        layer->FinishPendingPushes();
    }
    // Comes after the pushes have ended, so that a screen one of them leaves on a layer is popped
    // as well, unless that layer is the overlay.
    Unload();
}

std::string ScreenManager::DebugLogStacks() const
{
    std::ostringstream text;
    for (const std::unique_ptr<ScreenStack>& layer : m_screenLayers)
    {
        // Gives one line per layer, in layer order, also for an empty one: "default: A B", then
        // "overlay:".
        text << layer->layerName() << ":";
        for (const std::string& name : layer->GetStackedScreenNames())
        {
            text << " " << name;
        }
        text << "\n";
    }
    return text.str();
}

void ScreenManager::LogStackState() const
{
    Core::Debug::Log(DebugLogStacks());
}

} // namespace Scripts
