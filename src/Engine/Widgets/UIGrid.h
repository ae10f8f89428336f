#pragma once
/// Layouts of an object's children: a grid of equal cells, and a table whose
/// columns and rows take the size of their widest and tallest content.
///
/// Both lay out when they start and again whenever asked (Reposition, or
/// `repositionNow` before the frame is drawn); inactive children take no place
/// unless `hideInactive` is off. The pivot says which corner of the laid-out
/// block sits at the object's origin: top-left by default.

#include <vector>

#include <glm/glm.hpp>

#include "Engine/Scene/Component.h"
#include "Engine/Widgets/IPositionContainer.h"
#include "Engine/Widgets/UIEvents.h"

namespace Engine
{

class UIWidget;

class UIGrid : public Component, public IPositionContainer
{
    QUARRIN_COMPONENT(UIGrid)

public:
    enum class Arrangement
    {
        Horizontal,
        Vertical,
    };
    enum class Sorting
    {
        None,
        Alphabetic,
    };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    float cellWidth = 200.0F;
    float cellHeight = 200.0F;
    /// Cells per row (horizontal) or column (vertical); 0 puts them all on one line.
    int maxPerLine = 0;
    glm::vec2 pivot{0.0F, 1.0F};
    bool hideInactive = true;
    bool repositionNow = false;
    CallList onReposition;

    std::vector<Transform*> GetChildList() override;
    void Reposition() override;

protected:
    void OnStart() override;
    void OnLateUpdate() override;
};

class UITable : public Component, public IPositionContainer
{
    QUARRIN_COMPONENT(UITable)

public:
    enum class Direction
    {
        Down,
        Up,
    };

    /// Children per row; 0 puts them all on one row.
    int columns = 0;
    Direction direction = Direction::Down;
    /// Space around every cell, in design units.
    glm::vec2 padding{0.0F};
    glm::vec2 pivot{0.0F, 1.0F};
    bool hideInactive = true;
    bool repositionNow = false;
    CallList onReposition;

    std::vector<Transform*> GetChildList() override;
    void Reposition() override;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    std::vector<UIWidget*> m_scratch;
};

} // namespace Engine
