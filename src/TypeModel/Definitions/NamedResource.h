#pragma once
/// The base of every authored definition: known by its name within its kind
/// and by the string id of that name.
///
/// No object of exactly this class exists: every definition is of one of the
/// kinds that the include table lists, and travels under that kind's include
/// tag. `id` is stored beside the name and is whatever the data says; only
/// SetName derives it. Loaded definitions are shared as
/// `std::shared_ptr<const T>` and never change.

#include <cstdint>
#include <memory>
#include <string>

#include "CoreLib/Fields/FieldTable.h"
#include "TypeModel/Containers/DataList.h"

namespace Core::Data
{

class NamedResource : public Core::Record
{
    QUARRIN_RECORD(NamedResource)

public:
    NamedResource() = default;
    NamedResource(const NamedResource&) = default;
    NamedResource& operator=(const NamedResource&) = default;
    ~NamedResource() override = 0;

    /// Sets `name` and makes `id` its string id.
    void SetName(std::string newName);

    Core::RecordText name;
    /// The definition whose values fill this one's unset fields when the authoring tools apply inheritance.
    Core::RecordText copyFrom;
    DataList<std::string> tags;
    /// The presentation entry of this definition.
    Core::RecordText aesthetic;
    std::int32_t id = 0;
};

/// How definitions refer to one another: shared, and read-only once loaded.
template <typename T>
using DefinitionPtr = std::shared_ptr<const T>;

/// A definition list member: each item a whole definition.
template <typename T>
using DefinitionList = DataList<DefinitionPtr<T>>;

namespace Detail
{
/// The include table of NamedResource, in ascending tag order (NamedResourceIncludes.cpp).
std::vector<Core::Fields::IncludeInfo> NamedResourceIncludes();
} // namespace Detail

} // namespace Core::Data
