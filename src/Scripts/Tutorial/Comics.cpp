/*
 * Plays comics panel by panel over the game. ComicManager waits for a loading dungeon, hides it,
 * makes the comic from its template and turns the screens' camera off; Comic then switches its
 * panels, and ComicPanel raises their enter and exit calls. A tap travels from the comic to the
 * user guide, and ComicManager's ShowNextPanel both advances the comic and closes it once it is
 * done. Closing destroys the comic's object and gives the camera and the stage back.
 */
#include "Scripts/Tutorial/Comics.h"
#include "Scripts/Tutorial/TutorialTasks.h"

#include "ClientLib/Tutorial/IUserGuideManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Widgets/UICamera.h"
#include "Scripts/Stages/Dungeon/DungeonStage.h"
#include "Scripts/Stages/StageManager.h"
#include "Scripts/UI/Screens/IScreenManager.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    ComicPanel, "Scripts.ComicPanel", Engine::Component,
    QUARRIN_FIELDS(Field<&ComicPanel::svgImages>("svgImages", 0), Field<&ComicPanel::duration>("duration", 0),
                   Field<&ComicPanel::PanelEnter>("PanelEnter", 0), Field<&ComicPanel::PanelExit>("PanelExit", 0)),
    QUARRIN_OPERATIONS(Operation<&ComicPanel::Enter>("Enter"), Operation<&ComicPanel::Exit>("Exit")))

QUARRIN_DEFINE_COMPONENT(Comic, "Scripts.Comic", Engine::Component,
                         QUARRIN_FIELDS(Field<&Comic::comicAnimator>("comicAnimator", 0),
                                        Field<&Comic::comicCamera>("comicCamera", 0),
                                        Field<&Comic::comicName>("comicName", 0), Field<&Comic::panels>("panels", 0)),
                         QUARRIN_OPERATIONS(Operation<&Comic::OnPanelClicked>("OnPanelClicked")))

QUARRIN_DEFINE_COMPONENT(ComicManager, "Scripts.ComicManager", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS())

using Core::Systems::GameSystems;

void ComicPanel::Enter()
{
    PanelEnter.Invoke();
}

void ComicPanel::Exit()
{
    PanelExit.Invoke();
}

void Comic::OnCreate()
{
    // A camera set in the template wins; the search among the children is just the fallback.
    if (!comicCamera)
    {
        if (auto* camera = Object().GetComponentInChildren<Engine::Camera>(true))
        {
            comicCamera = camera->HandleAs<Engine::Camera>();
        }
    }
}

void Comic::EndComic(const std::function<void()>& done)
{
    if (done)
    {
        done();
    }
}

void Comic::StartComic()
{
    // Panel numbers start at 1, so number 1 is panels[0].
    m_currentPanelIndex = 1;
    m_done = false;
    ShowPanel();
}

void Comic::ShowNextPanel()
{
    ++m_currentPanelIndex;
    // With three panels the number goes 1, 2, 3 and the comic is done at 4. A comic without panels
    // is done at the first advance.
    m_done = m_currentPanelIndex > static_cast<std::int32_t>(panels.size());
    Engine::Animator* animator = comicAnimator.Get();
    if (animator == nullptr)
    {
        animator = Object().GetComponent<Engine::Animator>();
    }
    // A missing controller or trigger is no error: such a comic changes panels without the
    // animation.
    if (animator != nullptr && animator->HasController() && animator->HasParameter(SHOW_NEXT_PANEL))
    {
        animator->SetTrigger(SHOW_NEXT_PANEL);
    }
    if (!m_done)
    {
        ShowPanel();
    }
}

void Comic::ShowPanel()
{
    for (size_t i = 0; i < panels.size(); ++i)
    {
        Engine::SceneObject* panel = panels[i].Get();
        if (panel == nullptr)
        {
            continue;
        }
        // Converts the zero-based position to a panel number: at number 2 the entry at i = 1 is
        // the one shown.
        const bool shown = static_cast<std::int32_t>(i) + 1 == m_currentPanelIndex;
        auto* behaviour = panel->GetComponent<ComicPanel>();
        // Exit runs before the panel is switched off and Enter after it is switched on, so both
        // sets of calls find the panel active. A panel already inactive gets no second Exit.
        if (!shown && panel->ActiveSelf() && behaviour != nullptr)
        {
            behaviour->Exit();
        }
        panel->SetActive(shown);
        if (shown && behaviour != nullptr)
        {
            behaviour->Enter();
        }
    }
}

void Comic::OnPanelClicked()
{
    // The tap goes through the guide because Comic's own ShowNextPanel would only advance the
    // panels and never close the comic.
    if (auto guide = OptionalSystem<Core::IUserGuideManager>())
    {
        guide->ShowNextPanel();
    }
}

void ComicManager::StartComic(const Engine::TemplateRef& comicTemplate)
{
    // One comic at a time: a second would cover the first, which nothing would end.
    EndComic();
    StartRoutine(OpenWhenReady(comicTemplate));
}

// The template reference is taken by value, since the routine can outlive the caller's argument
// while it waits.
Engine::Routine ComicManager::OpenWhenReady(Engine::TemplateRef comicTemplate)
{
    auto stages = OptionalSystem<IStageManager>();
    auto* dungeon = stages != nullptr ? dynamic_cast<DungeonStage*>(stages->GetCurrentStage()) : nullptr;
    if (dungeon != nullptr)
    {
        Engine::Handle<DungeonStage> held = dungeon->HandleAs<DungeonStage>();
        // The wait also ends when the stage has gone, which is why the handle is read again below
        // before the stage is hidden.
        co_yield Engine::Waits::Until{[held] { return held.Get() == nullptr || held.Get()->DungeonLoaded(); }};
        if (DungeonStage* ready = held.Get())
        {
            ready->Enable(false);
        }
    }
    Open(comicTemplate);
}

void ComicManager::Open(const Engine::TemplateRef& comicTemplate)
{
    const auto definition = comicTemplate.Get();
    Comic* comic = nullptr;
    if (definition != nullptr)
    {
        Engine::SceneObject& made = definition->Instantiate(Object().GetScene());
        comic = made.GetComponent<Comic>();
        if (comic == nullptr)
        {
            // Without a Comic nothing would ever advance or close the new object, so it is
            // destroyed at once.
            Manager().Destroy(made);
        }
    }
    if (comic == nullptr)
    {
        Core::Debug::LogError("The comic " + comicTemplate.Address() + " has no Comic at its root; nothing is shown");
        return;
    }
    // Reached only with a valid comic, so a failed opening leaves the screens' camera untouched.
    SetScreenCamera(false);
    m_currentComic = comic->HandleAs<Comic>();
    comic->StartComic();
}

void ComicManager::ShowNextPanel()
{
    Comic* comic = m_currentComic.Get();
    if (comic == nullptr)
    {
        return;
    }
    comic->ShowNextPanel();
    if (comic->IsDone())
    {
        EndComic();
    }
}

void ComicManager::EndComic()
{
    Comic* comic = m_currentComic.Get();
    if (comic == nullptr)
    {
        return;
    }
    // Cleared before the object is destroyed, so a call arriving meanwhile finds no comic and
    // returns early. The local pointer stays usable because the callback runs within this call.
    m_currentComic = {};
    comic->EndComic([this, comic] { Manager().Destroy(comic->Object()); });
    SetScreenCamera(true);
    if (auto stages = OptionalSystem<IStageManager>())
    {
        // The current stage is asked for afresh, as it may not be the one that was hidden.
        if (IStage* stage = stages->GetCurrentStage())
        {
            stage->Enable(true);
        }
    }
}

void ComicManager::SetScreenCamera(bool on)
{
    auto screens = OptionalSystem<IScreenManager>();
    Engine::UICamera* camera = screens != nullptr ? screens->screenCamera() : nullptr;
    if (camera != nullptr)
    {
        camera->Object().SetActive(on);
    }
}

} // namespace Scripts
