#pragma once
/// Stored key/value preferences: whole numbers, reals and texts by key, kept
/// across runs once saved.
///
/// A key holds one kind at a time; reading it as another kind gives the
/// default. Any thread may read and write.

#include <string>
#include <string_view>

#include "CoreLib/Systems/SystemName.h"

namespace Platform
{

class IPreferences
{
    QUARRIN_SYSTEM_NAME(IPreferences, "Platform.IPreferences")

public:
    virtual ~IPreferences() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual float GetFloat(std::string_view key, float fallback = 0.0F) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Writes what was set to lasting storage.
    virtual void Save() = 0;
};

} // namespace Platform
