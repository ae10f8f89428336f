#pragma once
/// Materials as content: a small XML document naming the shader, the tint and
/// the inputs, read through its field table, with the pictures it names loaded
/// with it.
///
///     <Material shader="Custom/Sprite 3D" tint="#FFFFFF">
///       <texture input="_PaletteMap" address="palettes/hero"/>
///       <int input="_Dimension" value="8"/>
///     </Material>
///
/// Catalog kind "Material"; component fields of type `std::shared_ptr<Material>`
/// are set by templates from its address.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "CoreLib/Fields/Record.h"
#include "Engine/Content/Asset.h"
#include "Engine/Render/Color.h"

namespace Engine
{

class ContentCatalog;
class Material;

struct MaterialTextureInput final : Core::Record
{
    QUARRIN_RECORD(MaterialTextureInput)

    std::string input;
    /// A texture's or a sprite's address; a sprite gives its whole picture.
    std::string address;
};

struct MaterialIntInput final : Core::Record
{
    QUARRIN_RECORD(MaterialIntInput)

    std::string input;
    int value = 0;
};

struct MaterialDescription final : Core::Record
{
    QUARRIN_RECORD(MaterialDescription)

    std::string shader = "Sprite";
    Color tint;
    std::vector<MaterialTextureInput> textures;
    std::vector<MaterialIntInput> ints;
};

/// Reads one document (an XmlReadError names the file and line, also for a picture that cannot be loaded).
std::shared_ptr<Material> ReadMaterial(std::string_view text, std::string_view sourceName,
                                       const std::function<std::shared_ptr<Asset>(std::string_view)>& fetch);

/// Lets the catalog read materials.
void ServeMaterialAssets(ContentCatalog& catalog);

} // namespace Engine
