#pragma once
// Texts of the intro screen, which cycles through its own languages ("pt", "en", "es"). The texts of
// every language are in po/, compiled in by make_catalogue.cmake.
#include "core/runtime/language.h"

namespace tolmo::intro_texts {

// The panel of a start without a session.
extern const Texts3 kUnidentifiedTitle;
extern const Texts3 kUnidentifiedText;

// The login panel: without internet, or when the login app could not be started. The latter's text
// is `before`, the customer name, then `after`.
extern const Texts3 kNoInternetTitle;
extern const Texts3 kNoInternetText;
extern const Texts3 kNotInstalledTitle;
extern const Texts3 kNotInstalledBefore;
extern const Texts3 kNotInstalledAfter;

}  // namespace tolmo::intro_texts
