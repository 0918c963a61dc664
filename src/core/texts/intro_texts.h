#pragma once
// Texts of the intro screen, by the screen's own language cycle ("pt", "en", "es").

namespace tolmo::intro_texts {

struct PanelText {
    const char* title;
    const char* text;
};

struct ModuleText {
    const char* title;
    const char* before;  // then the customer name
    const char* after;
};

inline constexpr PanelText kUnidentified[] = {
    {"Usuário não identificado",
     "Você deve estar autenticado pelo TOLMO login para acessar esse módulo. Clique abaixo para acessar o TOLMO "
     "login."},
    {"Unidentified user",
     "You must be authenticated by TOLMO login to access this module. Click below to access the TOLMO login."},
    {"Usuario no identificado",
     "Debe estar autenticado por el inicio de sesión de TOLMO para acceder a este módulo. Haga clic a continuación "
     "para acceder al inicio de sesión de TOLMO."},
};

inline constexpr PanelText kNoInternet[] = {
    {"Device não conectado na Internet", "Conecte o device na internet para poder usar o TOLMO construction."},
    {"Device not connected to the Internet", "Connect the device to the internet to use TOLMO construction."},
    {"Dispositivo no conectado a Internet", "Conecte el dispositivo a Internet para utilizar la TOLMO construction."},
};

inline constexpr ModuleText kNotInstalled[] = {
    {"Módulo não instalado no device", "Entre em contato com com o suporte \"",
     "\" para solicitar a instalação ou baixe diretamente na Play Store."},
    {"Module not installed on device", "Get in touch with support \"",
     "\" to request installation or download directly from the Play Store."},
    {"Módulo no instalado en el dispositivo", "Póngase en contacto con soporte \"",
     "\" para solicitar la instalación o descargarlo directamente desde Play Store."},
};

}  // namespace tolmo::intro_texts
