/*
 * Turns values found in a model context into visible scene state: animator controllers, sprites
 * and palettes, scales, cloned objects and the contents of other contexts. An update reaches a
 * view's HandleMainSearchKeyUpdated, which resolves its target, deals with an absent value, and
 * then has UnBoxValue convert the value and pass it to a lambda that does the writing. Views that
 * load assets go one step further and hand the load to AwaitLatest under a slot number. Because
 * the target may be gone by the time a lambda runs, the lambdas fetch it again from its handle.
 * Views that follow a second key register it after the base view starts and drop it before the
 * base view ends.
 */
#include "ModelBinding/Views/ModelSceneViews.h"

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Content/Asset.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Assets/IndirectAsset.h"
#include "EngineLib/Materials/SpriteRendererExtensions.h"
#include "EngineLib/SceneObjects/SceneObjectExtensions.h"
#include "ModelBinding/Views/ViewLoads.h"

namespace ModelBinding
{

using ViewLoads::SpriteOf;
using ViewLoads::TextureOf;

namespace
{
// Slot numbers for a view's waits. The sprite and the palette of one renderer load at the same
// time, so they need different slots; in a shared one, the later start would displace the other.
constexpr int MAIN_LOAD = 0;
constexpr int PALETTE_LOAD = 1;

/// The component of the setting, else the one on the view's own object.
template <typename T>
T* OwnUnlessSet(Engine::Handle<T>& setting, Engine::Component& view)
{
    // The component found is stored back in the setting, so callbacks that run later can read the
    // handle directly without searching again. A null result means neither the setting nor the
    // view's own object supplies one.
    if (setting.Get() == nullptr)
    {
        if (T* own = view.Object().GetComponent<T>())
        {
            setting = own->template HandleAs<T>();
        }
    }
    return setting.Get();
}

/// True when there is nothing to fill: no target, or no value, which clears the target with notification.
bool ClearedWhenAbsent(ModelContext* target, const BlackboardValueEventData& eventData)
{
    // A missing target counts as handled, so callers can return on true without telling the two
    // cases apart. On false the target was there at this moment, but callbacks still look it up
    // again.
    if (target == nullptr)
    {
        return true;
    }
    if (eventData.IsModified())
    {
        return false;
    }
    target->ClearValues(true);
    return true;
}

// Gives null both for a value that is not a dictionary and for a dictionary pointer that is itself
// null, so callers need one test. The result is borrowed from the value and must not be used after
// the value lets go of its map.
const Core::ValueMap* MapOf(const Core::Value& value)
{
    const auto* map = value.GetMap();
    return map != nullptr && *map != nullptr ? map->get() : nullptr;
}

Core::Task<std::shared_ptr<Engine::AnimatorController>> ControllerOf(const EngineLib::IndirectReference& reference)
{
    std::shared_ptr<Engine::Asset> asset = co_await reference.LoadAnyAsync();
    // The cast gives null for a null asset as well as for an asset of another class, so both end
    // as a null controller, which the waiting view ignores.
    auto controller = std::dynamic_pointer_cast<Engine::AnimatorControllerAsset>(asset);
    co_return controller != nullptr ? controller->controller : nullptr;
}
} // namespace

// The argument only selects the overload by its type; its value is not read. The table is static
// because the returned span points into it after the call ends.
std::span<const Core::Fields::EnumName> QuarrinEnumNames(FitInType)
{
    static constexpr Core::Fields::EnumName NAMES[] = {{"Random", 0}, {"Vertical", 1}};
    return NAMES;
}

void ModelAnimationControllerView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    Engine::Animator* target = OwnUnlessSet(animator, *this);
    if (target == nullptr)
    {
        return;
    }
    if (!eventData.IsModified())
    {
        // Cancelled before the animator is switched off, so that a load begun for an earlier value
        // cannot still put its controller on it.
        CancelPending(MAIN_LOAD);
        target->SetEnabled(false);
        return;
    }
    target->SetEnabled(true);
    UnBoxValue<std::shared_ptr<EngineLib::IndirectReference>>(
        eventData,
        [this](std::shared_ptr<EngineLib::IndirectReference> reference)
        {
            // The kind is tested before loading, so a reference to some other sort of asset starts
            // no load. The animator is already enabled by then and keeps the controller it had.
            const std::string_view kind = reference->ReferenceKind();
            if (kind != "IndirectAnimatorController" && kind != "IndirectAnimatorOverrideController")
            {
                return;
            }
            AwaitLatest<std::shared_ptr<Engine::AnimatorController>>(
                MAIN_LOAD, ControllerOf(*reference),
                [this](std::shared_ptr<Engine::AnimatorController> controller)
                {
                    // The load may outlast the animator, so the handle is resolved again. A null
                    // controller leaves the present one in place.
                    if (Engine::Animator* shown = animator.Get(); shown != nullptr && controller != nullptr)
                    {
                        shown->SetController(std::move(controller));
                    }
                });
        });
}

void ModelCharacterRendererView::StartView()
{
    // OnFlip does not search for the character itself: it reads m_character, which the main
    // handler fills when the setting is empty. A flip that arrives while m_character is still null
    // is dropped.
    ModelKeySearchView::StartView();
    if (!flipKey.empty())
    {
        RegisterKeyChangeListener(flipKey, FlipCallback(), true);
    }
}

void ModelCharacterRendererView::EndView()
{
    // Undoes StartView in reverse order, so the flip listener is gone before the base view ends.
    UnregisterKeyChangeListener(flipKey, FlipCallback());
    ModelKeySearchView::EndView();
}

void ModelCharacterRendererView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    EngineLib::CharacterRenderer* character = OwnUnlessSet(m_character, *this);
    if (character == nullptr)
    {
        return;
    }
    if (!eventData.IsModified())
    {
        // With no value the character is hidden and its sprite is cleared too, so enabling it
        // later does not bring back the old picture. Pending work goes first, or it could fill the
        // character again.
        CancelPending(MAIN_LOAD);
        character->SetEnabled(false);
        character->ClearSprite();
        return;
    }
    // Whatever the value turns out to be, only a dictionary with a sprite shows the character.
    UnBoxValue<Core::Value>(eventData,
                            [this](const Core::Value& value)
                            {
                                EngineLib::CharacterRenderer* shown = m_character.Get();
                                if (shown == nullptr)
                                {
                                    return;
                                }
                                const Core::ValueMap* look = MapOf(value);
                                // The key that decides whether there is a sprite comes from the
                                // character component, not from this view. A dictionary without
                                // that key hides the character but, unlike an absent value, leaves
                                // its sprite in place.
                                if (look == nullptr || !look->contains(shown->m_spriteKey))
                                {
                                    shown->SetEnabled(false);
                                    return;
                                }
                                // Filled before it is enabled, so the character is not switched on
                                // with its previous look.
                                shown->SetupFromAestheticData(*look);
                                shown->SetEnabled(true);
                            });
}

void ModelCharacterRendererView::OnFlip(const BlackboardValueEventData& eventData)
{
    const EngineLib::CharacterRenderer* character = m_character.Get();
    // The optional must be known to hold a value before the next step reads through it. A value
    // that is not a bool then gives a null pointer, and the flip stays as it was.
    if (!eventData.IsModified() || character == nullptr || eventData.value == std::nullopt)
    {
        return;
    }
    const bool* flip = eventData.value->Get<bool>();
    if (Engine::SpriteRenderer* renderer = character->m_spriteRenderer.Get(); renderer != nullptr && flip != nullptr)
    {
        renderer->SetFlipX(*flip);
    }
}

// Spreads a list of dictionaries over the target, each under the text it holds at keyedBy. With
// keyedBy "id", the entries {id: "a"} and {id: "b"} become the target's values "a" and "b". An
// absent value changes nothing, and names written from an earlier list stay as long as the new
// list yields at least one write.
void ModelCollectionByValueView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        return;
    }
    UnBoxValue<std::shared_ptr<Core::ValueList>>(
        eventData,
        [this](std::shared_ptr<Core::ValueList> entries)
        {
            ModelContext* target = OwnUnlessSet(targetContext, *this);
            if (target == nullptr)
            {
                return;
            }
            bool written = false;
            for (const Core::Value& entry : *entries)
            {
                const Core::ValueMap* map = MapOf(entry);
                // Entries that are not dictionaries are passed over without a message; only a
                // dictionary lacking usable text at keyedBy is logged. Either way the rest of the
                // list is still handled.
                if (map == nullptr)
                {
                    continue;
                }
                const auto name = map->find(keyedBy);
                if (name == map->end() || name->second.GetText() == nullptr)
                {
                    Core::Debug::LogError("CollectionByValueView has a bad keyedBy [" + keyedBy + "]");
                    continue;
                }
                // The whole entry is stored, including the field that named it. If two entries
                // carry the same text, both are set in list order, so the later one is written
                // last.
                target->SetValue(*name->second.GetText(), entry);
                written = true;
            }
            // Reached with an empty list, or one where no entry had a usable name. Clearing here
            // keeps the target from showing the previous collection.
            if (!written)
            {
                target->ClearValues(true);
            }
        });
}

void ModelCollectionFitInMarkerView::StartView()
{
    // The template is only a pattern to copy, so it is hidden before the base view starts. Clone
    // switches its copies on again.
    if (Engine::SceneObject* prototype = m_template.Get())
    {
        prototype->SetActive(false);
    }
    // Called for its side effect: it fills designerMarker, which Clone reads without searching.
    OwnUnlessSet(designerMarker, *this);
    ModelKeySearchView::StartView();
}

// Returns the object for a list position, making and placing it on first use. The index must not
// exceed m_created.size(), since a new object is appended and would otherwise land in the wrong
// slot; the caller meets this by counting up from zero. Objects are reused and not placed again on
// later updates. A slot whose object has been destroyed gives null and is not refilled.
Engine::SceneObject* ModelCollectionFitInMarkerView::Clone(std::size_t index)
{
    if (index < m_created.size())
    {
        return m_created[index].Get();
    }
    Engine::SceneObject* prototype = m_template.Get();
    const auto* registry = Manager().Services().Find<Engine::ComponentRegistry>();
    if (prototype == nullptr || registry == nullptr)
    {
        return nullptr;
    }
    // The copy becomes a child of the view's object, so the position worked out below is relative
    // to that object.
    Engine::SceneObject& clone = Engine::CloneObject(*prototype, &Object(), *registry);
    clone.SetActive(true);
    m_created.push_back(clone.GetHandle());

    const DesignerMarker* marker = designerMarker.Get();
    // Without a marker the box has no extent, so random placement puts objects at zero on x and z.
    // The sizes must not be negative, because the distributions below need a lower bound no
    // greater than the upper one.
    const glm::vec3 box = marker != nullptr ? marker->squareSize : glm::vec3(0.0F);
    glm::vec3 position = clone.GetTransform().LocalPosition();
    if (fitInType == FitInType::Vertical)
    {
        if (const DesignerMarker* own = clone.GetComponent<DesignerMarker>())
        {
            const float depth = own->squareSize.z;
            // Stacks objects along z from the near edge of the box, each centred in its own depth.
            // With a box depth of 10 and an object depth of 2, index 0 lies at 0 + 1 - 5 = -4,
            // index 1 at -2 and index 4 at 4, which fills the box; index 5 would lie at 6, outside
            // it. The object's own depth is used for the whole offset, so even spacing relies on
            // equal depths. A copy without a marker keeps the template's position.
            position.z = static_cast<float>(index) * depth + depth / 2.0F - box.z / 2.0F;
        }
    }
    else
    {
        // Depth first, then width, as the layouts were authored.
        position.z = std::uniform_real_distribution<float>(-box.z / 2.0F, box.z / 2.0F)(m_placement);
        // Both draws advance m_placement, so swapping them would hand each axis the other's
        // number. The y coordinate stays as the template had it.
        position.x = std::uniform_real_distribution<float>(-box.x / 2.0F, box.x / 2.0F)(m_placement);
    }
    clone.GetTransform().SetLocalPosition(position);
    return &clone;
}

void ModelCollectionFitInMarkerView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (!eventData.IsModified())
    {
        return;
    }
    UnBoxValue<std::shared_ptr<Core::ValueList>>(
        eventData,
        [this](std::shared_ptr<Core::ValueList> entries)
        {
            // Objects beyond the list keep what they showed.
            for (std::size_t i = 0; i < entries->size(); ++i)
            {
                const Core::ValueMap* entry = MapOf((*entries)[i]);
                // The object is made even when the entry turns out not to be a dictionary. That
                // keeps list positions and slots in m_created in step, as Clone requires.
                Engine::SceneObject* object = Clone(i);
                ModelContext* context = object != nullptr ? object->GetComponent<ModelContext>() : nullptr;
                if (context == nullptr || entry == nullptr)
                {
                    continue;
                }
                // Written before the entry's own values, so an entry that has an "Index" field of
                // its own is applied after this one.
                context->SetValue("Index", static_cast<std::int32_t>(i));
                context->SetValues(*entry);
            }
        });
}

void ModelContextIndexView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (ClearedWhenAbsent(m_dataTarget.Get(), eventData))
    {
        return;
    }
    UnBoxValue<std::int32_t>(eventData,
                             [this](std::int32_t index)
                             {
                                 ModelContext* shown = m_dataTarget.Get();
                                 ModelContext* context = GetModelContext();
                                 // The index arrives through the main key, but the list is looked
                                 // up in the view's context each time this runs. If no list is
                                 // found the target keeps what it shows.
                                 std::shared_ptr<Core::ValueList> list;
                                 if (shown == nullptr || context == nullptr ||
                                     !context->SearchWithKey(m_collectionKey, list) || list == nullptr)
                                 {
                                     return;
                                 }
                                 // Cleared before filling so that fields of the previous entry
                                 // which the new one lacks do not linger. It also comes before the
                                 // range test, so an index outside the list leaves the target
                                 // empty: for three entries, -1 and 3 both do so.
                                 shown->ClearValues(true);
                                 if (index < 0 || static_cast<std::size_t>(index) >= list->size())
                                 {
                                     return;
                                 }
                                 if (const Core::ValueMap* entry = MapOf((*list)[static_cast<std::size_t>(index)]))
                                 {
                                     shown->SetValues(*entry);
                                 }
                             });
}

// The value is itself the name of another key. If it is "Heroes", whatever the view's context
// finds under "Heroes" is put in the target as "Collection". An empty name leaves the target
// alone, while a name that is not found clears it.
void ModelContextKeyView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (ClearedWhenAbsent(m_dataTarget.Get(), eventData))
    {
        return;
    }
    UnBoxValue<std::string>(eventData,
                            [this](std::string name)
                            {
                                ModelContext* shown = m_dataTarget.Get();
                                ModelContext* context = GetModelContext();
                                if (name.empty() || shown == nullptr || context == nullptr)
                                {
                                    return;
                                }
                                Core::Value value;
                                if (context->SearchWithKey(name, value))
                                {
                                    shown->SetValue("Collection", value);
                                }
                                else
                                {
                                    shown->ClearValues(true);
                                }
                            });
}

void ModelContextObjectView::StartView()
{
    KeepBinding();
    // Done before the base view starts, because the handler takes targetModelContext as it stands
    // and drops an update while it is null.
    OwnContextUnlessSet(targetModelContext);
    ModelKeySearchView::StartView();
}

void ModelContextObjectView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (ClearedWhenAbsent(targetModelContext.Get(), eventData))
    {
        return;
    }
    UnBoxValue<Core::Value>(eventData,
                            [this](const Core::Value& value)
                            {
                                ModelContext* shown = targetModelContext.Get();
                                if (shown == nullptr)
                                {
                                    return;
                                }
                                // A list of dictionaries has no one set of entries to show; it is left alone.
                                shown->SetValuesOf(value);
                            });
}

// The changed value serves only as a signal that it is time to rescale; its content is not read.
// The numbers come from three fixed keys in the view's context, and the target defaults to the
// view's own object.
void ModelSizeView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    ModelContext* context = GetModelContext();
    if (targetTransform.Get() == nullptr)
    {
        targetTransform = Object().GetHandle();
    }
    Engine::SceneObject* target = targetTransform.Get();
    if (!eventData.IsModified() || context == nullptr || target == nullptr)
    {
        return;
    }
    float baseline = 0.0F;
    float asset = 0.0F;
    float size = 0.0F;
    // The results of the searches are not tested; the numbers start at zero, and a zero divisor is
    // caught below.
    context->SearchWithKey("Aesthetic/baselineSize", baseline);
    context->SearchWithKey("Aesthetic/assetSize", asset);
    context->SearchWithKey("Aesthetic/size", size);
    // A target that draws a sprite is scaled from the asset size, any other from the baseline
    // size. With size 3, assetSize 2 and baselineSize 4, the scale is 1.5 with a sprite renderer
    // and 0.75 without one.
    const float divisor = target->GetComponent<Engine::SpriteRenderer>() != nullptr ? asset : baseline;
    // Dividing by zero would give an infinite or undefined scale, so the present one is kept.
    if (divisor == 0.0F)
    {
        Core::Debug::LogErrorF("ModelSizeView of {} has no size to scale from; its scale is kept", target->Name());
        return;
    }
    const float scale = size / divisor;
    // Replaces the local scale on all three axes, so uneven scaling set elsewhere on the target is
    // lost.
    target->GetTransform().SetLocalScale(glm::vec3(scale));
}

Engine::SpriteRenderer* ModelSpriteRendererView::Renderer()
{
    // Stores what it finds in spriteRenderer, which the load callbacks then read directly.
    return OwnUnlessSet(spriteRenderer, *this);
}

void ModelSpriteRendererView::StartView()
{
    ModelKeySearchView::StartView();
    if (!palletKey.empty())
    {
        RegisterKeyChangeListener(palletKey, PaletteCallback(), true);
    }
}

void ModelSpriteRendererView::EndView()
{
    UnregisterKeyChangeListener(palletKey, PaletteCallback());
    ModelKeySearchView::EndView();
}

void ModelSpriteRendererView::HandleMainSearchKeyUpdated(const BlackboardValueEventData& eventData)
{
    if (DisabledWhenAbsent(Renderer(), eventData, MAIN_LOAD))
    {
        return;
    }
    // The handle is used here without a test, so this line depends on DisabledWhenAbsent having
    // returned true for a missing renderer.
    spriteRenderer.Get()->SetEnabled(true);
    UnBoxValue<std::shared_ptr<EngineLib::IndirectSprite>>(
        eventData,
        [this](std::shared_ptr<EngineLib::IndirectSprite> reference)
        {
            AwaitLatest<std::shared_ptr<Engine::Sprite>>(MAIN_LOAD, SpriteOf(reference->LoadAsync()),
                                                         [this](std::shared_ptr<Engine::Sprite> sprite)
                                                         {
                                                             Engine::SpriteRenderer* renderer = spriteRenderer.Get();
                                                             // A failed load keeps the sprite already shown, and
                                                             // a palette that is waiting stays queued for the
                                                             // next sprite that arrives.
                                                             if (renderer == nullptr || sprite == nullptr)
                                                             {
                                                                 return;
                                                             }
                                                             renderer->sprite = std::move(sprite);
                                                             // Sprite and palette load independently. If the
                                                             // palette came first it was parked in
                                                             // m_queuedTexture, and it is applied now that there
                                                             // is a sprite, then released so that it is not
                                                             // applied a second time.
                                                             if (m_queuedTexture != nullptr)
                                                             {
                                                                 EngineLib::SpriteRendererExtensions::SetColorPalette(
                                                                     *renderer, m_queuedTexture);
                                                                 m_queuedTexture = nullptr;
                                                             }
                                                         });
        });
}

void ModelSpriteRendererView::OnPalette(const BlackboardValueEventData& eventData)
{
    // An absent palette key leaves the colours as they are. Renderer() is called here for its side
    // effect too, since a palette may be handled before any sprite has caused the lookup.
    if (!eventData.IsModified() || Renderer() == nullptr)
    {
        return;
    }
    // The conversion is given PALETTE_LOAD just as the load is, which keeps both steps of the
    // palette apart from the sprite load in MAIN_LOAD.
    UnBoxValue<std::shared_ptr<EngineLib::IndirectTexture>>(
        eventData,
        [this](std::shared_ptr<EngineLib::IndirectTexture> reference)
        {
            AwaitLatest<std::shared_ptr<Engine::Texture>>(PALETTE_LOAD, TextureOf(reference->LoadAsync()),
                                                          [this](std::shared_ptr<Engine::Texture> palette)
                                                          {
                                                              Engine::SpriteRenderer* renderer = spriteRenderer.Get();
                                                              if (renderer == nullptr)
                                                              {
                                                                  return;
                                                              }
                                                              // A palette is applied only to a renderer that has a
                                                              // sprite. Otherwise it waits in m_queuedTexture for
                                                              // the sprite callback, and a later palette replaces
                                                              // the one waiting.
                                                              if (renderer->sprite != nullptr)
                                                              {
                                                                  EngineLib::SpriteRendererExtensions::SetColorPalette(
                                                                      *renderer, palette);
                                                                  return;
                                                              }
                                                              m_queuedTexture = std::move(palette);
                                                          });
        },
        false, PALETTE_LOAD);
}

// The registrations below tie settings to names given as strings, so renaming a member does not
// change its registered name. They can differ: m_template is registered as "template", a word C++
// reserves. Working state such as m_created and m_queuedTexture is not registered.
QUARRIN_DEFINE_COMPONENT(ModelAnimationControllerView, "ModelBinding.ModelAnimationControllerView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelAnimationControllerView::animator>("animator", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ModelCharacterRendererView, "ModelBinding.ModelCharacterRendererView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelCharacterRendererView::m_character>("m_character", 0),
                                        Field<&ModelCharacterRendererView::flipKey>("flipKey", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ModelCollectionByValueView, "ModelBinding.ModelCollectionByValueView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelCollectionByValueView::targetContext>("targetContext", 0),
                                        Field<&ModelCollectionByValueView::keyedBy>("keyedBy", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ModelCollectionFitInMarkerView, "ModelBinding.ModelCollectionFitInMarkerView",
                         ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelCollectionFitInMarkerView::designerMarker>("designerMarker", 0),
                                        Field<&ModelCollectionFitInMarkerView::m_template>("template", 0),
                                        Field<&ModelCollectionFitInMarkerView::fitInType>("fitInType", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ModelContextIndexView, "ModelBinding.ModelContextIndexView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelContextIndexView::m_collectionKey>("m_collectionKey", 0),
                                        Field<&ModelContextIndexView::m_dataTarget>("m_dataTarget", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ModelContextKeyView, "ModelBinding.ModelContextKeyView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelContextKeyView::m_dataTarget>("m_dataTarget", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ModelContextObjectView, "ModelBinding.ModelContextObjectView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelContextObjectView::targetModelContext>("targetModelContext", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ModelSizeView, "ModelBinding.ModelSizeView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelSizeView::targetTransform>("targetTransform", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(ModelSpriteRendererView, "ModelBinding.ModelSpriteRendererView", ModelKeySearchView,
                         QUARRIN_FIELDS(Field<&ModelSpriteRendererView::spriteRenderer>("spriteRenderer", 0),
                                        Field<&ModelSpriteRendererView::palletKey>("palletKey", 0)),
                         QUARRIN_OPERATIONS())

} // namespace ModelBinding
