/*
 * Turns an arrow towards its target in the late update and flips its sprite frames as they fall
 * due. One of the two setters must supply the target, held by handle, and picks whether the arrow
 * only turns or also follows; until then the late update does nothing. The animation begins with
 * Play, after which OnUpdate steps frameIndex and UpdateSprite shows the frame and sets the next
 * due time in m_update. The component's enabled state doubles as its playing state.
 */
#include "Scripts/Tutorial/TutorialPointer.h"

#include <cmath>

#include "CoreLib/Log/Debug.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/UIWidget.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(TutorialPointer, "Scripts.TutorialPointer", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(TutorialPointerSpriteAnimation, "Scripts.TutorialPointerSpriteAnimation", Engine::Component,
                         QUARRIN_FIELDS(Field<&TutorialPointerSpriteAnimation::frameIndex>("frameIndex", 0),
                                        Field<&TutorialPointerSpriteAnimation::framerate>("framerate", 0),
                                        Field<&TutorialPointerSpriteAnimation::ignoreTimeScale>("ignoreTimeScale", 0),
                                        Field<&TutorialPointerSpriteAnimation::loop>("loop", 0),
                                        Field<&TutorialPointerSpriteAnimation::frames>("frames", 0)),
                         QUARRIN_OPERATIONS(Operation<&TutorialPointerSpriteAnimation::Play>("Play"),
                                            Operation<&TutorialPointerSpriteAnimation::Pause>("Pause")))

void TutorialPointer::OnCreate()
{
    if (auto* widget = Object().GetComponent<Engine::UIWidget>())
    {
        m_widget = widget->HandleAs<Engine::UIWidget>();
    }
    else if (Object().GetComponent<Engine::SpriteRenderer>() == nullptr)
    {
        // Logged only when there is no sprite renderer either, as a pointer drawn in the world
        // needs no widget.
        Core::Debug::LogError("The tutorial pointer " + Object().Name() + " has no widget");
    }
}

void TutorialPointer::SetUITarget(Engine::SceneObject* target)
{
    m_target = target != nullptr ? target->GetHandle() : Engine::Handle<Engine::SceneObject>();
    const auto* widget = target != nullptr ? target->GetComponent<Engine::UIWidget>() : nullptr;
    if (widget == nullptr)
    {
        Core::Debug::LogError("The tutorial pointer's target has no widget", Core::Value(std::string("TUTORIAL")));
        return;
    }
    m_targetType = TargetType::UIElement;
    if (Engine::UIWidget* own = m_widget.Get())
    {
        // Above the target, whatever else shares its depth.
        own->SetDepth(widget->Depth() + 1);
    }
}

void TutorialPointer::SetDungeonMarkerTarget(Engine::SceneObject* target)
{
    // A null marker leaves the earlier target in place, whereas SetUITarget clears it.
    if (target == nullptr)
    {
        return;
    }
    m_target = target->GetHandle();
    m_targetType = TargetType::DungeonMarker;
    // Measured once, so the arrow must already be in its place. An arrow at (5, 8, 0) and a marker
    // at (5, 6, 0) give (0, 2, 0).
    m_targetOffset = Object().GetTransform().WorldPosition() - target->GetTransform().WorldPosition();
}

void TutorialPointer::OnLateUpdate()
{
    Engine::SceneObject* target = m_target.Get();
    if (target == nullptr || m_targetType == TargetType::Unknown)
    {
        return;
    }
    Engine::Transform& own = Object().GetTransform();
    if (m_targetType == TargetType::DungeonMarker)
    {
        // Moved before the direction is taken, so the turn fits the new position. With an offset
        // of (0, 2, 0) the target lies at (0, -2, 0) from the arrow, which gives -90 degrees.
        own.SetWorldPosition(target->GetTransform().WorldPosition() + m_targetOffset);
    }
    // The arrow's drawing points along its x axis; it is turned in its plane until that axis meets the target.
    const glm::vec3 toTarget = target->GetTransform().WorldPosition() - own.WorldPosition();
    // On top of the target there is no direction to take; the arrow keeps its last turn instead of
    // snapping to 0 degrees.
    if (glm::length(glm::vec2(toTarget)) < 1e-4F)
    {
        return;
    }
    const float degrees = glm::degrees(std::atan2(toTarget.y, toTarget.x));
    own.SetLocalEulerDegrees(glm::vec3(0.0F, 0.0F, degrees));
}

float TutorialPointerSpriteAnimation::Now() const
{
    const Engine::FrameClock& clock = Manager().Clock();
    return static_cast<float>(ignoreTimeScale ? clock.realTime : clock.time);
}

void TutorialPointerSpriteAnimation::UpdateSprite()
{
    // Searched again only while neither handle resolves; a widget's sprite wins over a renderer.
    if (m_sprite.Get() == nullptr && m_renderer.Get() == nullptr)
    {
        if (auto* sprite = Object().GetComponent<Engine::UISprite>())
        {
            m_sprite = sprite->HandleAs<Engine::UISprite>();
        }
        else if (auto* renderer = Object().GetComponent<Engine::SpriteRenderer>())
        {
            m_renderer = renderer->HandleAs<Engine::SpriteRenderer>();
        }
        else
        {
            SetEnabled(false);
            return;
        }
    }
    if (framerate != 0)
    {
        // The due time lies ahead for backward play too: a framerate of 20 gives 0.05 seconds, -10
        // gives 0.1.
        m_update = Now() + std::abs(1.0F / static_cast<float>(framerate));
    }
    // An index outside the frames leaves the shown sprite as it is.
    if (frameIndex >= 0 && frameIndex < static_cast<std::int32_t>(frames.size()))
    {
        const std::shared_ptr<Engine::Sprite>& frame = frames[static_cast<size_t>(frameIndex)];
        if (Engine::UISprite* sprite = m_sprite.Get())
        {
            sprite->sprite = frame;
        }
        else if (Engine::SpriteRenderer* renderer = m_renderer.Get())
        {
            renderer->sprite = frame;
        }
    }
}

void TutorialPointerSpriteAnimation::Play()
{
    if (frames.empty())
    {
        return;
    }
    const auto count = static_cast<std::int32_t>(frames.size());
    const std::int32_t next = framerate < 0 ? frameIndex - 1 : frameIndex + 1;
    // A run that stopped at its end starts over: with 5 frames, index 4 going forwards returns to
    // 0. One paused at index 2 goes on from there.
    if (!Enabled() && !loop && (next < 0 || next >= count))
    {
        frameIndex = framerate < 0 ? count - 1 : 0;
    }
    // Enabled first, so that UpdateSprite can still switch it off when there is nothing to draw
    // on.
    SetEnabled(true);
    UpdateSprite();
}

void TutorialPointerSpriteAnimation::ResetToBeginning()
{
    // With no frames, backward play gives -1, which UpdateSprite's range check passes over.
    frameIndex = framerate < 0 ? static_cast<std::int32_t>(frames.size()) - 1 : 0;
    UpdateSprite();
}

void TutorialPointerSpriteAnimation::OnStart()
{
    Play();
}

void TutorialPointerSpriteAnimation::OnUpdate()
{
    if (frames.empty())
    {
        SetEnabled(false);
        return;
    }
    if (framerate == 0 || Now() <= m_update)
    {
        return;
    }
    // The next due time counts from now, so a long frame advances one step and missed steps aren't
    // caught up.
    m_update = Now();
    const auto count = static_cast<std::int32_t>(frames.size());
    const std::int32_t next = framerate < 0 ? frameIndex - 1 : frameIndex + 1;
    if (loop)
    {
        // Adding count keeps backward play in range: with 5 frames, -1 becomes 4, and going
        // forwards 5 becomes 0.
        frameIndex = ((next % count) + count) % count;
        UpdateSprite();
    }
    else if (next >= 0 && next < count)
    {
        frameIndex = next;
        UpdateSprite();
    }
    else
    {
        // frameIndex stays on the last frame, by which Play later knows that the run had ended.
        SetEnabled(false);
    }
}

} // namespace Scripts
