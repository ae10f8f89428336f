#pragma once
/// One supported language. Its `name` is the name the settings list shows.
///
/// `Symbol` names the language everywhere else ("EN", "CN" ...) and its text
/// file; `LanguageID` is the server's number for it, and 0 or less marks the
/// fallback entry, which is not offered as a choice; `EngineID` is the device
/// language for which it is the default while the player has chosen none.

#include <cstdint>
#include <string>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct LanguageData : NamedResource
{
    QUARRIN_RECORD(LanguageData)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 108;
    static constexpr std::int32_t ROOT_DATA_ID = 6;

    LanguageData() = default;
    LanguageData(std::string pName, Core::RecordText pText, Core::RecordText pSymbol, Core::RecordText pImage,
                 std::int32_t pLanguageId, Core::RecordText pTranslateKey, std::int32_t pEngineId);

    /// The language's own name for itself.
    Core::RecordText Text;
    Core::RecordText Symbol;
    Core::RecordText Image;
    std::int32_t LanguageID = 0;
    Core::RecordText TranslateKey;
    std::int32_t EngineID = 0;
};

} // namespace Core::Data
