#pragma once
/// Lets a field table hold a `Core::Value`: a template writes it as text,
/// and code may put any value there. A dictionary of such values is how a
/// template gives a component extra display values
/// (<context><item key="Name" value="InventoryUnits"/></context>).
///
/// Include this header wherever a field table lists a member of this kind.

#include <string>
#include <string_view>

#include "CoreLib/Values/Value.h"
#include "Engine/Templates/FieldKinds.h"

template <>
struct Core::Fields::StorageFor<Core::Value>
{
    static StorageType Make()
    {
        return Engine::FieldKinds::MakeValueKind<Core::Value>("value",
                                                              [](void* storage, std::string_view text)
                                                              {
                                                                  *static_cast<Core::Value*>(storage) =
                                                                      Core::Value(std::string(text));
                                                                  return true;
                                                              });
    }
};
