/*
 * Assembles the title and body of the modal messages in the given language; each function only
 * returns text, and showing it is left to the caller.
 */
#include "core/api/platform_messages.h"

#include "core/texts/api_texts.h"

namespace tolmo {

Message failureMessage(const PlatformReply& reply, const OperationTexts& texts, Language language) {
    Message m;
    m.title = texts.title.in(language);
    // True for an expired session as well, so a caller that does not treat that case apart still
    // shows the platform's description.
    if (reply.refusal()) {
        m.body = std::string(texts.refusalPrefix.in(language)) + reply.description + api_texts::kRefusalEnd;
    } else {
        m.body = api_texts::kUnidentifiedBody.in(language);
    }
    return m;
}

Message sessionExpiredMessage(Language language) {
    return Message{api_texts::kSessionExpiredTitle.in(language), api_texts::kSessionExpiredBody.in(language)};
}

Message moduleNotInstalledMessage(Language language, const Text& customerName) {
    return Message{api_texts::kNotInstalledTitle.in(language),
                   std::string(api_texts::kNotInstalledBefore.in(language)) + "\"" + orEmpty(customerName) + "\"" +
                       api_texts::kNotInstalledAfter.in(language)};
}

}  // namespace tolmo
