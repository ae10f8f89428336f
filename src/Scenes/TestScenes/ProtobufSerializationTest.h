#pragma once
/// The codec check of its test scene: when it first runs, a game-data record
/// with an item policy under each of its three look-ups goes through the wire
/// form and back, and both ends are written to the console log.

#include "Engine/Scene/Component.h"

namespace Scenes
{

class ProtobufSerializationTest final : public Engine::Component
{
    QUARRIN_COMPONENT(ProtobufSerializationTest)

protected:
    void OnStart() override;
};

} // namespace Scenes
