#pragma once
/// What the interface needs of the game's colour table: a colour by its id,
/// its six hexadecimal digits, and a text wrapped in its colour tag.

#include <string>
#include <string_view>

#include "Engine/Render/Color.h"

namespace EngineLib
{

class IGameColorDefinition
{
public:
    virtual ~IGameColorDefinition() = default;

    virtual Engine::Color GetTintForColorID(std::string_view id) const = 0;
    virtual std::string ColorCodeText(std::string_view text, std::string_view colorId) = 0;
    virtual std::string GetHexColorOfColorID(std::string_view id) = 0;
};

} // namespace EngineLib
