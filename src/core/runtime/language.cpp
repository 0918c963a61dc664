/*
 * Maps a language code to the enum; a bare "pt" falls through to English.
 */
#include "core/runtime/language.h"

namespace tolmo {

Language languageOf(const Text& code) {
    if (code && *code == "pt-BR") return Language::Portuguese;
    if (code && *code == "es-419") return Language::Spanish;
    return Language::English;
}

}  // namespace tolmo
