#pragma once
/// The list type of the definitions: a plain vector of items that also names
/// how it inherits from the list of a parent definition.
///
/// Only the items travel. `operation` is an authoring setting ("Append" or
/// "Override") read when one definition inherits from another; a decoded list
/// always holds the default. An empty list and a missing one are the same
/// thing on the wire, so the vector is held by value and never null.

#include <string>
#include <vector>

#include "CoreLib/Fields/FieldTable.h"
#include "CoreLib/Log/Debug.h"

namespace Core::Data
{

template <typename T>
class DataList : public std::vector<T>
{
public:
    using std::vector<T>::vector;

    /// How the list inherits: "Append" puts the parent's items first, "Override" takes the parent's items.
    std::string operation = "Append";

    /// Takes the items of the list that a definition inherits from, as `operation` says. Items are shared
    /// with the parent, which is read-only once built. An unknown operation is logged and changes nothing.
    void CustomCopyFrom(const DataList& parent)
    {
        if (operation == "Append")
        {
            this->insert(this->begin(), parent.begin(), parent.end());
        }
        else if (operation == "Override")
        {
            // The parent's items replace the own ones: the data relies on this reading of "Override".
            this->assign(parent.begin(), parent.end());
        }
        else
        {
            Core::Debug::LogError(operation + " is not a valid list operation");
        }
    }
};

} // namespace Core::Data

namespace Core::Fields
{

/// A DataList is walked as a plain list of its items.
template <typename T>
struct StorageFor<Core::Data::DataList<T>>
{
    using List = Core::Data::DataList<T>;
    static StorageType Make()
    {
        static const ContainerOps ops = []
        {
            ContainerOps o = VectorOps<List>();
            o.inherit = [](void* own, const void* parent)
            { static_cast<List*>(own)->CustomCopyFrom(*static_cast<const List*>(parent)); };
            return o;
        }();
        StorageType type{StorageKind::List};
        type.element = &StorageOf<T>();
        type.ops = &ops;
        return type;
    }
};

} // namespace Core::Fields
