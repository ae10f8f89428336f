/*
 * Keeps handles to clones of one template and brings that list to a wanted length. A generation
 * reuses live items, destroys the surplus and has MakeItem fill gaps and the tail, then queues the
 * layout for the end of the frame and raises the generated event. Add and Clear lay out at once
 * and raise nothing. Because items are held by handle, one destroyed elsewhere reads as null and
 * is replaced by the next generation.
 */
#include "Scripts/UI/Collections/UICollection.h"

#include "Engine/Scene/SceneManager.h"
#include "Engine/Templates/Cloning.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Scheduling/BehaviourExtensions.h"
#include "Scripts/UI/UITypes.h"
#include "Scripts/UI/Widgets/WidgetUtilities.h"

namespace Scripts
{

QUARRIN_DEFINE_COMPONENT(UICollection, "Scripts.UICollection", Engine::Component,
                         QUARRIN_FIELDS(Field<&UICollection::m_template>("m_template", 0),
                                        Field<&UICollection::m_size>("m_size", 0),
                                        Field<&UICollection::m_visualLimit>("m_visualLimit", 0),
                                        Field<&UICollection::m_scrollView>("m_scrollView", 0)),
                         QUARRIN_OPERATIONS())

void UICollection::OnStart()
{
    if (Engine::SceneObject* itemTemplate = m_template.Get())
    {
        itemTemplate->SetActive(false);
    }
    // Items saved with the scene are laid out as they are; otherwise anything present goes.
    if (m_size != 0)
    {
        // The size is also nonzero when Generate or Add ran before the start, so items made that
        // early survive it.
        HandleRepositioning();
        return;
    }
    for (const Engine::Handle<Engine::SceneObject>& handle : m_items)
    {
        if (Engine::SceneObject* item = handle.Get())
        {
            Manager().Destroy(*item);
        }
    }
    m_items.clear();
}

void UICollection::FindScrollViewInParents()
{
    if (m_scrollView)
    {
        return;
    }
    // The search begins at the parent, so a scroll view on the collection's own object is not
    // taken.
    if (Engine::SceneObject* parent = Object().Parent())
    {
        if (auto* scroll = parent->GetComponentInParent<Engine::UIScrollView>())
        {
            m_scrollView = scroll->HandleAs<Engine::UIScrollView>();
        }
    }
}

Engine::IPositionContainer* UICollection::positioner()
{
    // A container once found is cached; while there is none, the lookup is repeated on the next
    // call.
    if (m_positioner == nullptr)
    {
        m_positioner = Object().GetComponent<Engine::IPositionContainer>();
    }
    return m_positioner;
}

Engine::SceneObject* UICollection::MakeItem()
{
    Engine::SceneObject* itemTemplate = m_template.Get();
    if (itemTemplate == nullptr)
    {
        Core::Debug::LogError("The collection " + Object().Name() + " has no item template");
        return nullptr;
    }
    // The clone is given the template's parent, so the template's place in the scene decides where
    // items go.
    Engine::SceneObject& item = Engine::CloneObject(*itemTemplate, itemTemplate->Parent(), GameComponentRegistry());
    // OnStart switches the template off, so the clone is switched on explicitly.
    item.SetActive(true);
    return &item;
}

void UICollection::Generate(int size)
{
    m_size = size;
    Generate();
}

void UICollection::Generate()
{
    // A negative size counts as 0 and removes all items. Going from 5 items to 3 keeps places 0 to
    // 2 and destroys 3 and 4; going from 3 to 5 keeps all three and clones two.
    const size_t wanted = static_cast<size_t>(std::max(m_size, 0));
    std::vector<Engine::Handle<Engine::SceneObject>> items;
    items.reserve(wanted);
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        Engine::SceneObject* old = m_items[i].Get();
        if (i < wanted)
        {
            // An item destroyed from outside keeps its place, which a new item takes below.
            items.push_back(m_items[i]);
        }
        else if (old != nullptr)
        {
            // Switched off first, so the surplus item stops showing even if its object outlives
            // this call.
            old->SetActive(false);
            Manager().Destroy(*old);
        }
    }
    for (Engine::Handle<Engine::SceneObject>& place : items)
    {
        // Filling the gap in place keeps the other indices: if item 1 of 4 is gone, its clone
        // becomes item 1 and items 2 and 3 stay put.
        if (place.Get() == nullptr)
        {
            Engine::SceneObject* made = MakeItem();
            place = made != nullptr ? made->GetHandle() : Engine::Handle<Engine::SceneObject>{};
        }
    }
    while (items.size() < wanted)
    {
        Engine::SceneObject* made = MakeItem();
        if (made == nullptr)
        {
            // MakeItem fails for want of a template, so further tries would only log the same
            // error. The list may now be shorter than m_size, which the data-bound Generate checks
            // for.
            break;
        }
        items.push_back(made->GetHandle());
    }
    m_items = std::move(items);

    // Without a container the items still exist, but neither the queued layout nor the event
    // follows.
    if (positioner() == nullptr)
    {
        return;
    }
    // The callback holds a handle, not this, because the component may be destroyed before the
    // frame ends.
    Engine::Handle<UICollection> self = HandleAs<UICollection>();
    EngineLib::BehaviourExtensions::RunOnEndOfFrameEx(*this,
                                                      [self]
                                                      {
                                                          if (UICollection* alive = self.Get())
                                                          {
                                                              alive->HandleRepositioning();
                                                          }
                                                      });
    elementsGeneratedEvent.Raise();
}

void UICollection::HandleRepositioning()
{
    try
    {
        if (Engine::IPositionContainer* layout = positioner())
        {
            layout->Reposition();
        }
        // Follows the layout so that the view is reset over items already in their new places; a
        // layout that throws skips it.
        if (Engine::UIScrollView* scroll = m_scrollView.Get())
        {
            TweenExtensions::SetActiveWithTweenHandling(scroll->Object(), true);
            scroll->ResetPosition();
        }
    }
    catch (const std::exception&)
    {
        // A layout that fails leaves the items where they are; the list itself is sound.
    }
}

void UICollection::Add(const std::function<void(Engine::SceneObject& item)>& populate)
{
    Engine::SceneObject* item = MakeItem();
    if (item == nullptr)
    {
        return;
    }
    if (populate)
    {
        // The item is not in the list yet, so Length and GetIndexOf do not count it during this
        // call.
        populate(*item);
    }
    m_items.push_back(item->GetHandle());
    m_size = static_cast<int>(m_items.size());
    if (Engine::IPositionContainer* layout = positioner())
    {
        layout->Reposition();
    }
}

void UICollection::Clear()
{
    // m_size is left as it was, so a later Generate without arguments makes that many items again.
    for (const Engine::Handle<Engine::SceneObject>& handle : m_items)
    {
        if (Engine::SceneObject* item = handle.Get())
        {
            Manager().Destroy(*item);
        }
    }
    m_items.clear();
    if (Engine::IPositionContainer* layout = positioner())
    {
        layout->Reposition();
    }
}

Engine::SceneObject* UICollection::operator[](int index) const
{
    // Null stands both for an index out of range and for an item that has been destroyed.
    if (index < 0 || static_cast<size_t>(index) >= m_items.size())
    {
        return nullptr;
    }
    return m_items[static_cast<size_t>(index)].Get();
}

bool UICollection::GetIndexOf(const Engine::SceneObject& item, int& index) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
    {
        if (m_items[i].Get() == &item)
        {
            index = static_cast<int>(i);
            return true;
        }
    }
    index = -1;
    return false;
}

} // namespace Scripts
