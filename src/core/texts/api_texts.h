#pragma once
// Texts of the platform requests: failure messages, the session panel and the re-login result, in
// Portuguese, Spanish and English.
#include "core/runtime/language.h"

namespace tolmo::api_texts {

// Session panel, when the platform no longer accepts the token.
inline constexpr Texts3 kSessionExpiredTitle{"Sessão expirada", "Sesión expirada", "Session expired"};
inline constexpr Texts3 kSessionExpiredBody{
    "Sua sessão expirou. Você precisa entrar no TOLMO login para se autenticar novamente.",
    "Su sesión ha caducado. Debe iniciar sesión en TOLMO para volver a autenticarse.",
    "Your session has expired. You need to log in to TOLMO login to re-authenticate."};

// Modal body of a reply that is neither a success nor a refusal.
inline constexpr Texts3 kUnidentifiedBody{"Não foi possível identificar o erro ocorrido. Tente novamente.",
                                          "No fue posible identificar el error que ocurrió. Inténtalo de nuevo.",
                                          "It was not possible to identify the error that occurred. Try again."};

// Every operation's refusal prefix ends with this; the server's description follows, then
// kRefusalEnd closes both tags.
inline constexpr const char* kRefusalTail = "\n<b><#ac1e1e>Erro: ";
inline constexpr const char* kRefusalEnd = "</color></b>";

// Modal message after the login app could not be started. The body is `before`, a double
// quotation mark, the customer name, a second one and `after`.
inline constexpr Texts3 kNotInstalledTitle{"Módulo não instalado no device", "Módulo no instalado en el dispositivo",
                                           "Module not installed on device"};
inline constexpr Texts3 kNotInstalledBefore{"Entre em contato com com o suporte ", "Póngase en contacto con soporte ",
                                            "Get in touch with support "};
inline constexpr Texts3 kNotInstalledAfter{" para solicitar a instalação.", " para solicitar la instalación.",
                                           " to request installation."};

}  // namespace tolmo::api_texts
