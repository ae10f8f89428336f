#pragma once
/// Animation content: controllers, clips and timelines as assets of the
/// catalog, read from XML through their field tables, with the clips and
/// sprites they name loaded with them.
///
/// Catalog kinds: "AnimatorController", "AnimationClip" and "TimelineAsset".
/// Component fields of type `std::shared_ptr<AnimatorController>` and
/// `std::shared_ptr<TimelineAsset>` are set by templates from an address.

#include <functional>
#include <memory>
#include <string_view>

#include "Engine/Animation/AnimatorController.h"
#include "Engine/Animation/Timeline.h"
#include "Engine/Content/Asset.h"
#include "Engine/Templates/FieldKinds.h"

namespace Engine
{

class ContentCatalog;

class AnimatorControllerAsset final : public Asset
{
public:
    std::shared_ptr<AnimatorController> controller;
    std::string_view Kind() const override { return "AnimatorController"; }
};

class AnimationClipAsset final : public Asset
{
public:
    std::shared_ptr<AnimationClip> clip;
    std::string_view Kind() const override { return "AnimationClip"; }
};

class TimelineAssetAsset final : public Asset
{
public:
    std::shared_ptr<TimelineAsset> timeline;
    std::string_view Kind() const override { return "TimelineAsset"; }
};

using AssetFetch = std::function<std::shared_ptr<Asset>(std::string_view address)>;

/// Each reads one XML document (throwing XmlReadError with file and line) and loads what it names.
std::shared_ptr<AnimatorController> ReadAnimatorController(std::string_view text, std::string_view sourceName,
                                                           const AssetFetch& fetch);
std::shared_ptr<AnimationClip> ReadAnimationClip(std::string_view text, std::string_view sourceName,
                                                 const AssetFetch& fetch);
std::shared_ptr<TimelineAsset> ReadTimeline(std::string_view text, std::string_view sourceName,
                                            const AssetFetch& fetch);

/// Lets the catalog read the three kinds.
void ServeAnimationAssets(ContentCatalog& catalog);

template <>
struct AssetKind<AnimatorController>
{
    static constexpr std::string_view NAME = "animator controller";
    static std::shared_ptr<AnimatorController> From(const std::shared_ptr<Asset>& asset)
    {
        const auto typed = std::dynamic_pointer_cast<AnimatorControllerAsset>(asset);
        return typed != nullptr ? typed->controller : nullptr;
    }
};

template <>
struct AssetKind<TimelineAsset>
{
    static constexpr std::string_view NAME = "timeline";
    static std::shared_ptr<TimelineAsset> From(const std::shared_ptr<Asset>& asset)
    {
        const auto typed = std::dynamic_pointer_cast<TimelineAssetAsset>(asset);
        return typed != nullptr ? typed->timeline : nullptr;
    }
};

} // namespace Engine
