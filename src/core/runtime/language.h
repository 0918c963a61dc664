#pragma once
#include <string>

#include "core/runtime/text.h"

namespace tolmo {

enum class Language { Portuguese, Spanish, English };

// "pt-BR" gives Portuguese, "es-419" Spanish, anything else (also absent) English. Exact match.
Language languageOf(const Text& code);

// One user-visible text in the three languages.
struct Texts3 {
    const char* pt;
    const char* es;
    const char* en;
    const char* in(Language l) const { return l == Language::Portuguese ? pt : l == Language::Spanish ? es : en; }
};

}  // namespace tolmo
