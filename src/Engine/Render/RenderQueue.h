#pragma once
/// What a drawable needs of a component that draws its children at one place
/// in the frame's order (a widget panel): that place, so that scene renderers
/// placed among widgets can stand just in front of it or just behind it.

namespace Engine
{

class IRenderQueueOwner
{
public:
    virtual ~IRenderQueueOwner() = default;
    /// The sorting layer and the order in layer at which the owner draws;
    /// false while it has no place (a widget outside any panel).
    virtual bool TryGetRenderQueue(int& sortingLayer, int& queue) const = 0;
};

} // namespace Engine
