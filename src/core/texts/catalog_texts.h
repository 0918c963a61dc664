#pragma once
// Texts of the process details and the download: panel titles by process type, the status texts,
// and the titles and refusal prefixes of the details, diagram, steps and download failures.
#include "core/runtime/language.h"
#include "core/ui/message.h"

namespace tolmo::catalog_texts {

inline constexpr Texts3 kMaintenanceTitle{"Processo de manutenção", "Proceso de mantenimiento", "Maintenance process"};
inline constexpr Texts3 kInspectionTitle{"Processo de inspeção", "Proceso de inspección", "Inspection process"};

inline constexpr Texts3 kActive{"Ativo", "Activo", "Active"};
inline constexpr Texts3 kNotActive{"Não esta ativo", "No activo", "Not active"};

inline constexpr OperationTexts kProcessSearch{
    {"Falha na busca de processos", "Error al buscar procesos", "Failed to search for processes"},
    {"Não foi possível fazer a busca dos processos. Tente novamente.\n<b><#ac1e1e>Erro: ",
     "No se pueden buscar procesos. Inténtalo de nuevo.\n<b><#ac1e1e>Erro: ",
     "Unable to search for processes. Try again.\n<b><#ac1e1e>Erro: "}};

inline constexpr OperationTexts kDiagram{
    {"Falha na busca do diagrama do processo", "La búsqueda del diagrama de proceso falló",
     "Process diagram search failed"},
    {"Não foi possível encontrar o diagrama do processo. Tente novamente.\n<b><#ac1e1e>Erro: ",
     "No se pudo encontrar el diagrama de proceso. Inténtalo de nuevo.\n<b><#ac1e1e>Erro: ",
     "The process diagram could not be found. Try again.\n<b><#ac1e1e>Erro: "}};

inline constexpr OperationTexts kSteps{
    {"Falha na busca dos passos do processo", "Error al buscar los pasos del proceso",
     "Failed to search for process steps"},
    {"Não foi possível encontrar os passos do processo. Tente novamente.\n<b><#ac1e1e>Erro: ",
     "No se pudieron encontrar los pasos del proceso. Inténtalo de nuevo.\n<b><#ac1e1e>Erro: ",
     "Could not find process steps. Try again.\n<b><#ac1e1e>Erro: "}};

inline constexpr Texts3 kDownloadFailedTitle{"Falha no download do processo", "La descarga del proceso falló",
                                             "Process download failed"};

// Search.
inline constexpr Texts3 kSearchByName{"Pesquisar processos pelo nome", "Buscar procesos por nombre",
                                      "Search processes by name"};
inline constexpr Texts3 kSearchByEquipment{"Pesquisar processos pelo equipamento", "Buscar procesos por equipo",
                                           "Search processes by equipment"};
inline constexpr Texts3 kInternetTitle{"Internet necessária", "Se requiere internet", "Internet required"};
inline constexpr Texts3 kInternetBody{"A internet é necessária para esse tipo de pesquisa.",
                                      "Internet es necesario para este tipo de investigación.",
                                      "The internet is necessary for this type of research."};
inline constexpr OperationTexts kEquipmentSearch{
    {"Falha na busca de equipamentos", "No se pudo buscar el equipo", "Failed to search for equipment"},
    {"Não foi possível fazer a busca dos equipamentos. Tente novamente.\n<b><#ac1e1e>Erro: ",
     "No se pudo buscar el equipo. Inténtalo de nuevo.\n<b><#ac1e1e>Erro: ",
     "Failed to search for equipment. Try again.\n<b><#ac1e1e>Erro: "}};

// QR lookup.
inline constexpr Texts3 kInvalidQrTitle{"QR Code inválido", "Código QR no válido", "Invalid QR Code"};
inline constexpr Texts3 kInvalidQrBody{
    "O Qr Code escaneado do processo não é válido. Verificar se o Qr Code foi gerado dentro da plataforma TOLMO web.",
    "El código QR escaneado del proceso no es válido. Compruebe si el código QR se generó dentro de la plataforma web "
    "TOLMO.",
    "The process's scanned QR Code is not valid. Check if the QR Code was generated within the TOLMO web platform."};

}  // namespace tolmo::catalog_texts
