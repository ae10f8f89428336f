#pragma once
/// Comics: full-screen sequences of panels that a tutorial shows, advanced by
/// taps. A comic template carries its own user-interface root and camera, the
/// `Comic` at its root and a full-screen button bound to `OnPanelClicked`;
/// while it is shown the screens' camera is off and a dungeon stage is hidden.
///
/// What always holds: one comic at a time (starting another ends the open one
/// first), and the end of a comic, or a comic that could not be opened, turns
/// the screens' camera back on.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/CallList.h"
#include "Engine/Templates/ComponentType.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{
class Animator;
class Camera;
} // namespace Engine

namespace Scripts
{

class ComicPanel final : public Engine::Component
{
    QUARRIN_COMPONENT(ComicPanel)

public:
    /// The panel's images.
    std::vector<Engine::Handle<Engine::SceneObject>> svgImages;
    float duration = 0.0F;
    Engine::CallList PanelEnter;
    Engine::CallList PanelExit;

    void Enter();
    void Exit();
};

class Comic final : public Engine::Component
{
    QUARRIN_COMPONENT(Comic)

public:
    /// The trigger set on the comic's animator at every advance, the last one included, for templates that animate
    /// their panels' changes.
    static constexpr const char* SHOW_NEXT_PANEL = "ShowNextPanel";

    /// The comic's own animator when unset.
    Engine::Handle<Engine::Animator> comicAnimator;
    /// The comic's own camera: the first among its children when unset.
    Engine::Handle<Engine::Camera> comicCamera;
    std::string comicName;
    /// In order; the one whose number is shown is active, the others inactive.
    std::vector<Engine::Handle<Engine::SceneObject>> panels;

    bool IsDone() const { return m_done; }
    /// The 1-based number of the panel shown.
    std::int32_t CurrentPanel() const { return m_currentPanelIndex; }
    void StartComic();
    void ShowNextPanel();
    /// Ends the comic: calls `done` when there is one.
    void EndComic(const std::function<void()>& done);
    /// The tap handler of the comic's full-screen button.
    void OnPanelClicked();

protected:
    void OnCreate() override;

private:
    void ShowPanel();

    bool m_done = false;
    std::int32_t m_currentPanelIndex = 1;
};

/// The comic player, on the tutorial manager's object.
class ComicManager final : public Engine::Component
{
    QUARRIN_COMPONENT(ComicManager)

public:
    void StartComic(const Engine::TemplateRef& comicTemplate);
    void ShowNextPanel();
    void EndComic();
    Comic* CurrentComic() const { return m_currentComic.Get(); }

private:
    Engine::Routine OpenWhenReady(Engine::TemplateRef comicTemplate);
    void Open(const Engine::TemplateRef& comicTemplate);
    void SetScreenCamera(bool on);

    Engine::Handle<Comic> m_currentComic;
};

} // namespace Scripts
