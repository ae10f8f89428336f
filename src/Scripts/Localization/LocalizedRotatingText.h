#pragma once
/// A label that cycles through several text ids, one every `delay` seconds of
/// game time, from the first again after the last. Each change takes the
/// current language's text, so it needs no subscription to language switches;
/// an id without text leaves the label as it was.

#include <string>
#include <vector>

#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Engine
{
class UILabel;
}

namespace Scripts
{

class LocalizedRotatingText final : public Engine::Component
{
    QUARRIN_COMPONENT(LocalizedRotatingText)

public:
    Engine::Handle<Engine::UILabel> label;
    /// At least one.
    std::vector<std::string> locIds;
    float delay = 0.33F;
    int currentIndex = 0;
    /// The game time of the next change.
    float nextUpdate = 0.0F;

protected:
    void OnUpdate() override;
};

} // namespace Scripts
