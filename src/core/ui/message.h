#pragma once
// A modal message as the screens show it, and the texts an operation names for its failures.
#include <string>

#include "core/runtime/language.h"

namespace tolmo {

struct Message {
    std::string title;
    std::string body;  // rich text: <b>, </b>, <#ac1e1e>, </color>
};

// The texts an operation names for its failures. Every refusal prefix ends with
// api_texts::kRefusalTail.
struct OperationTexts {
    Texts3 title;
    Texts3 refusalPrefix;
};

}  // namespace tolmo
