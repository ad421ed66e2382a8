// The records that registration writes into the registry file and that
// CreateControl and the class listing read back.
#ifndef COMPONENT_REGISTRY_RECORDS_H
#define COMPONENT_REGISTRY_RECORDS_H

#include <string>

#include "component/component.h"
#include "registry_file.h"

namespace tv::component {

// Path of the registry file in force.
std::string RegistryPath();
std::string GuidText(const TvGuid& guid);
// "CLSID\{...}" and the other key names of a class.
std::string ClassKey(const std::string& clsid);
// Fills a record from the class key of clsid; false when the class has no
// server library recorded.
bool ReadClassRecord(const RegistryFile& reg, const std::string& clsid, TvClassRecord& record);

}  // namespace tv::component

#endif
