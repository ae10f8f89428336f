#pragma once
/// The base of every serialised record: definitions, messages, stored data.
///
/// A record is a plain struct whose fields are described once, in its type's
/// field table (FieldTable.h). The wire, XML, JSON, inheritance, cloning and
/// look-up by name all walk that table; nothing lists a record's fields twice.

#include "CoreLib/Values/Object.h"

namespace Core::Fields
{
struct TypeInfo;
}

namespace Core
{

/// Anything whose members a field table describes. Records are the ones that
/// are also values and travel; scene components have tables too, for
/// templates, without being values (many of them are systems or services that
/// are values through another base).
class FieldOwner
{
public:
    FieldOwner() = default;
    FieldOwner(const FieldOwner&) = default;
    FieldOwner& operator=(const FieldOwner&) = default;
    FieldOwner(FieldOwner&&) = default;
    FieldOwner& operator=(FieldOwner&&) = default;
    virtual ~FieldOwner() = default;

    /// The table of the owner's own, most derived type.
    virtual const Fields::TypeInfo& Type() const = 0;

    /// Completes the owner once every field of its message has been read:
    /// fills the members that do not travel from those that did, so that a
    /// loaded record needs no lazy cache. Readers call it on every record they
    /// finish, nested ones first; an override calls its base's.
    virtual void AfterRead() {}
};

class Record : public Object, public FieldOwner
{
};

} // namespace Core

/// Declares the type table of a record class; pair with QUARRIN_DEFINE_RECORD in its .cpp.
#define QUARRIN_RECORD(Class)                                                                                          \
public:                                                                                                                \
    static const ::Core::Fields::TypeInfo& StaticType();                                                               \
    const ::Core::Fields::TypeInfo& Type() const override                                                              \
    {                                                                                                                  \
        return StaticType();                                                                                           \
    }
