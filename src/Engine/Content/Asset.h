#pragma once
/// Loaded content: the engine's kinds of asset, each a shared object that a
/// `Core::Value` can carry and that callers downcast by kind.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Values/Object.h"
#include "Engine/Scene/Template.h"

namespace Engine
{

class Texture;
struct Sprite;
struct Tile;
class AudioClip;
class Material;

class Asset : public Core::Object
{
public:
    std::string name;
    /// The kind's name as the catalog lists it: "Texture2D", "Sprite", "TextAsset", "AudioClip", "Material",
    /// "GameObject".
    virtual std::string_view Kind() const = 0;
};

class TextAsset final : public Asset
{
public:
    std::vector<uint8_t> bytes;
    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
    std::string_view Kind() const override { return "TextAsset"; }
};

class TextureAsset final : public Asset
{
public:
    std::shared_ptr<Texture> texture;
    std::string_view Kind() const override { return "Texture2D"; }
};

class SpriteAsset final : public Asset
{
public:
    std::shared_ptr<Sprite> sprite;
    std::string_view Kind() const override { return "Sprite"; }
};

class AudioClipAsset final : public Asset
{
public:
    std::shared_ptr<AudioClip> clip;
    std::string_view Kind() const override { return "AudioClip"; }
};

class TileAsset final : public Asset
{
public:
    std::shared_ptr<Tile> tile;
    std::string_view Kind() const override { return "Tile"; }
};

class MaterialAsset final : public Asset
{
public:
    std::shared_ptr<Material> material;
    std::string_view Kind() const override { return "Material"; }
};

class TemplateAsset final : public Asset
{
public:
    Template source;
    std::string_view Kind() const override { return "GameObject"; }
};

} // namespace Engine
