/*
 * Spawns groups of sprites on request, gives each its icon and palette, and walks them round a
 * loop of waypoints. After loading, `SpriteRenderingTest` pushes the control screen and subscribes
 * to its two events. A press on the screen then travels through an event to the spawner, which
 * starts a routine for each spawn request. That routine, the clear handler and the per-frame walk
 * share the list `m_spriteIntances`. The screen also fades its own controls out and brings them
 * back on input.
 */
#include "Scenes/TestScenes/SpriteRenderingTest.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include <glm/glm.hpp>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Frame/PresentationRandom.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UIPanel.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "EngineLib/Coroutines/Coroutines.h"
#include "EngineLib/Materials/SpriteRendererExtensions.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Presentation/AestheticData.h"
#include "EngineLib/Scheduling/PostLoadCallbacks.h"
#include "ModelBinding/Conversions/ToModeContextConversions.h"
#include "ModelBinding/Views/ViewLoads.h"
#include "Scripts/UI/Screens/IScreenManager.h"
#include "Scripts/UI/UITypes.h"
#include "SharedLib/Data/IGameData.h"
#include "TypeModel/Definitions/EntityDefinition.h"

namespace Scenes
{

QUARRIN_DEFINE_COMPONENT(
    SpriteRenderingTestScreen, "Scenes.SpriteRenderingTestScreen", Scripts::UIScreen,
    QUARRIN_FIELDS(Field<&SpriteRenderingTestScreen::m_spawnGroupCount>("m_spawnGroupCount", 0),
                   Field<&SpriteRenderingTestScreen::m_definitions>("m_definitions", 0)),
    QUARRIN_OPERATIONS(Operation<&SpriteRenderingTestScreen::SetSpawnGroupCount>("SetSpawnGroupCount"),
                       Operation<&SpriteRenderingTestScreen::Spawn>("Spawn"),
                       Operation<&SpriteRenderingTestScreen::Clear>("Clear")))
QUARRIN_DEFINE_COMPONENT(SpriteRenderingTest, "Scenes.SpriteRenderingTest", Engine::Component,
                         QUARRIN_FIELDS(Field<&SpriteRenderingTest::m_spriteTemplate>("m_spriteTemplate", 0),
                                        Field<&SpriteRenderingTest::m_spawnTarget>("m_spawnTarget", 0),
                                        Field<&SpriteRenderingTest::m_waypointSequence>("m_waypointSequence", 0),
                                        Field<&SpriteRenderingTest::m_spawnDelay>("m_spawnDelay", 0),
                                        Field<&SpriteRenderingTest::m_movementSpeed>("m_movementSpeed", 0),
                                        Field<&SpriteRenderingTest::m_nearing>("m_nearing", 0)),
                         QUARRIN_OPERATIONS())

namespace
{
// Gives null when the key is missing or holds another type, so callers need a single test.
template <typename T>
std::shared_ptr<T> Reference(EngineLib::AestheticData& aesthetic, std::string_view key)
{
    std::shared_ptr<T> reference;
    return aesthetic.TryGetValue<std::shared_ptr<T>>(key, reference) ? reference : nullptr;
}
} // namespace

// Builds one list item per known definition, holding the definition and its name, and then starts
// the first fade. Names without a definition are left out, and without game data the list is
// written empty.
void SpriteRenderingTestScreen::Setup()
{
    auto list = std::make_shared<Core::ValueList>();
    std::shared_ptr<Core::Data::IGameData> data;
    Core::Systems::GameSystems::TryGet(data);
    for (const std::string& name : m_definitions)
    {
        const auto definition = data != nullptr ? data->GetData<Core::Data::EntityDefinition>(name) : nullptr;
        if (definition == nullptr)
        {
            continue;
        }
        // The definition is stored as a non-const `NamedResource` pointer under `CONTEXT_KEY`, the
        // same type and key that `Spawn` searches for.
        auto item = std::make_shared<Core::ValueMap>();
        (*item)[CONTEXT_KEY] = Core::Value(std::const_pointer_cast<Core::Data::NamedResource>(ResourcePtr(definition)));
        (*item)["Name"] = Core::Value(name);
        list->push_back(Core::Value(item));
    }
    if (EngineLib::ModelContext* context = modelContext())
    {
        context->SetValue(DEFINITIONS_KEY, Core::Value(list));
    }
    StartRoutine(HideHUD(HIDE_DELAY, HIDE_DURATION));
}

void SpriteRenderingTestScreen::SetSpawnGroupCount(std::string label)
{
    std::int32_t count = 0;
    // The whole label has to be a number: "12" gives 12, while "", " 12", "+5" and "12x" throw, as
    // does a value too large for 32 bits. The old count stays in place on failure. "-3" is
    // accepted, and the spawn loop then makes no sprites.
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), count);
    if (error != std::errc() || end != label.data() + label.size())
    {
        throw std::invalid_argument("\"" + label + "\" is not a number of sprites");
    }
    m_spawnGroupCount = count;
}

void SpriteRenderingTestScreen::Spawn(EngineLib::ModelContext* context)
{
    // With no subscriber the context search is skipped.
    if (spawnRequestedEvent.InvocationCount() == 0)
    {
        return;
    }
    // Stays null without a context; the request is sent all the same, with the count last set.
    std::shared_ptr<Core::Data::NamedResource> resource;
    if (context != nullptr)
    {
        context->SearchWithKey(CONTEXT_KEY, resource, false);
    }
    spawnRequestedEvent.Invoke(SpawnRequest{m_spawnGroupCount, resource});
}

void SpriteRenderingTestScreen::Clear()
{
    clearRequestedEvent.Invoke();
}

void SpriteRenderingTestScreen::SetControlsAlpha(float alpha)
{
    if (Engine::UIPanel* root = panel())
    {
        root->alpha = alpha;
    }
}

float SpriteRenderingTestScreen::ControlsAlpha() const
{
    const Engine::UIPanel* root = panel();
    // No panel counts as fully faded, which ends the loop in `HideHUD` at once instead of letting
    // it run forever.
    return root != nullptr ? root->alpha : 0.0F;
}

// Waits, then fades the controls from opaque to clear. With a duration of 2 seconds and frames of
// 0.5, alpha goes 1, 0.75, 0.5, 0.25, 0, and the loop ends on the next frame. The exact comparison
// with 0 works because the clamp brings progress to exactly 1. A duration of zero or less hides
// the controls in one step.
Engine::Routine SpriteRenderingTestScreen::HideHUD(float delay, float duration)
{
    co_yield Engine::Waits::Seconds{delay};
    float timer = 0.0F;
    while (ControlsAlpha() != 0.0F)
    {
        const float progress = duration > 0.0F ? std::clamp(timer / duration, 0.0F, 1.0F) : 1.0F;
        SetControlsAlpha(1.0F - progress);
        timer += Manager().Clock().deltaTime;
        co_yield Engine::Waits::EndOfFrame{};
    }
}

void SpriteRenderingTestScreen::OnUpdate()
{
    const Engine::Input* input = Manager().Services().Find<Engine::Input>();
    if (input == nullptr)
    {
        return;
    }
    // This tests `down`, so a pointer held down restarts the fade on each frame and the delay
    // counts from its release.
    const bool touched = std::any_of(input->Pointers().begin(), input->Pointers().end(),
                                     [](const Engine::Pointer& pointer) { return pointer.id > 0 && pointer.down; });
    if (input->Primary().pressed || touched)
    {
        SetControlsAlpha(1.0F);
        // The earlier fade has to stop first, or it would go on lowering alpha alongside the new
        // one.
        StopAllRoutines();
        StartRoutine(HideHUD(HIDE_DELAY, HIDE_DURATION));
    }
}

void SpriteRenderingTest::OnStart()
{
    // Both callbacks capture a handle, since this component may be gone by the time loading ends
    // or the screen is set up. Each checks it again before use.
    const Engine::Handle<SpriteRenderingTest> self = HandleAs<SpriteRenderingTest>();
    EngineLib::PostLoad::RegisterPostLoadCallback(
        [self]
        {
            std::shared_ptr<Scripts::IScreenManager> screens;
            if (self.Get() == nullptr || !Core::Systems::GameSystems::TryGet(screens) || screens == nullptr)
            {
                return;
            }
            Scripts::ScreenRequest request = Scripts::ScreenRequest::Named(SpriteRenderingTestScreen::SCREEN_NAME);
            request.find = &Scripts::ScreenType<SpriteRenderingTestScreen>::Find;
            request.setup = [self](Scripts::UIScreen& pushed)
            {
                // The cast relies on the pushed screen being a `SpriteRenderingTestScreen`, the
                // type that `request.find` is set for.
                auto& screen = static_cast<SpriteRenderingTestScreen&>(pushed);
                SpriteRenderingTest* spawner = self.Get();
                if (spawner == nullptr)
                {
                    return;
                }
                screen.Setup();
                screen.clearRequestedEvent.Add({spawner, &SpriteRenderingTest::HandleClearRequest});
                screen.spawnRequestedEvent.Add({spawner, &SpriteRenderingTest::HandleSpawnRequest});
            };
            static_cast<void>(screens->GetLayer({})->PushScreen(std::move(request)));
        });
}

void SpriteRenderingTest::HandleSpawnRequest(SpawnRequest request)
{
    // Each request gets a routine of its own, so a second press during a spawn runs beside the
    // first with its own count and resource.
    StartRoutine(SpawnRoutine(request.spawnCount, std::move(request.resource)));
}

Engine::Routine SpriteRenderingTest::SpawnRoutine(std::int32_t spawnCount, ResourcePtr resource)
{
    for (std::int32_t i = 0; i < spawnCount; ++i)
    {
        // Resolved anew for each sprite, because the template can vanish during the waits below;
        // the rest of the group is then dropped.
        Engine::SceneObject* prototype = m_spriteTemplate.Get();
        if (prototype == nullptr)
        {
            co_return;
        }
        Engine::SceneObject& sprite = Engine::CloneObject(*prototype, &Object(), Scripts::GameComponentRegistry());
        // Listed before its looks are loaded, so that a clear request can already find the sprite
        // and `Walk` can already move it.
        m_spriteIntances.push_back({sprite.GetHandle(), 0});
        sprite.SetActive(true);
        if (Engine::SceneObject* target = m_spawnTarget.Get())
        {
            sprite.GetTransform().SetWorldPosition(target->GetTransform().WorldPosition());
        }
        co_yield DressRoutine(sprite.GetHandle(), resource);
        // The random pause, up to `m_spawnDelay` seconds, comes on top of the loading time and
        // spreads the group out along its path.
        co_yield Engine::Waits::Seconds{Engine::PresentationRandom::Range(0.0F, m_spawnDelay)};
    }
}

// Loads the aesthetic data, then the palette and the icon, and applies both only at the end. A
// part that is missing or fails to load is skipped, and the sprite keeps what its template gave
// it.
Engine::Routine SpriteRenderingTest::DressRoutine(Engine::Handle<Engine::SceneObject> sprite, ResourcePtr resource)
{
    // A sprite cleared while its looks load is passed over; the clear button may be pressed at any time.
    const auto cleared = [this, &sprite]
    {
        // An object being destroyed can still be reached through its handle, so both conditions
        // are tested. `m_toldCleared` holds the warning to one per component, however many sprites
        // are cleared.
        if (sprite.Get() != nullptr && !sprite.Get()->IsDestroying())
        {
            return false;
        }
        if (!m_toldCleared)
        {
            m_toldCleared = true;
            Core::Debug::LogWarning("A sprite was cleared while its looks loaded; the spawn goes on without it");
        }
        return true;
    };
    Core::Task<std::shared_ptr<EngineLib::AestheticData>> looks =
        ModelBinding::ToModeContextConversions::GetAestheticData(resource);
    co_yield EngineLib::Coroutines::Await(looks);
    const std::shared_ptr<EngineLib::AestheticData> aesthetic = looks.IsCompletedSuccessfully() ? looks.Get() : nullptr;
    // `cleared` is called first, so its warning is given even when the looks failed to load as
    // well.
    if (cleared() || aesthetic == nullptr)
    {
        co_return;
    }
    std::shared_ptr<Engine::Texture> palette;
    if (const auto reference = Reference<EngineLib::IndirectTexture>(*aesthetic, "colorPalette"))
    {
        Core::Task<std::shared_ptr<Engine::Texture>> load = ModelBinding::ViewLoads::TextureOf(reference->LoadAsync());
        co_yield EngineLib::Coroutines::Await(load);
        palette = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
    }
    std::shared_ptr<Engine::Sprite> icon;
    if (const auto reference = Reference<EngineLib::IndirectSprite>(*aesthetic, "icon"))
    {
        Core::Task<std::shared_ptr<Engine::Sprite>> load = ModelBinding::ViewLoads::SpriteOf(reference->LoadAsync());
        co_yield EngineLib::Coroutines::Await(load);
        icon = load.IsCompletedSuccessfully() ? load.Get() : nullptr;
    }
    // Checked again because the sprite may have been cleared during the two loads above. No wait
    // follows, so the handle can be used directly from here on.
    if (cleared())
    {
        co_return;
    }
    auto* renderer = sprite.Get()->GetComponent<Engine::SpriteRenderer>();
    if (renderer == nullptr)
    {
        co_return;
    }
    // The palette is baked for the sprite's own texture, so it follows the icon.
    if (icon != nullptr)
    {
        renderer->sprite = std::move(icon);
    }
    if (palette != nullptr)
    {
        EngineLib::SpriteRendererExtensions::SetColorPalette(*renderer, palette);
    }
}

// Handles of sprites that are already gone give null and are passed over. Running spawn routines
// are not stopped, so they go on adding sprites to the emptied list.
void SpriteRenderingTest::HandleClearRequest()
{
    for (const SpriteInstance& instance : m_spriteIntances)
    {
        if (Engine::SceneObject* sprite = instance.sceneObject.Get())
        {
            Manager().Destroy(*sprite);
        }
    }
    m_spriteIntances.clear();
}

void SpriteRenderingTest::OnUpdate()
{
    Walk(Manager().Clock().deltaTime);
}

void SpriteRenderingTest::Walk(float seconds)
{
    if (m_spriteIntances.empty())
    {
        return;
    }
    // Returning here also protects the remainder by the sequence's size below, which is undefined
    // for zero. The flag keeps the warning from repeating on each frame.
    if (m_waypointSequence.empty())
    {
        if (!m_toldNoWaypoints)
        {
            m_toldNoWaypoints = true;
            Core::Debug::LogWarning("The sprite test has no waypoints; its sprites stay where they appear");
        }
        return;
    }
    for (SpriteInstance& instance : m_spriteIntances)
    {
        Engine::SceneObject* sprite = instance.sceneObject.Get();
        Engine::SceneObject* waypoint = m_waypointSequence[instance.waypointIndex % m_waypointSequence.size()].Get();
        // A sprite whose waypoint no longer exists stays where it is.
        if (sprite == nullptr || waypoint == nullptr)
        {
            continue;
        }
        const glm::vec3 from = sprite->GetTransform().WorldPosition();
        const glm::vec3 toward = waypoint->GetTransform().WorldPosition() - from;
        const float distance = glm::length(toward);
        // Within `m_nearing` of the waypoint the sprite turns to the next one and starts moving on
        // the following frame. With three waypoints, index 2 is followed by 0.
        if (distance * distance < m_nearing * m_nearing)
        {
            instance.waypointIndex = (instance.waypointIndex + 1) % m_waypointSequence.size();
            continue;
        }
        // At full speed while farther than a second's walk, slower on the last stretch.
        const float step = std::min(distance, m_movementSpeed) * seconds;
        // At speed 2 and a frame of 0.1 seconds, a sprite 5 units away moves 0.2, and one 1 unit
        // away moves 0.1. The step is at most the distance times `seconds`, so frames shorter than
        // a second do not overshoot.
        sprite->GetTransform().SetWorldPosition(from + toward / distance * step);
    }
}

std::span<const Engine::ComponentTypeGetter> SpriteRenderingComponentTypes()
{
    // Static, because the returned span only points at the array. `TestSceneComponentTypes`
    // appends these entries to its own list.
    static constexpr Engine::ComponentTypeGetter TYPES[] = {
        &SpriteRenderingTestScreen::StaticComponentType,
        &SpriteRenderingTest::StaticComponentType,
    };
    return TYPES;
}

} // namespace Scenes
