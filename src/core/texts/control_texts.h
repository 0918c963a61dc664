#pragma once
// Names of the shell's controls that show no text of their own (icons, sliders, fields), as a
// screen reader announces them and, for Next and Back, as their buttons show them. The texts of
// every language are in po/, compiled in by make_catalogue.cmake.
#include <span>

#include "core/runtime/language.h"

namespace tolmo::control_texts {

struct Name {
    const char* key;  // the key the shell asks for (Scene.labels.<key>)
    Texts3 text;
};

extern const std::span<const Name> kNames;

}  // namespace tolmo::control_texts
