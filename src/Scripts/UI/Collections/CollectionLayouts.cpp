/*
 * Holds four separate UI components that arrange or animate groups of widgets; they share no
 * state. Two deal with layout: one repositions a container when its children change, the other
 * recomputes a grid's line length when a widget changes size. GridToLine moves the items of a grid
 * to the places of a line and back. Its SetUp routine runs shortly after the start and records the
 * items and both sets of places, which ToLine and ToGrid then use, with isGrid telling which of
 * the two may act. TweenOffset plays a group of tweens with growing delays.
 */
#include "Scripts/UI/Collections/CollectionLayouts.h"

#include "CoreLib/Math/Arithmetic.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/IPositionContainer.h"
#include "Engine/Widgets/Tweens.h"
#include "Engine/Widgets/UIGrid.h"
#include "Engine/Widgets/UIScrollView.h"
#include "Engine/Widgets/UIWidget.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"
#include "Scripts/UI/Collections/UICollection.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(UILayoutUpdater, "Scripts.UILayoutUpdater", Engine::Component,
                         QUARRIN_FIELDS(Field<&UILayoutUpdater::m_widgetContainer>("m_widgetContainer", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(UIGridAutoFitContents, "Scripts.UIGridAutoFitContents", Engine::Component,
                         QUARRIN_FIELDS(Field<&UIGridAutoFitContents::grid>("grid", 0),
                                        Field<&UIGridAutoFitContents::widget>("widget", 0)),
                         QUARRIN_OPERATIONS())

QUARRIN_DEFINE_COMPONENT(
    GridToLine, "Scripts.GridToLine", Engine::Component,
    QUARRIN_FIELDS(Field<&GridToLine::finalPos>("finalPos", 0), Field<&GridToLine::initialPos>("initialPos", 0),
                   Field<&GridToLine::lineScroll>("lineScroll", 0),
                   Field<&GridToLine::monsterInfoTween>("monsterInfoTween", 0), Field<&GridToLine::baseBG>("baseBG", 0),
                   Field<&GridToLine::lineBG>("lineBG", 0), Field<&GridToLine::timer>("timer", 0)),
    QUARRIN_OPERATIONS(Operation<&GridToLine::ToLine>("ToLine"), Operation<&GridToLine::ToGrid>("ToGrid")))

QUARRIN_DEFINE_COMPONENT(TweenOffset, "Scripts.TweenOffset", Engine::Component,
                         QUARRIN_FIELDS(Field<&TweenOffset::_startingDelayOffset>("_startingDelayOffset", 0),
                                        Field<&TweenOffset::_delayOffset>("_delayOffset", 0),
                                        Field<&TweenOffset::_targetTweensInChildren>("_targetTweensInChildren", 0),
                                        Field<&TweenOffset::_uiCollection>("_uiCollection", 0),
                                        Field<&TweenOffset::_explicitTweens>("_explicitTweens", 0)),
                         QUARRIN_OPERATIONS(Operation<&TweenOffset::Play>("Play")))

// The layout updater

void UILayoutUpdater::OnCreate()
{
    // The layout is looked up once, on the assigned container or else on this object. One added
    // later is not noticed, and without any layout a change of children does nothing.
    Engine::SceneObject& container = m_widgetContainer ? m_widgetContainer->Object() : Object();
    m_layout = container.GetComponent<Engine::IPositionContainer>();
}

void UILayoutUpdater::OnChildrenChanged()
{
    if (m_layout != nullptr)
    {
        m_layout->Reposition();
    }
}

// The auto-fit grid

void UIGridAutoFitContents::OnStart()
{
    // A grid or widget set on the template is kept; only an unset one is looked for on this
    // object.
    if (!grid)
    {
        if (auto* own = Object().GetComponent<Engine::UIGrid>())
        {
            grid = own->HandleAs<Engine::UIGrid>();
        }
    }
    if (!widget)
    {
        if (auto* own = Object().GetComponent<Engine::UIWidget>())
        {
            widget = own->HandleAs<Engine::UIWidget>();
        }
    }
    if (Engine::UIWidget* watched = widget.Get())
    {
        // The listener captures this, which is why its id is kept and OnDestroy removes it.
        m_listener = watched->onDimensionsChanged.AddListener([this](const Core::Value&) { Fit(); });
    }
    // The event tells of changes only, so the size at the start needs a call of its own.
    Fit();
}

void UIGridAutoFitContents::OnDestroy()
{
    // The widget can be gone before this component, and an id of 0 means that nothing was
    // subscribed.
    if (Engine::UIWidget* watched = widget.Get(); watched != nullptr && m_listener != 0)
    {
        watched->onDimensionsChanged.RemoveListener(m_listener);
    }
    m_listener = 0;
}

void UIGridAutoFitContents::Fit()
{
    Engine::UIGrid* fitted = grid.Get();
    const Engine::UIWidget* measured = widget.Get();
    if (fitted == nullptr || measured == nullptr)
    {
        return;
    }
    const bool horizontal = fitted->arrangement == Engine::UIGrid::Arrangement::Horizontal;
    const int size = Core::Math::Saturate<int>(horizontal ? measured->Width() : measured->Height());
    const int cell = Core::Math::Saturate<int>(horizontal ? fitted->cellWidth : fitted->cellHeight);
    // Integer division counts whole cells only: a width of 500 with cells 120 wide gives 4, and
    // the 20 left over stay unused. A cell size of 0 gives 0 and avoids dividing by zero.
    fitted->maxPerLine = cell == 0 ? 0 : size / cell;
}

// The grid that folds into a line

void GridToLine::OnStart()
{
    StartRoutine(SetUp());
}

Engine::Routine GridToLine::SetUp()
{
    // The positions read below become the places the items return to, so whatever lays out the
    // grid has this long to finish.
    co_yield Engine::Waits::Seconds{0.1F};
    if (auto* own = Object().GetComponent<Engine::UIGrid>())
    {
        grid = own->HandleAs<Engine::UIGrid>();
    }
    tweenList.clear();
    for (size_t i = 0; i < Object().ChildCount(); ++i)
    {
        Engine::SceneObject& child = Object().Child(i);
        // Inactive children and those without a tween are left out, so an index here is not a
        // child index. With children A, B and C where B is inactive, A gets 0 and C gets 1.
        if (auto* tween = child.ActiveSelf() ? child.GetComponent<Engine::TweenTransform>() : nullptr)
        {
            tweenList.push_back(tween->HandleAs<Engine::TweenTransform>());
        }
    }
    finalPosChildren.clear();
    if (Engine::SceneObject* line = finalPos.Get())
    {
        for (size_t i = 0; i < line->ChildCount(); ++i)
        {
            if (line->Child(i).ActiveSelf())
            {
                finalPosChildren.push_back(line->Child(i).GetHandle());
            }
        }
    }
    if (Engine::SceneObject* parent = Object().Parent())
    {
        // The original parent is noted now because ToLine later hangs the grid under another one.
        gridScroll = parent->GetHandle();
        if (auto* scroll = parent->GetComponentInParent<Engine::UIScrollView>())
        {
            parentScroll = scroll->HandleAs<Engine::UIScrollView>();
        }
    }
    isGrid = true;
    if (!tweenList.empty() && tweenList.front())
    {
        // The first item's duration stands for all of them and replaces the timer set on the
        // template, which counts only when there are no items. FinishToGrid waits this long.
        timer = tweenList.front()->duration;
    }
    Engine::SceneObject* slots = initialPos.Get();
    if (slots != nullptr)
    {
        // The parent of the slots takes on the grid's place and scale first, so that the local
        // scales copied to the slots below are relative to a parent scaled like the grid.
        slots->GetTransform().SetWorldPosition(Object().GetTransform().WorldPosition());
        slots->GetTransform().SetLocalScale(Object().GetTransform().LocalScale());
    }
    iniPos.clear();
    for (size_t i = 0; i < tweenList.size(); ++i)
    {
        Engine::TweenTransform* tween = tweenList[i].Get();
        if (tween == nullptr || slots == nullptr)
        {
            // An empty handle keeps iniPos in step with tweenList. If item 1 is gone, the list
            // reads slot 0, empty, slot 2, and item 2 still returns to its own place.
            iniPos.emplace_back();
            continue;
        }
        // Each place is kept as an object of its own, since the tween takes objects as its ends
        // and the item itself will move away.
        Engine::SceneObject& slot = slots->CreateChild("iniPos" + std::to_string(i));
        slot.GetTransform().SetWorldPosition(tween->Object().GetTransform().WorldPosition());
        slot.GetTransform().SetLocalScale(tween->Object().GetTransform().LocalScale());
        iniPos.push_back(slot.GetHandle());
        tween->from = slot.GetHandle();
        if (i < finalPosChildren.size())
        {
            tween->to = finalPosChildren[i];
        }
    }
}

void GridToLine::MoveItem(size_t index, Engine::SceneObject* target, Engine::UIScrollView* scroll)
{
    // The index must lie within tweenList; both callers loop over that list. An item that is gone
    // or has no target is left as it is.
    Engine::TweenTransform* tween = tweenList[index].Get();
    if (tween == nullptr || target == nullptr)
    {
        return;
    }
    tween->ResetToBeginning();
    // From the item's own transform: each step goes that share of the way left, from wherever the item is.
    tween->from = tween->Object().GetHandle();
    tween->to = target->GetHandle();
    tween->SetEnabled(true);
    tween->PlayForward();
    if (auto* drag = tween->Object().GetComponent<Engine::UIDragScrollView>())
    {
        // Dragging an item has to move the view it is going to. With no such view the handle is
        // cleared, so the item does not keep the view it came from.
        drag->scrollView =
            scroll != nullptr ? scroll->HandleAs<Engine::UIScrollView>() : Engine::Handle<Engine::UIScrollView>{};
    }
}

void GridToLine::MoveUnder(Engine::SceneObject* parent)
{
    if (parent == nullptr)
    {
        return;
    }
    // Read before the change of parent and written back after it, so the grid does not jump on
    // screen when the two parents sit at different places.
    const glm::vec3 position = Object().GetTransform().WorldPosition();
    Object().SetParent(parent);
    Object().GetTransform().SetWorldPosition(position);
}

void GridToLine::ToLine()
{
    if (!isGrid)
    {
        return;
    }
    Engine::UIScrollView* lineView =
        lineScroll ? lineScroll->GetComponentInChildren<Engine::UIScrollView>(true) : nullptr;
    for (size_t i = 0; i < tweenList.size(); ++i)
    {
        // Items beyond the last place of the line get no target and do not move: with 5 items and
        // 3 places, items 3 and 4 stay.
        MoveItem(i, i < finalPosChildren.size() ? finalPosChildren[i].Get() : nullptr, lineView);
    }
    for (Engine::UITweener* tween :
         std::initializer_list<Engine::UITweener*>{monsterInfoTween.Get(), baseBG.Get(), lineBG.Get()})
    {
        if (tween != nullptr)
        {
            tween->SetEnabled(true);
            tween->PlayForward();
        }
    }
    // The state and the parent change at once, while the tweens are still to run. The way back
    // does both only after the wait.
    isGrid = false;
    MoveUnder(lineScroll.Get());
}

void GridToLine::ToGrid()
{
    // Since isGrid stays false until FinishToGrid is through, a call of ToLine during the way back
    // is ignored.
    if (isGrid)
    {
        return;
    }
    for (size_t i = 0; i < tweenList.size(); ++i)
    {
        MoveItem(i, i < iniPos.size() ? iniPos[i].Get() : nullptr, parentScroll.Get());
    }
    // The information panel stays where the line put it.
    for (Engine::UITweener* tween : std::initializer_list<Engine::UITweener*>{baseBG.Get(), lineBG.Get()})
    {
        if (tween != nullptr)
        {
            tween->SetEnabled(true);
            tween->PlayReverse();
        }
    }
    StartRoutine(FinishToGrid());
}

Engine::Routine GridToLine::FinishToGrid()
{
    // The grid stays under the line's parent until the items have had their tween time.
    co_yield Engine::Waits::Seconds{timer};
    isGrid = true;
    // The scroll view found at set-up is preferred; without one the grid goes back to its original
    // parent.
    MoveUnder(parentScroll ? &parentScroll->Object() : gridScroll.Get());
}

// The staggered tweens

void TweenOffset::OnCreate()
{
    if (UICollection* collection = _uiCollection.Get())
    {
        // The callback captures this, so OnDestroy has to take it off while the collection still
        // exists.
        m_generated = collection->elementsGeneratedEvent.Add([this] { HandleUICollectionGenerated(); });
    }
}

void TweenOffset::OnDestroy()
{
    if (UICollection* collection = _uiCollection.Get(); collection != nullptr && m_generated != 0)
    {
        collection->elementsGeneratedEvent.Remove(m_generated);
    }
    m_generated = 0;
}

void TweenOffset::OnStart()
{
    ResetTargets();
}

void TweenOffset::OnEnable()
{
    Play();
}

void TweenOffset::OnDisable()
{
    // Puts the tweens back to their first state, so the next enable does not begin with the end of
    // the last run on show.
    ResetTargets();
}

std::vector<Engine::UITweener*> TweenOffset::Targets() const
{
    std::vector<Engine::UITweener*> targets;
    // The sources exclude each other, in this order: children, collection, explicit list. An
    // assigned collection with no elements gives an empty result, and the explicit tweens are not
    // consulted. The list is built anew on each call, so it follows changes in the children or the
    // collection.
    if (_targetTweensInChildren)
    {
        Object().GetComponentsInChildren<Engine::UITweener>(targets);
        return targets;
    }
    if (const UICollection* collection = _uiCollection.Get())
    {
        for (int i = 0; i < collection->Length(); ++i)
        {
            Engine::SceneObject* item = (*collection)[i];
            // Items without a tween leave no gap, so the stagger in Play counts tweens and not
            // items.
            if (auto* tween = item != nullptr ? item->GetComponent<Engine::UITweener>() : nullptr)
            {
                targets.push_back(tween);
            }
        }
        return targets;
    }
    for (const auto& handle : _explicitTweens)
    {
        if (Engine::UITweener* tween = handle.Get())
        {
            targets.push_back(tween);
        }
    }
    return targets;
}

void TweenOffset::ResetTargets() const
{
    for (Engine::UITweener* tween : Targets())
    {
        tween->ResetToBeginning();
        // Sampling applies the starting state to the widget right away, without waiting for the
        // tween to run.
        tween->Sample(tween->TweenFactor(), false);
    }
}

void TweenOffset::Play()
{
    // The work runs later, when this component may already be destroyed; the handle then reads
    // null and nothing is played.
    auto self = HandleAs<TweenOffset>();
    EngineLib::BehaviourExtensions::RunOnEndOfFrameEx(
        *this,
        [self]
        {
            TweenOffset* offset = self.Get();
            if (offset == nullptr)
            {
                return;
            }
            // Collected at the end of the frame and not at the call, so items added in between
            // take part.
            const auto targets = offset->Targets();
            for (size_t i = 0; i < targets.size(); ++i)
            {
                Engine::UITweener& tween = *targets[i];
                tween.ResetToBeginning();
                // Replaces the tween's own delay. With a starting offset of 0.2 and a step of 0.1,
                // the first three tweens wait 0.2, 0.3 and 0.4 seconds.
                tween.delay = offset->_startingDelayOffset + offset->_delayOffset * static_cast<float>(i);
                tween.PlayForward();
            }
        });
}

} // namespace Scripts
