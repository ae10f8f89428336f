#include "TypeModel/Localisation/TextData.h"

#include <utility>

#include "CoreLib/Fields/KeptBlocks.h"

namespace Core::Data
{

const Core::Fields::TypeInfo& TextData::StaticType()
{
    using namespace Core::Fields;
    static const TypeInfo info = []
    {
        // Field number 1 is not used.
        TypeInfo type =
            MakeType<TextData>("Core.Data.TextData", &NamedResource::StaticType, {Field<&TextData::Text>("Text", 2)});
        // A language's texts are made by the thousand and let go of together when the language changes.
        type.create = &MakeInKeptBlock<TextData>;
        return type;
    }();
    return info;
}

TextData::TextData(std::string pName, Core::RecordText pText) : Text(std::move(pText))
{
    SetName(std::move(pName));
}

} // namespace Core::Data
