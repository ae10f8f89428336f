#pragma once
/// What a renderer draws with beyond the sprite itself: a texture that
/// replaces the sprite's (such as a palette applied ahead of time) and a tint.
///
/// Only the stock blend modes exist on every driver, so effects are baked into
/// textures on the processor and cached; a material carries the result.

#include <memory>
#include <string>

#include "Engine/Render/Color.h"
#include "Engine/Render/Texture.h"

namespace Engine
{

class Material
{
public:
    std::string name;
    Color tint;
    /// The baked picture for a given source texture, or null to use the source.
    virtual const Texture* Resolve(const Texture* source) { return source; }
    virtual ~Material() = default;
};

} // namespace Engine
