/*
 * Describes a language entry to the field system and builds one from ready-made parts. The texts
 * are moved into the members, and the two numbers are copied.
 */
#include "TypeModel/Localisation/LanguageData.h"

#include <utility>

namespace Core::Data
{

// Field number 1 is not used.
QUARRIN_DEFINE_RECORD(LanguageData, "Core.Data.LanguageData", NamedResource,
                      {Field<&LanguageData::Text>("Text", 2), Field<&LanguageData::Symbol>("Symbol", 3),
                       Field<&LanguageData::Image>("Image", 4), Field<&LanguageData::LanguageID>("LanguageID", 5),
                       Field<&LanguageData::TranslateKey>("TranslateKey", 6),
                       Field<&LanguageData::EngineID>("EngineID", 7)})

LanguageData::LanguageData(std::string pName, Core::RecordText pText, Core::RecordText pSymbol, Core::RecordText pImage,
                           std::int32_t pLanguageId, Core::RecordText pTranslateKey, std::int32_t pEngineId)
    : Text(std::move(pText)), Symbol(std::move(pSymbol)), Image(std::move(pImage)), LanguageID(pLanguageId),
      TranslateKey(std::move(pTranslateKey)), EngineID(pEngineId)
{
    // The name lives in the base and is separate from Text, so a caller passes both even when they
    // are equal.
    SetName(std::move(pName));
}

} // namespace Core::Data
