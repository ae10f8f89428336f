#pragma once
/// One localised text; its `name` is the text id.
///
/// The text may hold rich-text tags, "{0}" format items and substitution
/// placeholders. A text file is a list of these with one `LanguageData`.

#include <cstdint>
#include <string>

#include "TypeModel/Definitions/NamedResource.h"

namespace Core::Data
{

struct TextData : NamedResource
{
    QUARRIN_RECORD(TextData)

    static constexpr std::int32_t PROTO_INCLUDE_ID = 107;
    static constexpr std::int32_t ROOT_DATA_ID = 5;

    TextData() = default;
    TextData(std::string pName, Core::RecordText pText);

    Core::RecordText Text;
};

} // namespace Core::Data
