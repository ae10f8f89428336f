#include "TypeModel/Localisation/TextData.h"

#include <utility>

namespace Core::Data
{

// Field number 1 is not used.
QUARRIN_DEFINE_RECORD(TextData, "Core.Data.TextData", NamedResource, {Field<&TextData::Text>("Text", 2)})

TextData::TextData(std::string pName, Core::RecordText pText) : Text(std::move(pText))
{
    SetName(std::move(pName));
}

} // namespace Core::Data
