/*
 * Builds a material from XML in two steps: the field tables fill a plain MaterialDescription, then
 * ReadMaterial turns that into a Material, loading each named picture through a callback.
 * ServeMaterialAssets registers this with the catalog and passes the catalog's own lookup as the
 * callback, so pictures load while their material is being read.
 */
#include "Engine/Render/MaterialAssets.h"

#include "CoreLib/Fields/XmlReader.h"
#include "Engine/Content/ContentCatalog.h"
#include "Engine/Render/Material.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

// The quoted names are those used in the document and may differ from the members: `textures` is
// read from "texture" elements and `ints` from "int" elements, placed directly under the root as
// the header's example shows.
QUARRIN_DEFINE_RECORD(MaterialTextureInput, "Engine.MaterialTextureInput", void,
                      {Field<&MaterialTextureInput::input>("input", 0),
                       Field<&MaterialTextureInput::address>("address", 0)})

QUARRIN_DEFINE_RECORD(MaterialIntInput, "Engine.MaterialIntInput", void,
                      {Field<&MaterialIntInput::input>("input", 0), Field<&MaterialIntInput::value>("value", 0)})

QUARRIN_DEFINE_RECORD(MaterialDescription, "Engine.MaterialDescription", void,
                      {Field<&MaterialDescription::shader>("shader", 0), Field<&MaterialDescription::tint>("tint", 0),
                       Field<&MaterialDescription::textures>("texture", 0, XML_UNWRAPPED),
                       Field<&MaterialDescription::ints>("int", 0, XML_UNWRAPPED)})

std::shared_ptr<Material> ReadMaterial(std::string_view text, std::string_view sourceName,
                                       const std::function<std::shared_ptr<Asset>(std::string_view)>& fetch)
{
    MaterialDescription description;
    Core::Fields::ReadXml(description, text, sourceName, "Material");
    auto material = std::make_shared<Material>(description.shader);
    material->tint = description.tint;
    for (const MaterialTextureInput& input : description.textures)
    {
        // An address that yields no texture ends the whole read with an error, so no half-filled
        // material reaches the caller.
        std::shared_ptr<Texture> texture = AssetKind<Texture>::From(fetch ? fetch(input.address) : nullptr);
        if (texture == nullptr)
        {
            throw Core::Fields::XmlReadError(std::string(sourceName), 0,
                                             "The material's input '" + input.input + "' names no picture at '" +
                                                 input.address + "'");
        }
        material->SetTexture(input.input, std::move(texture));
    }
    for (const MaterialIntInput& input : description.ints)
    {
        // Inputs are stored by name, so when a document repeats one, the last entry wins.
        material->SetInt(input.input, input.value);
    }
    return material;
}

void ServeMaterialAssets(ContentCatalog& catalog)
{
    // The reader holds the catalog by reference, so it must not be called after the catalog is
    // gone.
    catalog.AddReader("Material",
                      [&catalog](const ContentLocation& location) -> std::vector<std::shared_ptr<Asset>>
                      {
                          const auto fetch = [&catalog](std::string_view address)
                          { return catalog.ReadFirst(address); };
                          auto asset = std::make_shared<MaterialAsset>();
                          asset->name = location.address;
                          asset->material = ReadMaterial(location.ReadText(), location.file.string(), fetch);
                          // Bake also gives this name to the textures it makes, so a baked picture
                          // carries its material's address.
                          asset->material->name = location.address;
                          return {asset};
                      });
}

} // namespace Engine
