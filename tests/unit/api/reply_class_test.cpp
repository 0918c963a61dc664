/*
 * Checks how the raw text of a platform reply becomes a kind, a description and a stored text, and
 * how a failed reply becomes the title and body shown to the user. A parameterised test runs each
 * table row through classifyReply and compares the fields it filled. A second test pads one reply
 * in several ways and reads the kept text back with parseJson. The last two feed classifyReply's
 * results to failureMessage, or compare messages fixed per language. The table and the padding
 * test share the reply text in kProcess.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/api/platform_messages.h"
#include "core/api/platform_reply.h"
#include "core/records/json_valid.h"

namespace tolmo {
namespace {

// One row of the table: the two arguments of classifyReply, then the fields expected from it. The
// rows are filled by position, so the member order matters. A row that stops after the kind still
// asserts an empty description and no missing payload, through the default initialisers.
struct ClassCase {
    // Also becomes the last part of the test's name, so it has to be unique in the table and made
    // of letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::string text;
    // Searched for in the whole text of a success, not just among its keys. An empty word asks for
    // nothing, so a bare success stays a Success.
    const char* payloadWord;
    ReplyKind kind;
    std::string description = {};
    // Separates a success that lacks its payload word from the other Unidentified replies, which
    // have the same kind.
    bool payloadMissing = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClassCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << c.name;
}

// Turns a kind into text so that a failed comparison shows names, since a scoped enum has no
// readable printing of its own.
const char* kindName(ReplyKind k) {
    switch (k) {
        case ReplyKind::Success:
            return "Success";
        case ReplyKind::SessionExpired:
            return "SessionExpired";
        case ReplyKind::Refused:
            return "Refused";
        case ReplyKind::Unidentified:
            return "Unidentified";
    }
    // Reached just for a value outside the four enumerators. A new enumerator needs its own case,
    // because "?" compares equal to "?".
    return "?";
}

class ReplyClassTable : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ReplyClassTable, Classifies) {
    const ClassCase& c = GetParam();
    const PlatformReply r = classifyReply(c.text, c.payloadWord);
    // The reply text is added to the failure output, as the row's name alone does not show what
    // was classified.
    EXPECT_STREQ(kindName(r.kind), kindName(c.kind)) << c.text;
    EXPECT_EQ(r.description, c.description);
    EXPECT_EQ(r.payloadMissing, c.payloadMissing);
    // Holds for failures too: an HTML page is kept whole, and a reply of nothing but white space
    // is kept as an empty text.
    EXPECT_EQ(r.text, std::string(jsonSpaceTrimmed(c.text)))
        << "the reply keeps its whole text, without the white space the validity test allows around it";
    // The tree depends on validity and not on the kind. The row TypeOtherValue is well-formed JSON
    // with type "W", so it is Unidentified and yet carries its tree.
    EXPECT_EQ(!r.json.is_null(), IsValidJson(c.text))
        << "the parsed reply is there exactly when the text passed the validity test";
}

const std::string kProcess = R"({"result":{"type":"S"},"total_records":1,"process":{"id":5}})";

// The search for the payload word is a case-sensitive substring match: "no processes" satisfies
// "process", while the key "Process" does not. "Invalid Session" is likewise matched by case and
// anywhere in the text, but it counts just when the type is "E"; in an "S" reply it changes
// nothing. The description is expected for type "E" alone, so the "S" and "W" rows that contain
// one still expect it empty. A number is taken as its text, 404 giving "404". TruncatedJson opens
// two braces and closes one.
INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyClassTable,
    ::testing::Values(
        // Success, with and without a payload word.
        ClassCase{"SuccessWithPayload", kProcess, "process", ReplyKind::Success},
        ClassCase{"SuccessNoWordNamed", R"({"result":{"type":"S"}})", "", ReplyKind::Success},
        ClassCase{"WordAnywhereInTheText", R"({"result":{"type":"S","description":"no processes"}})", "process",
                  ReplyKind::Success},
        ClassCase{"PayloadWordMissing", R"({"result":{"type":"S"},"assets":[]})", "process", ReplyKind::Unidentified,
                  "", true},
        ClassCase{"PayloadWordOtherCase", R"({"result":{"type":"S"},"Process":{}})", "process", ReplyKind::Unidentified,
                  "", true},
        ClassCase{"WhiteSpaceAroundTheJson", "\r\n  " + kProcess + " \n\t", "process", ReplyKind::Success},
        ClassCase{"NoBreakSpaceAround", "\xC2\xA0" + kProcess + "\xC2\xA0", "process", ReplyKind::Success},
        // Refusals and the expired session.
        ClassCase{"Refused", R"({"result":{"type":"E","description":"Código inexistente"}})", "process",
                  ReplyKind::Refused, "Código inexistente"},
        ClassCase{"RefusedWithoutDescription", R"({"result":{"type":"E"}})", "", ReplyKind::Refused, ""},
        ClassCase{"RefusedEmptyDescription", R"({"result":{"type":"E","description":""}})", "", ReplyKind::Refused, ""},
        ClassCase{"RefusedNumberDescription", R"({"result":{"type":"E","description":404}})", "", ReplyKind::Refused,
                  "404"},
        ClassCase{"InvalidSession", R"({"result":{"type":"E","description":"Invalid Session"}})", "process",
                  ReplyKind::SessionExpired, "Invalid Session"},
        ClassCase{"InvalidSessionElsewhereInAnE", R"({"result":{"type":"E","description":"x"},"m":"Invalid Session"})",
                  "", ReplyKind::SessionExpired, "x"},
        ClassCase{"InvalidSessionOtherCase", R"({"result":{"type":"E","description":"invalid session"}})", "",
                  ReplyKind::Refused, "invalid session"},
        ClassCase{"InvalidSessionInAnS", R"({"result":{"type":"S","description":"Invalid Session"},"process":{}})",
                  "process", ReplyKind::Success},
        // Unidentified.
        ClassCase{"EmptyBody", "", "", ReplyKind::Unidentified},
        ClassCase{"OnlyWhiteSpace", " \r\n", "", ReplyKind::Unidentified},
        ClassCase{"EmptyArray", "[]", "", ReplyKind::Unidentified},
        ClassCase{"EmptyObject", "{}", "", ReplyKind::Unidentified},
        ClassCase{"TypeMissing", R"({"result":{"description":"Invalid Session"}})", "", ReplyKind::Unidentified},
        ClassCase{"TypeOtherValue", R"({"result":{"type":"W","description":"x"}})", "", ReplyKind::Unidentified},
        ClassCase{"TypeLowerCase", R"({"result":{"type":"s"},"process":{}})", "process", ReplyKind::Unidentified},
        ClassCase{"TypeNotAString", R"({"result":{"type":["S"]},"process":{}})", "process", ReplyKind::Unidentified},
        ClassCase{"ResultNotAnObject", R"({"result":"S","process":{}})", "process", ReplyKind::Unidentified},
        ClassCase{"ArrayOfEnvelopes", R"([{"result":{"type":"S"},"process":{}}])", "process", ReplyKind::Unidentified},
        ClassCase{"HtmlErrorPage", "<html><body>502 Bad Gateway Invalid Session</body></html>", "",
                  ReplyKind::Unidentified},
        ClassCase{"PlainText", "Invalid Session", "", ReplyKind::Unidentified},
        ClassCase{"TruncatedJson", R"({"result":{"type":"E","description":"Invalid Session"})", "",
                  ReplyKind::Unidentified},
        ClassCase{"TrailingText", R"({"result":{"type":"S"}} ok)", "", ReplyKind::Unidentified},
        ClassCase{"SingleQuotes", R"({'result':{'type':'S'}})", "", ReplyKind::Unidentified},
        ClassCase{"TopLevelString", R"("{\"result\":{\"type\":\"S\"}}")", "", ReplyKind::Unidentified}),
    [](const ::testing::TestParamInfo<ClassCase>& info) { return std::string(info.param.name); });

// The text kept is the text tested: however it is padded, it reads again with the strict reader
// (the one stored copies are read with) as the same tree.
TEST(ReplyText, WhatPassedTheValidityTestIsWhatIsKept) {
    // Each pair is the padding before and after the reply. JSON itself allows only space, tab,
    // line feed and carriage return between tokens, so the strict reader would reject the last
    // three rows if their padding were kept.
    const char* paddings[][2] = {
        {"\r\n  ", " \n\t"},
        {"\xC2\xA0", "\xC2\xA0\xC2\xA0"},                       // no-break space
        {"\xE3\x80\x80\xE2\x80\xA8", "\xE2\x80\xAF"},           // ideographic space, line separator, narrow no-break
        {"\xC2\x85 \xE2\x81\x9F", "\xE1\x9A\x80\xE2\x80\x8A"},  // NEL, medium math, ogham, hair space
    };
    for (const auto& pad : paddings) {
        const std::string text = std::string(pad[0]) + kProcess + pad[1];
        const PlatformReply r = classifyReply(text, "process");
        // Fatal, because the comparisons below mean nothing for a reply that was not classified as
        // a success.
        ASSERT_TRUE(r.ok()) << text;
        EXPECT_EQ(r.text, kProcess) << text;
        Result<Json> again = parseJson(r.text);
        // Has to come before the dereference of the result on the next line.
        ASSERT_TRUE(again.ok()) << text;
        EXPECT_EQ(*again, r.json) << text;
    }
}

// What each class shows, in each language: the refusal wraps the description in the operation's
// prefix and the closing tags; every other failure gets the unidentified-error text.
TEST(FailureMessage, RefusalAndUnidentifiedInTheThreeLanguages) {
    // Title and error prefix, each in the order Portuguese, Spanish, English. The prefix leaves
    // its bold and colour tags open, and failureMessage closes them after the description.
    const OperationTexts search{
        {"Falha na busca de processos", "Error al buscar procesos", "Failed to search for processes"},
        {"Não foi possível fazer a busca dos processos. Tente novamente.\n<b><#ac1e1e>Erro: ",
         "No se pueden buscar procesos. Inténtalo de nuevo.\n<b><#ac1e1e>Erro: ",
         "Unable to search for processes. Try again.\n<b><#ac1e1e>Erro: "}};
    const PlatformReply refused = classifyReply(R"({"result":{"type":"E","description":"Código 12 inexistente"}})");
    const PlatformReply bare = classifyReply(R"({"result":{"type":"E"}})");
    const PlatformReply expired = classifyReply(R"({"result":{"type":"E","description":"Invalid Session"}})");
    const PlatformReply junk = classifyReply("<html>");

    Message m = failureMessage(refused, search, Language::Portuguese);
    EXPECT_EQ(m.title, "Falha na busca de processos");
    EXPECT_EQ(m.body,
              "Não foi possível fazer a busca dos processos. Tente novamente.\n<b><#ac1e1e>Erro: Código 12 "
              "inexistente</color></b>");
    // A refusal without a description keeps the refusal text and its closing tags and does not
    // fall back to the unidentified-error text.
    EXPECT_EQ(failureMessage(bare, search, Language::English).body,
              "Unable to search for processes. Try again.\n<b><#ac1e1e>Erro: </color></b>")
        << "an empty bold red line";
    EXPECT_EQ(failureMessage(expired, search, Language::Spanish).body,
              "No se pueden buscar procesos. Inténtalo de nuevo.\n<b><#ac1e1e>Erro: Invalid Session</color></b>")
        << "where the session is not singled out, it is a refusal like any other";

    // The title still comes from the operation, while the body is fixed per language and drops the
    // operation's prefix.
    struct {
        Language language;
        const char* title;
        const char* body;
    } unidentified[] = {
        {Language::Portuguese, "Falha na busca de processos",
         "Não foi possível identificar o erro ocorrido. Tente novamente."},
        {Language::Spanish, "Error al buscar procesos",
         "No fue posible identificar el error que ocurrió. Inténtalo de nuevo."},
        {Language::English, "Failed to search for processes",
         "It was not possible to identify the error that occurred. Try again."},
    };
    for (const auto& u : unidentified) {
        m = failureMessage(junk, search, u.language);
        EXPECT_EQ(m.title, u.title);
        EXPECT_EQ(m.body, u.body);
    }
    // A success without its payload word is shown as unidentified too.
    EXPECT_EQ(failureMessage(classifyReply(R"({"result":{"type":"S"}})", "assets"), search, Language::English).body,
              "It was not possible to identify the error that occurred. Try again.");
}

TEST(FailureMessage, SessionExpiredAndModuleNotInstalled) {
    EXPECT_EQ(sessionExpiredMessage(Language::Portuguese).title, "Sessão expirada");
    EXPECT_EQ(sessionExpiredMessage(Language::Portuguese).body,
              "Sua sessão expirou. Você precisa entrar no TOLMO login para se autenticar novamente.");
    EXPECT_EQ(sessionExpiredMessage(Language::Spanish).body,
              "Su sesión ha caducado. Debe iniciar sesión en TOLMO para volver a autenticarse.");
    EXPECT_EQ(sessionExpiredMessage(Language::English).title, "Session expired");

    const Message pt = moduleNotInstalledMessage(Language::Portuguese, std::string("ACME Óleo"));
    EXPECT_EQ(pt.title, "Módulo não instalado no device");
    EXPECT_EQ(pt.body, "Entre em contato com com o suporte \"ACME Óleo\" para solicitar a instalação.");
    EXPECT_EQ(moduleNotInstalledMessage(Language::Spanish, std::string("ACME")).body,
              "Póngase en contacto con soporte \"ACME\" para solicitar la instalación.");
    // A Text built without a value leaves an empty pair of quotes in the sentence.
    EXPECT_EQ(moduleNotInstalledMessage(Language::English, Text{}).body,
              "Get in touch with support \"\" to request installation.");
}

}  // namespace
}  // namespace tolmo
