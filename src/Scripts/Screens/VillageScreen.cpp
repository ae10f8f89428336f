/*
 * Runs the village screen's back press, its quit question and its queue of completed objectives.
 * The session's list feeds the queue: a change to it, or a return to this screen, starts a routine
 * that waits until the screen is settled on top, takes one entry off the end and pushes a popup
 * for it. Several routines may run at once, and they coordinate only through that shared list and
 * the settled check. OnPush and OnPop pair the subscriptions, while OnLeave and OnReturn switch
 * just the back listener.
 */
#include "Scripts/Screens/VillageScreen.h"

#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Input/Input.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Model/ModelContext.h"
#include "ModelBinding/Session/SessionData.h"
#include "Scripts/Actions/ActionSupport.h"
#include "Scripts/Screens/Crafting/MergeOpeners.h"
#include "Scripts/UI/Screens/AlertPrompts.h"
#include "Scripts/UI/Screens/AlertScreen.h"
#include "Scripts/UI/Screens/ScreenManager.h"
#include "SharedLib/Text/GameText.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(
    VillageScreen, "Scripts.VillageScreen", UIScreen,
    QUARRIN_FIELDS(Field<&VillageScreen::m_backButtonPressed>("m_backButtonPressed", 0)),
    QUARRIN_OPERATIONS(Operation<&VillageScreen::QuitGame>("QuitGame"),
                       Operation<&VillageScreen::OpenMonsterMergingScreenAsync>("OpenMonsterMergingScreenAsync"),
                       Operation<&VillageScreen::OpenEquipmentMergingScreen>("OpenEquipmentMergingScreen")))

void VillageScreen::Initialize()
{
    UIScreen::Initialize();
    if (const auto systems = Core::Systems::GameSystems::StaticInstance())
    {
        // The session is optional. Without it m_session stays null, and the later uses test for
        // that, so the screen still works but celebrates nothing.
        m_session = Actions::Optional<ModelBinding::SessionData>(*systems);
    }
}

// The value of the press is ignored; a call from the listener is enough to ask the question.
void VillageScreen::OnBackButtonPressed(bool)
{
    QuitGame();
}

void VillageScreen::QuitGame()
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    IScreenStack* layer = manager != nullptr ? manager->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
    if (layer == nullptr)
    {
        return;
    }
    AlertScreen::SetupParameters question(Core::Data::GameText::Get(QUIT_TITLE_ID),
                                          Core::Data::GameText::Get(QUIT_TEXT_ID));
    // The layer is looked up again when the button is pressed: the screens may have been rebuilt since.
    question.AddButton("NO", [] { Alerts::PopTop(ScreenManager::DEFAULT_LAYER_NAME); });
    // The question may outlast this screen, so the button holds a handle and does nothing when the
    // screen is gone.
    Engine::Handle<Engine::Component> self = GetHandle();
    question.AddButton("YES",
                       [self]
                       {
                           if (Engine::Component* screen = self.Get())
                           {
                               // Quitting is handed to the engine's input service as an injected
                               // request, so nothing is torn down from inside the button's
                               // callback here.
                               screen->Manager().Services().Get<Engine::Input>().InjectQuit();
                           }
                       });
    layer->PushScreen<AlertScreen>([question](AlertScreen& alert) { alert.Setup(question); });
}

void VillageScreen::OpenMonsterMergingScreenAsync()
{
    static_cast<void>(OpenMonsterMerging());
}

void VillageScreen::OpenEquipmentMergingScreen()
{
    OpenEquipmentMerging();
}

// Each registration made here has its counterpart in OnPop. The base class goes first in both.
void VillageScreen::OnPush()
{
    UIScreen::OnPush();
    m_backListener.Listen(m_backButtonPressed, true);
    if (m_session != nullptr)
    {
        m_session->completedObjectiveContexts.RegisterAndInvoke(m_listener);
    }
}

void VillageScreen::OnPop()
{
    UIScreen::OnPop();
    m_backListener.Listen(m_backButtonPressed, false);
    if (m_session != nullptr)
    {
        m_session->completedObjectiveContexts.Unregister(m_listener);
    }
}

void VillageScreen::OnLeave(UIScreen* toScreen)
{
    UIScreen::OnLeave(toScreen);
    // Covered, the back press is the title bar's alone: it pops whatever covers the village.
    m_backListener.Listen(m_backButtonPressed, false);
}

// Objectives completed while the village was inactive started no routine, because
// CelebrateCompletedObjectives checks for that. Starting one here picks up what has gathered in
// the list meanwhile.
void VillageScreen::OnReturn(UIScreen* fromScreen)
{
    UIScreen::OnReturn(fromScreen);
    m_backListener.Listen(m_backButtonPressed, true);
    StartRoutine(CelebrateCompletedObjectivesRoutine());
}

// The list passed in is unused, since the routine reads the session's list itself once it is ready
// to show something. An inactive screen starts no routine and leaves the entries for OnReturn.
void VillageScreen::CelebrateCompletedObjectives(const ModelBinding::DisplayList&)
{
    if (Object().ActiveInHierarchy())
    {
        StartRoutine(CelebrateCompletedObjectivesRoutine());
    }
}

// The null test on the layer comes first and also covers the manager, because a layer can only
// have come from a manager that exists.
bool VillageScreen::IsSettledOnTop() const
{
    ScreenManager* manager = ScreenManager::Instance().Get();
    IScreenStack* layer = manager != nullptr ? manager->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
    return layer != nullptr && !manager->AnyScreenTransitioning() && layer->GetTop() == this;
}

// Checks the settled state afresh after each wait, as the stack may have changed in any frame
// between. With A and B in the list, B is taken first, its popup is shown and closed, and then A
// follows.
Engine::Routine VillageScreen::CelebrateCompletedObjectivesRoutine()
{
    while (!IsSettledOnTop())
    {
        co_yield Engine::Waits::NextFrame{};
    }
    co_yield Engine::Waits::NextFrame{};
    if (m_session == nullptr)
    {
        co_return;
    }
    // Runs started by several changes share the session's one list, so each entry is celebrated once; each run
    // looks again before every popup, since another run may have pushed one within this frame.
    while (true)
    {
        while (!IsSettledOnTop())
        {
            co_yield Engine::Waits::NextFrame{};
        }
        const ModelBinding::DisplayList list = m_session->completedObjectiveContexts.Value();
        // Another routine may have emptied the list during the waits, so running out of entries is
        // a normal way for the loop to end.
        if (list == nullptr || list->empty())
        {
            break;
        }
        // The entry is copied out before pop_back destroys it in the list. It is removed before
        // its popup is pushed, so a second routine cannot find it and celebrate it again.
        const Core::Value entry = list->back();
        list->pop_back();
        // An entry that is not a map leaves values null. It still gets the default popup, only
        // without any values in its context.
        const auto* map = entry.GetMap();
        const std::shared_ptr<Core::ValueMap> values = map != nullptr ? *map : nullptr;
        std::string screen = DEFAULT_CELEBRATION_SCREEN;
        if (values != nullptr)
        {
            // An entry can name its own popup under this key. A missing key, a value that is not
            // text and an empty name each keep the default.
            if (const auto found = values->find(DESIRED_SCREEN_KEY); found != values->end())
            {
                if (const std::string* name = found->second.GetText(); name != nullptr && !name->empty())
                {
                    screen = *name;
                }
            }
        }
        ScreenManager* manager = ScreenManager::Instance().Get();
        IScreenStack* layer = manager != nullptr ? manager->GetLayer(ScreenManager::DEFAULT_LAYER_NAME) : nullptr;
        if (layer == nullptr)
        {
            co_return;
        }
        ScreenRequest request = ScreenRequest::Named(screen);
        // Captures the shared pointer by value, which keeps the map alive until the pushed screen
        // is set up, even though the entry has left the list and this loop may have moved on.
        request.setup = [values](UIScreen& pushed)
        {
            EngineLib::ModelContext* context = pushed.modelContext();
            if (context != nullptr && values != nullptr)
            {
                context->SetValues(*values);
                // Marks the keys dirty after the values are in, so the popup's context treats the
                // whole set as changed.
                context->SetAllKeysDirty();
            }
        };
        layer->PushScreen(std::move(request));
        // Waits a frame and then until the village is on top again, which means the popup has
        // closed. This is what keeps the popups one at a time.
        co_yield Engine::Waits::NextFrame{};
        while (!IsSettledOnTop())
        {
            co_yield Engine::Waits::NextFrame{};
        }
    }
    if (const ModelBinding::DisplayList list = m_session->completedObjectiveContexts.Value())
    {
        list->clear();
    }
}

} // namespace Scripts
