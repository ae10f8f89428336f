#pragma once
/// Tiles as template assets: a field holding a tile names its catalog address.

#include <memory>

#include "Engine/Templates/FieldKinds.h"
#include "Engine/Tiles/TileMap.h"

namespace Engine
{

template <>
struct AssetKind<Tile>
{
    static constexpr std::string_view NAME = "tile";
    static std::shared_ptr<Tile> From(const std::shared_ptr<Asset>& asset)
    {
        const auto typed = std::dynamic_pointer_cast<TileAsset>(asset);
        return typed != nullptr ? typed->tile : nullptr;
    }
};

} // namespace Engine
