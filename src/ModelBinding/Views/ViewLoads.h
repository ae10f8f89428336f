#pragma once
/// The engine object inside a loaded asset, for views that load textures and
/// sprites by reference or address: none when the load gave nothing.

#include <memory>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Content/Asset.h"

namespace ModelBinding::ViewLoads
{

inline Core::Task<std::shared_ptr<Engine::Texture>> TextureOf(Core::Task<std::shared_ptr<Engine::TextureAsset>> load)
{
    std::shared_ptr<Engine::TextureAsset> asset = co_await load;
    co_return asset != nullptr ? asset->texture : nullptr;
}

inline Core::Task<std::shared_ptr<Engine::Sprite>> SpriteOf(Core::Task<std::shared_ptr<Engine::SpriteAsset>> load)
{
    std::shared_ptr<Engine::SpriteAsset> asset = co_await load;
    co_return asset != nullptr ? asset->sprite : nullptr;
}

} // namespace ModelBinding::ViewLoads
