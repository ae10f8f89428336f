/*
 * Turns XML text into controllers, clips and timelines and registers catalog readers that wrap
 * them as assets. Each Read function fills a new record from the XML first and then loads the
 * assets it names through the given fetch. The readers share one fetch that asks the catalog
 * itself, so loading one asset can call back into the catalog before the first reader has
 * returned.
 */
#include "Engine/Animation/AnimationAssets.h"

#include "CoreLib/Fields/XmlReader.h"
#include "Engine/Content/ContentCatalog.h"

namespace Engine
{

std::shared_ptr<AnimatorController> ReadAnimatorController(std::string_view text, std::string_view sourceName,
                                                           const AssetFetch& fetch)
{
    auto controller = std::make_shared<AnimatorController>();
    Core::Fields::ReadXml(*controller, text, sourceName);
    controller->LoadAssets(fetch);
    return controller;
}

std::shared_ptr<AnimationClip> ReadAnimationClip(std::string_view text, std::string_view sourceName,
                                                 const AssetFetch& fetch)
{
    auto clip = std::make_shared<AnimationClip>();
    Core::Fields::ReadXml(*clip, text, sourceName);
    // Must follow ReadXml, because it walks the tracks and keys the XML supplied. A sprite that
    // cannot be loaded is logged there, and the clip is still returned.
    clip->LoadSprites(fetch);
    return clip;
}

std::shared_ptr<TimelineAsset> ReadTimeline(std::string_view text, std::string_view sourceName, const AssetFetch& fetch)
{
    auto timeline = std::make_shared<TimelineAsset>();
    Core::Fields::ReadXml(*timeline, text, sourceName, "Timeline");
    timeline->LoadAssets(fetch);
    return timeline;
}

namespace
{

} // namespace

void ServeAnimationAssets(ContentCatalog& catalog)
{
    // The catalog is captured by reference and each reader keeps a copy of this function, so the
    // catalog must outlive the readers and stay at the same address.
    const AssetFetch fetch = [&catalog](std::string_view address) { return catalog.ReadFirst(address); };
    catalog.AddReader("AnimatorController",
                      [fetch](const ContentLocation& location) -> std::vector<std::shared_ptr<Asset>>
                      {
                          auto asset = std::make_shared<AnimatorControllerAsset>();
                          // The asset is named by its address, while the file path goes to the
                          // parser as the source name.
                          asset->name = location.address;
                          asset->controller =
                              ReadAnimatorController(location.ReadText(), location.file.string(), fetch);
                          return {asset};
                      });
    catalog.AddReader("AnimationClip",
                      [fetch](const ContentLocation& location) -> std::vector<std::shared_ptr<Asset>>
                      {
                          auto asset = std::make_shared<AnimationClipAsset>();
                          // This is separate from the clip's own name, which comes from the XML
                          // and appears in the clip's log messages.
                          asset->name = location.address;
                          asset->clip = ReadAnimationClip(location.ReadText(), location.file.string(), fetch);
                          return {asset};
                      });
    catalog.AddReader("TimelineAsset",
                      [fetch](const ContentLocation& location) -> std::vector<std::shared_ptr<Asset>>
                      {
                          auto asset = std::make_shared<TimelineAssetAsset>();
                          asset->name = location.address;
                          asset->timeline = ReadTimeline(location.ReadText(), location.file.string(), fetch);
                          return {asset};
                      });
}

} // namespace Engine
