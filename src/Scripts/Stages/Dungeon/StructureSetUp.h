#pragma once
/// A marker that a dungeon's scene may carry on a structure. It does nothing
/// when it starts or on a frame; it only names the object for whoever looks.

#include "Engine/Scene/Component.h"

namespace Scripts
{

class StructureSetUp final : public Engine::Component
{
    QUARRIN_COMPONENT(StructureSetUp)

protected:
    void OnStart() override {}
    void OnUpdate() override {}
};

} // namespace Scripts
