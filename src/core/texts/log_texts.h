#pragma once
// Texts of the execution log shown to the technician. The texts of every language are in po/,
// compiled in by make_catalogue.cmake.
#include "core/runtime/language.h"

namespace tolmo::log_texts {

// A record of the run could not be stored on the device (storage full, no permission).
extern const Texts3 kNotSavedTitle;
extern const Texts3 kNotSavedText;

}  // namespace tolmo::log_texts
