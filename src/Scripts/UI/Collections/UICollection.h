#pragma once
/// The game's list widget: one clone of an item template per data element,
/// under a layout container, each handed with its element and index to a
/// mapping function that usually fills the item's model context.
///
/// A regeneration keeps the items it already has up to the new size, so
/// refreshing a list of the same length clones nothing; surplus items are
/// destroyed. With a layout component on the collection's object the items are
/// laid out at the end of the frame, and `elementsGeneratedEvent` is raised
/// first, before the mapping of a data-bound generation.

#include <functional>
#include <string>
#include <vector>

#include "CoreLib/Log/Debug.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/IPositionContainer.h"
#include "Engine/Widgets/UIScrollView.h"
#include "Scripts/UI/Screens/IScreenTransitioner.h"

namespace Scripts
{

class UICollection final : public Engine::Component
{
    QUARRIN_COMPONENT(UICollection)

public:
    template <typename T>
    using MappingFunction = std::function<void(const T& data, Engine::SceneObject& item, int index)>;

    // Set on the template.
    Engine::Handle<Engine::SceneObject> m_template;
    int m_size = 0;
    int m_visualLimit = 0;
    Engine::Handle<Engine::UIScrollView> m_scrollView;

    CallbackList<> elementsGeneratedEvent;

    /// Makes one item per element (at most `m_visualLimit` when it is above 0) and maps each.
    template <typename T>
    void Generate(const std::vector<T>& data, const MappingFunction<T>& map)
    {
        const int count = static_cast<int>(data.size());
        m_size = m_visualLimit > 0 ? std::min(m_visualLimit, count) : count;
        Generate();
        for (int index = 0; index < m_size; ++index)
        {
            // A mapping function may clear the collection under the loop.
            if (static_cast<size_t>(index) >= m_items.size() || !m_items[static_cast<size_t>(index)])
            {
                Core::Debug::LogErrorF(
                    "Model Collection massive-failure-dodge. \U0001F99F Wanted {} things, got null trying to "
                    "do {}'th thing",
                    m_size, index);
                return;
            }
            map(data[static_cast<size_t>(index)], *m_items[static_cast<size_t>(index)], index);
        }
    }
    /// Exactly `size` items without data.
    void Generate(int size);
    void Generate();
    /// Appends one item, handed to `populate` before it joins; lays out at once.
    void Add(const std::function<void(Engine::SceneObject& item)>& populate);
    void Clear();

    int Length() const { return static_cast<int>(m_items.size()); }
    Engine::SceneObject* operator[](int index) const;
    bool GetIndexOf(const Engine::SceneObject& item, int& index) const;
    Engine::IPositionContainer* positioner();
    /// Takes the scroll view around the collection's object as `m_scrollView` when none is set.
    void FindScrollViewInParents();

protected:
    void OnStart() override;

private:
    Engine::SceneObject* MakeItem();
    void HandleRepositioning();

    std::vector<Engine::Handle<Engine::SceneObject>> m_items;
    Engine::IPositionContainer* m_positioner = nullptr;
};

} // namespace Scripts
