#include "TypeModel/Definitions/DisplayPackageData.h"

namespace Core::Data
{

QUARRIN_DEFINE_RECORD(DisplayPackageData, "Core.Data.DisplayPackageData", NamedResource,
                      {Field<&DisplayPackageData::contents>("contents", 1)})

DisplayPackageData::DisplayPackageData() : contents(DataDictionary<std::string>()) {}

} // namespace Core::Data
