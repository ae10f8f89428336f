#pragma once
/// The companions of the item collections that adjust layouts: a container
/// laid out again whenever its children change, a grid whose items per line
/// follow a widget's size, a grid of items that folds into one line and back,
/// and the staggered entrance of a group of tweens.
///
/// All are main-thread components whose state is only their fields; a
/// subscription they take ends with them.

#include <cstdint>
#include <vector>

#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class IPositionContainer;
class SceneObject;
class TweenAlpha;
class TweenTransform;
class UIGrid;
class UIScrollView;
class UITweener;
class UIWidget;
} // namespace Engine

namespace Scripts
{

class UICollection;

/// Lays its container out again whenever the children of its object change.
class UILayoutUpdater final : public Engine::Component
{
    QUARRIN_COMPONENT(UILayoutUpdater)

public:
    Engine::Handle<Engine::UIWidget> m_widgetContainer;

protected:
    void OnCreate() override;
    void OnChildrenChanged() override;

private:
    Engine::IPositionContainer* m_layout = nullptr;
};

/// Sets its grid's items per line to what fits in a widget, along the grid's arrangement.
class UIGridAutoFitContents final : public Engine::Component
{
    QUARRIN_COMPONENT(UIGridAutoFitContents)

public:
    Engine::Handle<Engine::UIGrid> grid;
    Engine::Handle<Engine::UIWidget> widget;

    /// Integer cells: a cell size that truncates to 0 gives 0 per line (all on one line).
    void Fit();

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    std::uint32_t m_listener = 0;
};

/// Moves the items of a grid into a single line of slots and back, each along its own transform tween.
class GridToLine final : public Engine::Component
{
    QUARRIN_COMPONENT(GridToLine)

public:
    Engine::Handle<Engine::UIGrid> grid;
    bool isGrid = false;
    std::vector<Engine::Handle<Engine::TweenTransform>> tweenList;
    std::vector<Engine::Handle<Engine::SceneObject>> finalPosChildren;
    std::vector<Engine::Handle<Engine::SceneObject>> iniPos;
    Engine::Handle<Engine::SceneObject> finalPos;
    Engine::Handle<Engine::SceneObject> initialPos;
    Engine::Handle<Engine::SceneObject> gridScroll;
    Engine::Handle<Engine::SceneObject> lineScroll;
    Engine::Handle<Engine::TweenTransform> monsterInfoTween;
    Engine::Handle<Engine::TweenAlpha> baseBG;
    Engine::Handle<Engine::TweenAlpha> lineBG;
    Engine::Handle<Engine::UIScrollView> parentScroll;
    /// Seconds before a return to the grid counts as done; the first item tween's duration once set up.
    float timer = 1.0F;

    void ToLine();
    void ToGrid();

protected:
    void OnStart() override;

private:
    Engine::Routine SetUp();
    Engine::Routine FinishToGrid();
    /// Plays item i's tween from where the item is now to `target`, dragging `scroll` from then on.
    void MoveItem(size_t index, Engine::SceneObject* target, Engine::UIScrollView* scroll);
    void MoveUnder(Engine::SceneObject* parent);
};

/// Starts a group of tweens one after another: the items of a collection, its own object's tweens, or a list.
class TweenOffset final : public Engine::Component
{
    QUARRIN_COMPONENT(TweenOffset)

public:
    float _startingDelayOffset = 0.0F;
    float _delayOffset = 0.0F;
    bool _targetTweensInChildren = true;
    Engine::Handle<UICollection> _uiCollection;
    std::vector<Engine::Handle<Engine::UITweener>> _explicitTweens;

    bool ShowExplicitTweens() const { return !_targetTweensInChildren && !_uiCollection; }
    std::vector<Engine::UITweener*> Targets() const;
    /// At the end of the frame, each target from its beginning after `_startingDelayOffset` + i x `_delayOffset`.
    void Play();
    void HandleUICollectionGenerated() { Play(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ResetTargets() const;

    std::uint32_t m_generated = 0;
};

} // namespace Scripts
