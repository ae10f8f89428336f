#pragma once
/// Field tables: each record type declares its fields once, and ordinary,
/// non-template walkers (wire, XML, JSON, copy, look-up by name) read them.
///
/// A field is a name, a wire number, flags and the storage type of its
/// member. A storage type describes a C++ member type (a scalar, RecordText,
/// an optional, a shared or by-value record, a vector or an ordered map) and
/// carries type-erased operations on a member of that type, so walkers never
/// need the C++ type. Storage types are made from the member type, so a table
/// entry is only `Field("maxLevel", 3, &EntityDefinition::maxLevel)`.
///
/// Tables are built on first use (function-local statics) and refer to other
/// types through functions, so records that include one another have no
/// static initialisation order.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <tsl/ordered_map.h>

#include "CoreLib/Fields/Record.h"
#include "CoreLib/Fields/RecordText.h"
#include "CoreLib/Time/DateTime.h"

namespace Core::Fields
{

struct TypeInfo;
using TypeGetter = const TypeInfo& (*)();

enum class StorageKind : std::uint8_t
{
    Bool,
    UInt8,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    Text,     ///< RecordText: may be absent
    String,   ///< std::string: always present (map keys, list items)
    Bytes,    ///< RecordBytes
    DateTime, ///< Core::DateTime
    Enum,     ///< an enumeration; `size` is its width in bytes, read and written as its underlying integer
    Record,   ///< a record held by value; `record` names its type
    Shared,   ///< std::shared_ptr to a record; `record` names the declared type
    Optional, ///< std::optional of `element`
    List,     ///< std::vector of `element`
    Map,      ///< tsl::ordered_map from `key` to `element`
    Custom,   ///< a value type of a higher layer (a vector, a colour, a scene reference); `custom` describes it
};

/// Field flags. Walkers may define more bits above FIRST_LOCAL.
enum FieldFlag : std::uint32_t
{
    NONE = 0,
    /// Written even when zero, empty or false.
    ALWAYS_WRITE = 1u << 0,
    /// Masked in every logged or exported object.
    SECRET = 1u << 1,
    /// Not taken from the parent when a definition inherits.
    NOT_INHERITED = 1u << 2,
    /// In XML, a list whose items stand directly in the owner, without a wrapper element.
    XML_UNWRAPPED = 1u << 3,
    /// In XML, a scalar written as an attribute rather than a child element.
    XML_ATTRIBUTE = 1u << 4,
    /// Not carried by the wire at all (members that do not travel have number 0 too).
    NO_WIRE = 1u << 5,
    FIRST_LOCAL = 1u << 16,
};

struct StorageType;

/// Operations on records held by value, optionals, shared records, lists and maps, through the member's address.
struct ContainerOps
{
    // Record held by value: the member itself as a record (a cast that the member type alone knows).
    Record* (*record)(void* storage) = nullptr;

    // Optional and Shared.
    bool (*has)(const void* storage) = nullptr;
    /// The contained value (Optional) or the pointee record (Shared), or null when absent.
    void* (*get)(void* storage) = nullptr;
    /// Makes the value present, default-constructed when it was absent, and returns it.
    /// For Shared it creates the declared type; use `setShared` for a subtype.
    void* (*emplace)(void* storage) = nullptr;
    void (*reset)(void* storage) = nullptr;
    /// Shared only: stores a record, after checking that it is of the declared type. False when it is not.
    bool (*setShared)(void* storage, std::shared_ptr<Record> record) = nullptr;
    std::shared_ptr<Record> (*getShared)(const void* storage) = nullptr;

    // List and Map.
    std::size_t (*size)(const void* storage) = nullptr;
    void* (*at)(void* storage, std::size_t index) = nullptr;
    /// List: appends a default element and returns it.
    void* (*append)(void* storage) = nullptr;
    void (*clear)(void* storage) = nullptr;
    /// Map: the key of entry `index`.
    const void* (*keyAt)(const void* storage, std::size_t index) = nullptr;
    /// Map: the value for `key` (whose type is the key's storage type), inserted default when missing.
    void* (*findOrInsert)(void* storage, const void* key) = nullptr;
    /// Map: a fresh default key, owned by the caller through `destroyKey`.
    void* (*newKey)() = nullptr;
    void (*destroyKey)(void* key) = nullptr;
    /// Map: whether an entry with `key` exists.
    bool (*contains)(const void* storage, const void* key) = nullptr;
    /// Map: puts an entry's value (from `at` or `findOrInsert`) back to its default.
    void (*resetValue)(void* value) = nullptr;
    /// List: takes a parent's items into a set list as the list's own inheritance operation says
    /// (see CopyFields.h); null for lists that simply keep their own items.
    void (*inherit)(void* own, const void* source) = nullptr;
    /// List of shared records: appends `record`, which the caller made as the declared item type; null for
    /// other lists.
    void (*appendShared)(void* storage, std::shared_ptr<Record>&& record) = nullptr;
};

/// One named value of an enumeration, for the text formats.
struct EnumName
{
    std::string_view name;
    std::int64_t value = 0;
};

/// A value type that the core walkers know only through these operations. Such members have no wire number
/// and are not carried by JSON; the XML reader reads them through `parse`, and copies go through `copy`.
struct CustomOps
{
    /// For messages: "vector", "colour", "component reference".
    std::string_view name;
    /// Reads a value from its text form; false when the text does not parse. Null for kinds without a text form.
    bool (*parse)(void* storage, std::string_view text) = nullptr;
    void (*copy)(void* target, const void* source) = nullptr;
    bool (*isUnset)(const void* storage) = nullptr;
    /// What a particular walker needs to know of the kind (the scene templates' references, for one); null for
    /// plain values.
    const void* detail = nullptr;
};

struct StorageType
{
    StorageKind kind = StorageKind::Int32;
    /// Width in bytes of an Enum.
    std::uint8_t size = 0;
    /// Enum: the names of its values, when the enumeration declares them (see StorageFor below); else null.
    std::span<const EnumName> (*enumNames)() = nullptr;
    /// Record and Shared: the record type (declared type for Shared).
    TypeGetter record = nullptr;
    /// Optional, List, Map: the element or value type.
    const StorageType* element = nullptr;
    /// Map: the key type.
    const StorageType* key = nullptr;
    const ContainerOps* ops = nullptr;
    /// Custom: its operations.
    const CustomOps* custom = nullptr;
};

struct FieldInfo
{
    /// The external name: XML, JSON, look-up. Kept as the data spells it, misspellings included.
    std::string_view name;
    /// The wire field number; 0 for a member that does not travel.
    std::uint32_t number = 0;
    std::uint32_t flags = NONE;
    const StorageType* type = nullptr;
    /// The member's storage inside an object of the owning type.
    void* (*address)(FieldOwner& owner) = nullptr;

    const void* Address(const FieldOwner& owner) const { return address(const_cast<FieldOwner&>(owner)); }
    bool Has(std::uint32_t flag) const { return (flags & flag) != 0; }
};

/// A subtype carried inside its root's message under an include tag.
struct IncludeInfo
{
    std::uint32_t tag = 0;
    TypeGetter type = nullptr;
};

struct TypeInfo
{
    /// The external full name, with points: "Core.Data.EntityDefinition".
    std::string_view name;
    /// The record class this one derives from, whose fields it also has; null for a root.
    TypeGetter base = nullptr;
    /// This class's own fields, in writing order.
    std::vector<FieldInfo> fields;
    /// Subtypes that a root (or intermediate class) carries by include, in ascending tag order.
    std::vector<IncludeInfo> includes;
    /// A new default object; null for an abstract class.
    std::shared_ptr<Record> (*create)() = nullptr;
    /// Whether `record` is of this type or derives from it.
    bool (*isInstance)(const FieldOwner& record) = nullptr;
    /// A record held by value (a small value type on the wire).
    bool isValueType = false;
    /// How a set value of this type takes its parent's when a definition inherits (see CopyFields.h), for
    /// containers that merge rather than keep their own items; made from a `CustomCopyFrom(const T&)` member.
    void (*customInherit)(Record& own, const Record& source) = nullptr;

    const TypeInfo* Base() const { return base != nullptr ? &base() : nullptr; }
    bool IsAbstract() const { return create == nullptr; }
    /// The field of this class or a base with that external name, or null.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// The field of this class or a base with that wire number, or null.
    const FieldInfo* FindField(std::uint32_t number) const;
};

// ---------------------------------------------------------------------------
// Storage types of C++ member types.

template <typename T>
struct StorageFor;

template <typename T>
const StorageType& StorageOf()
{
    static const StorageType type = StorageFor<T>::Make();
    return type;
}

#define QUARRIN_SCALAR_STORAGE(CppType, Kind)                                                                          \
    template <>                                                                                                        \
    struct StorageFor<CppType>                                                                                         \
    {                                                                                                                  \
        static StorageType Make()                                                                                      \
        {                                                                                                              \
            return StorageType{StorageKind::Kind};                                                                     \
        }                                                                                                              \
    };
QUARRIN_SCALAR_STORAGE(bool, Bool)
QUARRIN_SCALAR_STORAGE(std::uint8_t, UInt8)
QUARRIN_SCALAR_STORAGE(std::int32_t, Int32)
QUARRIN_SCALAR_STORAGE(std::uint32_t, UInt32)
QUARRIN_SCALAR_STORAGE(std::int64_t, Int64)
QUARRIN_SCALAR_STORAGE(std::uint64_t, UInt64)
QUARRIN_SCALAR_STORAGE(float, Float)
QUARRIN_SCALAR_STORAGE(double, Double)
QUARRIN_SCALAR_STORAGE(RecordText, Text)
QUARRIN_SCALAR_STORAGE(std::string, String)
QUARRIN_SCALAR_STORAGE(RecordBytes, Bytes)
QUARRIN_SCALAR_STORAGE(Core::DateTime, DateTime)
#undef QUARRIN_SCALAR_STORAGE

/// An enumeration names its values for the text formats by declaring, next to it, a function found by
/// argument-dependent look-up: `std::span<const Core::Fields::EnumName> QuarrinEnumNames(Colour);`. Text may
/// then give a value by name; numbers are always accepted.
template <typename T>
    requires std::is_enum_v<T>
struct StorageFor<T>
{
    static StorageType Make()
    {
        StorageType type{StorageKind::Enum};
        type.size = sizeof(T);
        if constexpr (requires { QuarrinEnumNames(T{}); })
        {
            type.enumNames = []() -> std::span<const EnumName> { return QuarrinEnumNames(T{}); };
        }
        return type;
    }
};

template <typename T>
    requires std::is_base_of_v<Core::Record, T>
struct StorageFor<T>
{
    static StorageType Make()
    {
        static const ContainerOps ops = []
        {
            ContainerOps o;
            o.record = [](void* s) -> Record* { return static_cast<T*>(s); };
            return o;
        }();
        StorageType type{StorageKind::Record};
        type.record = &T::StaticType;
        type.ops = &ops;
        return type;
    }
};

template <typename T>
struct StorageFor<std::optional<T>>
{
    static StorageType Make()
    {
        static const ContainerOps ops = []
        {
            ContainerOps o;
            o.has = [](const void* s) { return static_cast<const std::optional<T>*>(s)->has_value(); };
            o.get = [](void* s) -> void*
            {
                auto* opt = static_cast<std::optional<T>*>(s);
                return opt->has_value() ? &**opt : nullptr;
            };
            o.emplace = [](void* s) -> void*
            {
                auto* opt = static_cast<std::optional<T>*>(s);
                if (!opt->has_value())
                {
                    opt->emplace();
                }
                return &**opt;
            };
            o.reset = [](void* s) { static_cast<std::optional<T>*>(s)->reset(); };
            return o;
        }();
        StorageType type{StorageKind::Optional};
        type.element = &StorageOf<T>();
        type.ops = &ops;
        return type;
    }
};

/// A record type whose shared pointers a higher layer stores its own way (loaded assets that scene templates
/// name by address) specialises this to true and gives its own StorageFor<std::shared_ptr<T>>.
template <typename T>
struct SharedStoredElsewhere : std::false_type
{
};

template <typename T>
    requires std::is_base_of_v<Core::Record, T> && (!SharedStoredElsewhere<std::remove_const_t<T>>::value)
struct StorageFor<std::shared_ptr<T>>
{
    // Loaded definitions are held as shared_ptr<const T>; the walkers fill them while they build them.
    using Mutable = std::remove_const_t<T>;

    static StorageType Make()
    {
        static const ContainerOps ops = []
        {
            ContainerOps o;
            o.has = [](const void* s) { return static_cast<const std::shared_ptr<T>*>(s)->operator bool(); };
            o.get = [](void* s) -> void* { return const_cast<Mutable*>(static_cast<std::shared_ptr<T>*>(s)->get()); };
            o.emplace = [](void* s) -> void*
            {
                auto* ptr = static_cast<std::shared_ptr<T>*>(s);
                if (!*ptr)
                {
                    if constexpr (std::is_abstract_v<Mutable>)
                    {
                        return nullptr;
                    }
                    else
                    {
                        *ptr = std::make_shared<Mutable>();
                    }
                }
                return const_cast<Mutable*>(ptr->get());
            };
            o.reset = [](void* s) { static_cast<std::shared_ptr<T>*>(s)->reset(); };
            o.setShared = [](void* s, std::shared_ptr<Record> record)
            {
                // A record of exactly the declared type, the common case, needs no cast.
                if (record && &record->Type() == &Mutable::StaticType())
                {
                    *static_cast<std::shared_ptr<T>*>(s) = std::static_pointer_cast<Mutable>(std::move(record));
                    return true;
                }
                auto typed = std::dynamic_pointer_cast<T>(record);
                if (record && !typed)
                {
                    return false;
                }
                *static_cast<std::shared_ptr<T>*>(s) = std::move(typed);
                return true;
            };
            o.getShared = [](const void* s) -> std::shared_ptr<Record>
            { return std::const_pointer_cast<Mutable>(*static_cast<const std::shared_ptr<T>*>(s)); };
            return o;
        }();
        StorageType type{StorageKind::Shared};
        type.record = &Mutable::StaticType;
        type.ops = &ops;
        return type;
    }
};

/// Whether T is a shared pointer to a record that the walkers store as such.
template <typename T>
inline constexpr bool IsSharedRecord = false;
template <typename T>
inline constexpr bool IsSharedRecord<std::shared_ptr<T>> =
    std::is_base_of_v<Core::Record, std::remove_const_t<T>> && !SharedStoredElsewhere<std::remove_const_t<T>>::value;

/// The list operations of a vector type `List` (a std::vector or a class derived from one).
template <typename List>
ContainerOps VectorOps()
{
    using T = typename List::value_type;
    ContainerOps o;
    o.size = [](const void* s) { return static_cast<const List*>(s)->size(); };
    o.at = [](void* s, std::size_t i) -> void* { return &(*static_cast<List*>(s))[i]; };
    o.append = [](void* s) -> void* { return &static_cast<List*>(s)->emplace_back(); };
    o.clear = [](void* s) { static_cast<List*>(s)->clear(); };
    if constexpr (IsSharedRecord<T>)
    {
        o.appendShared = [](void* s, std::shared_ptr<Record>&& record)
        { static_cast<List*>(s)->push_back(std::static_pointer_cast<typename T::element_type>(std::move(record))); };
    }
    return o;
}

template <typename T>
struct StorageFor<std::vector<T>>
{
    static StorageType Make()
    {
        static const ContainerOps ops = VectorOps<std::vector<T>>();
        StorageType type{StorageKind::List};
        type.element = &StorageOf<T>();
        type.ops = &ops;
        return type;
    }
};

template <typename K, typename V>
struct StorageFor<tsl::ordered_map<K, V>>
{
    using Map = tsl::ordered_map<K, V>;
    static StorageType Make()
    {
        static const ContainerOps ops = []
        {
            ContainerOps o;
            o.size = [](const void* s) { return static_cast<const Map*>(s)->size(); };
            o.at = [](void* s, std::size_t i) -> void*
            {
                auto it = static_cast<Map*>(s)->begin() + static_cast<std::ptrdiff_t>(i);
                return &it.value();
            };
            o.keyAt = [](const void* s, std::size_t i) -> const void*
            { return &(static_cast<const Map*>(s)->begin() + static_cast<std::ptrdiff_t>(i))->first; };
            o.findOrInsert = [](void* s, const void* key) -> void*
            { return &(*static_cast<Map*>(s))[*static_cast<const K*>(key)]; };
            o.clear = [](void* s) { static_cast<Map*>(s)->clear(); };
            o.newKey = []() -> void* { return new K(); };
            o.destroyKey = [](void* key) { delete static_cast<K*>(key); };
            o.contains = [](const void* s, const void* key)
            { return static_cast<const Map*>(s)->contains(*static_cast<const K*>(key)); };
            o.resetValue = [](void* value) { *static_cast<V*>(value) = V(); };
            return o;
        }();
        StorageType type{StorageKind::Map};
        type.key = &StorageOf<K>();
        type.element = &StorageOf<V>();
        type.ops = &ops;
        return type;
    }
};

// ---------------------------------------------------------------------------
// Table entries.

template <typename T>
struct MemberPointerTraits;

template <typename Owner, typename Member>
struct MemberPointerTraits<Member Owner::*>
{
    using OwnerType = Owner;
    using MemberType = Member;
};

/// One table entry for a member: `Field<&EntityDefinition::maxLevel>("maxLevel", 3)`.
template <auto MEMBER>
FieldInfo Field(std::string_view name, std::uint32_t number, std::uint32_t flags = NONE)
{
    using Traits = MemberPointerTraits<decltype(MEMBER)>;
    using Owner = typename Traits::OwnerType;
    using Member = typename Traits::MemberType;
    static_assert(std::is_base_of_v<Core::FieldOwner, Owner>);
    FieldInfo info;
    info.name = name;
    info.number = number;
    info.flags = flags;
    info.type = &StorageOf<Member>();
    info.address = [](FieldOwner& owner) -> void* { return &(static_cast<Owner&>(owner).*MEMBER); };
    return info;
}

/// Fills the parts of a type table that follow from the class itself.
template <typename T>
TypeInfo MakeType(std::string_view name, TypeGetter base, std::vector<FieldInfo> fields,
                  std::vector<IncludeInfo> includes = {})
{
    TypeInfo info;
    info.name = name;
    info.base = base;
    info.fields = std::move(fields);
    info.includes = std::move(includes);
    // Owners that are not records (scene components) are made by their own factories.
    if constexpr (!std::is_abstract_v<T> && std::is_base_of_v<Record, T>)
    {
        info.create = []() -> std::shared_ptr<Record> { return std::make_shared<T>(); };
    }
    info.isInstance = [](const FieldOwner& record) { return dynamic_cast<const T*>(&record) != nullptr; };
    if constexpr (std::is_base_of_v<Record, T> && requires(T& own, const T& source) { own.CustomCopyFrom(source); })
    {
        info.customInherit = [](Record& own, const Record& source)
        { static_cast<T&>(own).CustomCopyFrom(static_cast<const T&>(source)); };
    }
    return info;
}

} // namespace Core::Fields

/// Defines the type table of a record class declared with QUARRIN_RECORD.
/// `Base` is the record class it derives from, or `void` for a root.
///
///     QUARRIN_DEFINE_RECORD(EntityDefinition, "Core.Data.EntityDefinition", NamedResource,
///                           {Field<&EntityDefinition::maxLevel>("maxLevel", 3)})
#define QUARRIN_DEFINE_RECORD(Class, ExternalName, Base, ...)                                                          \
    const ::Core::Fields::TypeInfo& Class::StaticType()                                                                \
    {                                                                                                                  \
        using namespace ::Core::Fields;                                                                                \
        static const TypeInfo info = MakeType<Class>(ExternalName, ::Core::Fields::BaseGetter<Base>(), __VA_ARGS__);   \
        return info;                                                                                                   \
    }

namespace Core::Fields
{
template <typename Base>
constexpr TypeGetter BaseGetter()
{
    if constexpr (std::is_void_v<Base>)
    {
        return nullptr;
    }
    else
    {
        return &Base::StaticType;
    }
}
} // namespace Core::Fields
