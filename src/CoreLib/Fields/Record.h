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

class Record : public Object
{
public:
    /// The table of the record's own, most derived type.
    virtual const Fields::TypeInfo& Type() const = 0;

    /// Completes the record once every field of its message has been read:
    /// fills the members that do not travel from those that did, so that a
    /// loaded record needs no lazy cache. Readers call it on every record they
    /// finish, nested ones first; an override calls its base's.
    virtual void AfterRead() {}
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
