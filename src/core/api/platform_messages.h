#pragma once
// What a failed platform request shows: the texts of the modal message and of the session panel,
// in the session's language.
#include <string>

#include "core/api/platform_reply.h"
#include "core/runtime/language.h"
#include "core/runtime/text.h"
#include "core/ui/message.h"

namespace tolmo {

// The modal message of a refused or unidentified reply: for a reply of type "E", the refusal
// prefix, the description and the closing tags; for any other, the unidentified-error text.
Message failureMessage(const PlatformReply& reply, const OperationTexts& texts, Language language);
Message sessionExpiredMessage(Language language);
// After the login app could not be started.
Message moduleNotInstalledMessage(Language language, const Text& customerName);

}  // namespace tolmo
