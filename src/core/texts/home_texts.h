#pragma once
// Texts of the home screen, in Portuguese, Spanish and English: every label, by the name of the
// screen element that shows it, and the texts of the delete confirmation.
#include "core/runtime/language.h"

namespace tolmo::home_texts {

struct Label {
    const char* key;  // name of the element that shows the text
    Texts3 text;
};

inline constexpr Texts3 kEmptySearch{"O campo de pesquisa não pode estar vazio.",
                                     "El campo de búsqueda no puede estar vacío.", "The search field cannot be empty."};
inline constexpr Texts3 kMaintenanceOnly{"Mostrar apenas de manutenção", "Mostrar solo mantenimiento",
                                         "Show maintenance only"};
inline constexpr Texts3 kInspectionOnly{"Mostrar apenas de inspeção", "Mostrar solo inspección",
                                        "Show inspection only"};
inline constexpr Texts3 kNoResults{"Nenhum resultado encontrado", "Ningún resultado encontrado", "No results found"};

inline constexpr Label kLabels[] = {
    // Header and greeting (the user's name follows textHome).
    {"titleHome", {"TOLMO assistance", "TOLMO construction", "TOLMO construction"}},
    {"textHome", {"Olá, ", "Hola, ", "Hello, "}},

    // Activities.
    {"titleActivities", {"Atividades programadas", "Actividades programadas", "Scheduled activities"}},
    {"noActivities", {"Nenhuma atividade programada", "Sin actividades programadas", "No scheduled activities"}},

    // Modules and their tiles.
    {"titleModules", {"Módulos TOLMO", "Módulos TOLMO", "TOLMO modules"}},
    {"titleTolmoLogin", {"TOLMO login", "TOLMO login", "TOLMO login"}},
    {"textTolmoLogin",
     {"Módulo de autenticação dos usuários TOLMO.", "Módulo de autenticación de los usuarios TOLMO.",
      "Authentication module for TOLMO users."}},
    {"titleTolmoAlerts", {"TOLMO alerts", "TOLMO alerts", "TOLMO alerts"}},
    {"textTolmoAlerts",
     {"Módulo de alertas e notificações de campo.", "Módulo de alertas y notificaciones de campo.",
      "Module for field alerts and notifications."}},
    {"titleTolmoAr", {"TOLMO ar", "TOLMO ar", "TOLMO ar"}},
    {"textTolmoAr",
     {"Módulo de realidade aumentada para visualizar modelos em campo.",
      "Módulo de realidad aumentada para visualizar modelos en campo.",
      "Augmented reality module to visualize models in the field."}},
    {"titleTolmoAssistance", {"TOLMO construction", "TOLMO assistance", "TOLMO assistance"}},
    {"textTolmoAssistance",
     {"Módulo de realidade aumentada para construção.", "Módulo de asistencia remota con realidad aumentada.",
      "Remote assistance module with augmented reality."}},
    {"titleTolmoCatalog", {"TOLMO catalog", "TOLMO catalog", "TOLMO catalog"}},
    {"textTolmoCatalog",
     {"Módulo de catálogo de peças e equipamentos.", "Módulo de catálogo de piezas y equipos.",
      "Catalogue module for parts and equipment."}},
    {"titleTolmoConstruction", {"TOLMO process", "TOLMO process", "TOLMO process"}},
    {"textTolmoConstruction",
     {"Módulo para visualizar processos de manutenção e inspeção.",
      "Módulo para visualizar procesos de mantenimiento e inspección.",
      "Module to visualize maintenance and inspection processes."}},
    {"titleTolmoDocuments", {"TOLMO documents", "TOLMO documents", "TOLMO documents"}},
    {"textTolmoDocuments",
     {"Módulo para consultar documentos técnicos.", "Módulo para consultar documentos técnicos.",
      "Module to consult technical documents."}},
    {"titleTolmoInstruction", {"TOLMO instruction", "TOLMO instruction", "TOLMO instruction"}},
    {"textTolmoInstruction",
     {"Módulo de instruções de trabalho passo a passo.", "Módulo de instrucciones de trabajo paso a paso.",
      "Module for step-by-step work instructions."}},
    {"titleTolmoAssembly", {"TOLMO mounting", "TOLMO mounting", "TOLMO mounting"}},
    {"textTolmoAssembly",
     {"Módulo para acompanhar montagens em campo.", "Módulo para seguir montajes en campo.",
      "Module to follow assemblies in the field."}},
    {"titleTolmoScan", {"TOLMO scan", "TOLMO scan", "TOLMO scan"}},
    {"textTolmoScan",
     {"Módulo de leitura e digitalização de códigos.", "Módulo de lectura y digitalización de códigos.",
      "Module to read and scan codes."}},
    {"titleTolmoTraining", {"TOLMO training", "TOLMO training", "TOLMO training"}},
    {"textTolmoTraining",
     {"Módulo de treinamento dos técnicos.", "Módulo de capacitación de los técnicos.",
      "Training module for technicians."}},

    // Usage instructions: one title and one text per icon of the bar, and the check box.
    {"titleInstruction", {"Informações de uso", "Información de uso", "Usage information"}},
    {"textInstruction",
     {"Veja abaixo o que faz cada ícone da barra inferior.",
      "Vea a continuación lo que hace cada icono de la barra inferior.",
      "See below what each icon of the bottom bar does."}},
    {"titleInstructionConfig", {"Configurações", "Ajustes", "Settings"}},
    {"textInstructionConfig",
     {"Abre o menu com as informações de uso, o QR Code da sessão e a saída do módulo.",
      "Abre el menú con la información de uso, el código QR de sesión y la salida del módulo.",
      "Opens the menu with the usage information, the session QR Code and the exit of the module."}},
    {"titleInstructionAlerts", {"Atividades programadas", "Actividades programadas", "Scheduled activities"}},
    {"textInstructionAlert",
     {"Mostra as atividades programadas e a sincronização dos processos executados.",
      "Muestra las actividades programadas y la sincronización de los procesos ejecutados.",
      "Shows the scheduled activities and the synchronization of the processes run."}},
    {"titleInstructionSearch", {"Pesquisar processos", "Buscar procesos", "Search processes"}},
    {"textInstructionSearch",
     {"Pesquise processos pelo código, pelo nome, pelo equipamento ou pelo QR Code.",
      "Busque procesos por código, nombre, equipo o código QR.",
      "Search processes by code, name, equipment or QR Code."}},
    {"titleInstructionExecute", {"Processos para executar", "Procesos a ejecutar", "Processes to run"}},
    {"textInstructionExecute",
     {"Lista os processos salvos no device para executar, também sem internet.",
      "Enumera los procesos guardados en el dispositivo para ejecutar, también sin internet.",
      "Lists the processes saved on the device to run, also without internet."}},
    {"titleInstructionDelete", {"Processos para excluir", "Procesos a eliminar", "Processes to delete"}},
    {"textInstructionDelete",
     {"Exclua do device os processos salvos que não são mais necessários.",
      "Elimine del dispositivo los procesos guardados que ya no necesita.",
      "Delete from the device the saved processes you no longer need."}},
    {"titleInstructionModules", {"Módulos TOLMO", "Módulos TOLMO", "TOLMO modules"}},
    {"textInstructionModules",
     {"Abra os outros módulos TOLMO liberados para o seu usuário.",
      "Abra los otros módulos TOLMO habilitados para su usuario.",
      "Open the other TOLMO modules enabled for your user."}},
    {"textInstructionCheck",
     {"Não exibir essa tela novamente ao reiniciar o TOLMO login.",
      "No vuelva a mostrar esta pantalla cuando reinicie el inicio de sesión de TOLMO.",
      "Do not display this screen again when restarting TOLMO login."}},

    // Settings menu.
    {"titleMenu", {"Configurações", "Ajustes", "Settings"}},
    {"textMenu", {"Escolha uma opção.", "Elija una opción.", "Choose an option."}},
    {"titleMenuLanguage", {"Idioma", "Idioma", "Language"}},
    {"textMenuLanguage",
     {"Definido pelo TOLMO login.", "Definido por el inicio de sesión de TOLMO.", "Set by TOLMO login."}},
    {"titleMenuLocal", {"Região", "Región", "Region"}},
    {"textMenuLocal", {"Datas no formato DD/MM/AAAA.", "Fechas en formato DD/MM/AAAA.", "Dates in DD/MM/YYYY format."}},
    {"titleMenuQr", {"QR Code da sessão", "Código QR de sesión", "Session QR Code"}},
    {"textMenuQr",
     {"Entre em outro device com o QR Code desta sessão.",
      "Inicie sesión en otro dispositivo con el código QR de esta sesión.",
      "Log in to another device with this session's QR Code."}},
    {"titleMenuInfo", {"Informações de uso", "Información de uso", "Usage information"}},
    {"textMenuInfo",
     {"Veja o que faz cada ícone do TOLMO process.", "Vea lo que hace cada icono de TOLMO process.",
      "See what each icon of TOLMO process does."}},
    {"titleMenuExit", {"Sair", "Salir", "Go out"}},
    {"textMenuExit",
     {"Fechar o módulo TOLMO process.", "Cerrar el módulo TOLMO process.", "Close the TOLMO process module."}},

    // Session QR code.
    {"titleQrCode", {"QR Code da sessão", "Código QR de sesión", "Session QR Code"}},
    {"textQrCode",
     {"Use o QR Code abaixo para fazer o login no device \"Realwear\".",
      "Use el código QR a continuación para iniciar sesión en el dispositivo \"Realwear\".",
      "Use the QR Code below to login to the device \"Realwear\"."}},

    // Search menu and its entries.
    {"titleSearch", {"Pesquisar processos", "Procesos de búsqueda", "Search processes"}},
    {"titleQrCodeSearch", {"QR Code", "Código QR", "QR Code"}},
    {"textQrCodeSearch",
     {"Leia o QR Code do processo.", "Lea el código QR del proceso.", "Read the QR Code of the process."}},
    {"titlePlaneCodeSearch", {"Código do processo", "Código del proceso", "Process code"}},
    {"textPlaneCodeSearch",
     {"Pesquise pelo código TOLMO ou pelo código local.", "Busque por el código TOLMO o el código local.",
      "Search by TOLMO code or local code."}},
    {"titleNamePlaneSearch", {"Nome do processo", "Nombre del proceso", "Process name"}},
    {"textNamePlaneSearch",
     {"Pesquise pelo nome do processo.", "Busque por el nombre del proceso.", "Search by the name of the process."}},
    {"titleNameEquipSearch", {"Equipamento", "Equipo", "Equipment"}},
    {"textNameEquipSearch",
     {"Pesquise pelo nome do equipamento.", "Busque por el nombre del equipo.",
      "Search by the name of the equipment."}},
    {"titleGeoSearch", {"Localização", "Ubicación", "Location"}},
    {"textGeoSearch", {"Processos perto de você.", "Procesos cerca de usted.", "Processes near you."}},
    {"titleVisionSearch", {"Reconhecimento visual", "Reconocimiento visual", "Visual recognition"}},
    {"textVisionSearch",
     {"Aponte a câmera para o equipamento.", "Apunte la cámara al equipo.", "Point the camera at the equipment."}},
    {"textNoProcesses", kNoResults},

    // Process details.
    {"idProcessResume", {"ID TOLMO:", "ID TOLMO:", "ID TOLMO:"}},
    {"idProcessTolmoInternalResume", {"ID interno:", "ID interna:", "Internal ID:"}},
    {"planeNameResume", {"Nome:", "Nombre:", "Name:"}},
    {"revisionResume", {"Revisão:", "Revisión:", "Revision:"}},
    {"equipamentNameResume", {"Equipamento:", "Equipo:", "Equipment:"}},
    {"dateCreatedResume", {"Criado em:", "Creado el:", "Created on:"}},
    {"dateUpdateResume", {"Atualizado em:", "Actualizado el:", "Updated on:"}},
    {"durationResume", {"Duração:", "Duración:", "Duration:"}},
    {"statusResume", {"Status:", "Estado:", "Status:"}},
    {"btDownloadResume", {"BAIXAR", "BAJAR:", "DOWNLOAD:"}},
    {"btExecuteResume", {"EXECUTAR", "CORRER:", "RUN:"}},
    {"textOverButtonsResume", {"O processo não está ativo.", "El proceso no está activo:", "Process is not active:"}},
    {"titleDownloadProcess", {"Fazendo download do processo", "Descargando el proceso", "Downloading the process"}},
    {"btCancelDownload", {"CANCELAR", "CANCELAR", "CANCEL"}},

    // Code and name search.
    {"titleSearchCode", {"Pesquisar processos pelo código", "Buscar procesos por código", "Search processes by code"}},
    {"option1TextSearchCode", {"Código TOLMO", "Código TOLMO", "Code TOLMO"}},
    {"option2TextSearchCode", {"Código local", "Código local", "Local code"}},
    {"errorEmptySearchCode", kEmptySearch},
    {"errorIntSearchCode",
     {"O identificação deve ser numeral para essa pesquisa.", "El ID debe ser numérico para esta búsqueda.",
      "The ID must be numeral for this search."}},
    {"errorEmptySearchName", kEmptySearch},

    // Equipment.
    {"titleEquipResult", {"Equipamentos encontrados", "Equipos encontrados", "Equipment found"}},
    {"nameEquipResult", {"Nome do equipamento", "Nombre del equipo", "Name of the equipment"}},
    {"imageEquipResult", {"Foto", "Foto", "Photo"}},
    {"btEquipSearch", {"BUSCAR PROCESSOS", "PROCESOS DE BÚSQUEDA", "SEARCH PROCESSES"}},

    // Saved processes to execute and to delete.
    {"titleProcessesToExecute", {"Processos para executar", "Procesos a ejecutar", "Processes to run"}},
    {"option1ProcessesToExecute", kMaintenanceOnly},
    {"option2ProcessesToExecute", kInspectionOnly},
    {"noProcessesToExecute", kNoResults},
    {"titleProcessesToDelete", {"Processos para excluir", "Procesos a eliminar", "Processes to delete"}},
    {"option1ProcessesToDelete", kMaintenanceOnly},
    {"option2ProcessesToDelete", kInspectionOnly},
    {"noProcessesToDelete", kNoResults},

    // Synchronisation, on the activities panel.
    {"titleSync",
     {"Os processos estão sendo sincronizados", "Los procesos están siendo sincronizados",
      "Processes are being synchronized"}},
    {"textSyncError",
     {"Erro ao sicronizar os processos. Clique para tentar novamente.",
      "Error al sincronizar procesos. Haz clic para intentarlo de nuevo.",
      "Error synchronizing processes. Click to try again."}},
};

// Texts of our own screen elements, beside the labels above.
inline constexpr Label kOwnLabels[] = {
    {"noModules",
     {"Nenhum módulo liberado para o seu usuário.", "Ningún módulo habilitado para su usuario.",
      "No module is enabled for your user."}},
    {"btSessionLogin", {"ENTRAR NO TOLMO LOGIN", "ABRIR TOLMO LOGIN", "OPEN TOLMO LOGIN"}},
    {"titleResult", {"Resultados da pesquisa", "Resultados de la búsqueda", "Search results"}},
    {"btSearchCode", {"PESQUISAR", "BUSCAR", "SEARCH"}},
    {"btSearchName", {"PESQUISAR", "BUSCAR", "SEARCH"}},
    {"titleQrCodeScanner", {"Ler QR Code", "Leer código QR", "Scan QR Code"}},
    {"textQrCodeScanner",
     {"Aponte a câmera para o QR Code do processo gerado na plataforma TOLMO web. Sem câmera, escolha uma "
      "imagem do QR Code.",
      "Apunte la cámara al código QR del proceso generado en la plataforma web TOLMO. Sin cámara, elija una "
      "imagen del código QR.",
      "Point the camera at the process's QR Code made on the TOLMO web platform. Without a camera, pick a "
      "picture of the QR Code."}},
    {"textQrCodeNoCode",
     {"Nenhum QR Code foi encontrado nesta imagem.", "No se encontró ningún código QR en esta imagen.",
      "No QR Code was found in this picture."}},
    {"textQrCodePickerEmpty",
     {"Nenhuma imagem nesta pasta.", "No hay imágenes en esta carpeta.", "No pictures in this folder."}},
};

// Delete confirmation. The text is `before`, the process name, then `after`.
inline constexpr Texts3 kDeleteTitle{"Excluir o processo?", "¿Eliminar el proceso?", "Delete the process?"};
inline constexpr Texts3 kDeleteBefore{"Você realmente deseja excluir o processo <b><#ac1e1e>",
                                      "¿De verdad quieres eliminar el proceso <b><#ac1e1e>",
                                      "Do you really want to delete the process <b><#ac1e1e>"};
inline constexpr Texts3 kDeleteAfter{"</color></b>?", "</color></b>?", "</color></b>?"};
inline constexpr Texts3 kDeleteYes{"SIM", "SÍ", "YES"};
inline constexpr Texts3 kDeleteNo{"NÃO", "NO", "NO"};

}  // namespace tolmo::home_texts
