#pragma once
/// A named node of a path tree: a root named hero has the path /user/hero,
/// its child named arm /user/hero/arm.

#include <memory>
#include <string>

#include "CoreLib/Text/Format.h"

namespace Shared::Globals
{

struct ActorMetaData
{
    std::string Name;
    std::shared_ptr<ActorMetaData> Parent;
    std::string Path;

    ActorMetaData(std::string name, std::shared_ptr<ActorMetaData> parent)
        : Name(std::move(name)), Parent(std::move(parent)),
          Path(Core::Format("{0}/{1}", Parent ? Parent->Path : std::string("/user"), Name))
    {
    }
};

} // namespace Shared::Globals
