#pragma once
// Texts of the process details and the download: panel titles by process type, the status texts,
// and the titles and refusal prefixes of the details, diagram, steps and download failures. The
// texts of every language are in po/, compiled in by make_catalogue.cmake.
#include "core/runtime/language.h"
#include "core/ui/message.h"

namespace tolmo::catalog_texts {

extern const Texts3 kMaintenanceTitle;
extern const Texts3 kInspectionTitle;

extern const Texts3 kActive;
extern const Texts3 kNotActive;

extern const OperationTexts kProcessSearch;
extern const OperationTexts kDiagram;
extern const OperationTexts kSteps;

extern const Texts3 kDownloadFailedTitle;

// Search.
extern const Texts3 kSearchByName;
extern const Texts3 kSearchByEquipment;
extern const Texts3 kInternetTitle;
extern const Texts3 kInternetBody;
extern const OperationTexts kEquipmentSearch;

// QR lookup.
extern const Texts3 kInvalidQrTitle;
extern const Texts3 kInvalidQrBody;

}  // namespace tolmo::catalog_texts
