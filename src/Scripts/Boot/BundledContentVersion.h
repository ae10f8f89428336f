#pragma once
/// The content version that an offline client's own server expects: the one
/// the client was built with, so the content check installs the bundled pack
/// and never waits for a download.

#include "CoreLib/Values/Object.h"
#include "EngineLib/Assets/CatalogServices.h"

namespace Scripts
{

class BundledContentVersion final : public EngineLib::IContentVersionSource, public Core::Object
{
public:
    static constexpr int VERSION = 1;
    std::optional<int> GetServerGameDataVersion() const override { return VERSION; }
};

} // namespace Scripts
