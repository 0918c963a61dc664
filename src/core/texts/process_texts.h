#pragma once
// Texts of the process screen's step panels, in Portuguese, Spanish and English.
#include "core/runtime/language.h"

namespace tolmo::process_texts {

// Warning panel.
inline constexpr Texts3 kActionTitle{"AÇÃO NECESSÁRIA", "ACCIÓN NECESARIA", "NECESSARY ACTION"};
inline constexpr Texts3 kChooseText{"Faça a escolha para prosseguir", "Elija continuar", "Choose to proceed"};
inline constexpr Texts3 kInformText{"Informe o solicitado para prosseguir", "Informar al solicitado para proceder",
                                    "Inform the requested to proceed"};

// Evidence panel.
inline constexpr Texts3 kEvidencePhoto{"Tire uma foto para prosseguir", "Toma una foto para continuar",
                                       "Take a photo to proceed"};
inline constexpr Texts3 kEvidenceVideo{"Faça um video para prosseguir", "Haz un video para continuar",
                                       "Make a video to proceed"};

// Compliance warning panel, by step kind.
inline constexpr Texts3 kComplianceNormal{"Informe a presença ou não de anomalias",
                                          "Reportar la presencia o ausencia de anomalías",
                                          "Report the presence or absence of anomalies"};
inline constexpr Texts3 kComplianceInstruction{"Informe a presença ou não de anomalias",
                                               "Informe a presencia o no de anomalías",
                                               "Report to presence or none of anomalies"};

// Header label once the end step is reached.
inline constexpr Texts3 kProcessFinished{"Processo finalizado:", "Proceso terminado:", "Process finished:"};

// Begin and end panels.
inline constexpr Texts3 kTitleProcessName{"Processo:", "Proceso:", "Process:"};
inline constexpr Texts3 kTitleEquipName{"Equipamento:", "Equipo:", "Equipment:"};
inline constexpr Texts3 kTitleUpdateDate{"Última alteração:", "Ultimo cambio:", "Last change:"};
inline constexpr Texts3 kTitleTime{"Tempo de execução:", "Tiempo de ejecución:", "Runtime:"};

// Instruction labels.
inline constexpr Texts3 kInstructionWhat{"O QUE FAZER?", "¿QUE HACER?", "WHAT TO DO?"};
inline constexpr Texts3 kInstructionHow{"COMO FAZER?", "¿COMO HACER?", "HOW TO MAKE?"};
inline constexpr Texts3 kInstructionWhy{"POR QUE?", "¿POR QUÉ?", "WHY?"};
inline constexpr Texts3 kInstructionQuality{"PONTO DE QUALIDADE", "PUNTO DE CALIDAD", "QUALITY POINT"};
inline constexpr Texts3 kInstructionRisk{"RISCO", "RIESGO", "RISK"};
inline constexpr Texts3 kInstructionTime{"TEMPO", "TEMPO", "TIME"};
inline constexpr Texts3 kInstructionNotes{"NOTAS", "ANOTACIONES", "NOTES"};

// PPE and tool item pages: the text is the prefix, the item's name, then kItemQuestionEnd.
inline constexpr Texts3 kEpiTitle{"Verificação de EPI's", "Verificación de EPI", "PPE verification"};
inline constexpr Texts3 kEpiPrefix{"Confirma o uso do EPI <b><#ac1e1e>", "¿Confirmar el uso de EPP <b><#ac1e1e>",
                                   "Confirm the use of PPE <b><#ac1e1e>"};
inline constexpr Texts3 kToolTitle{"Verificação de ferramentas", "Comprobación de herramientas", "Tool check"};
inline constexpr Texts3 kToolPrefix{"Confirma o uso da ferramenta <b><#ac1e1e>",
                                    "¿Confirma el uso de la herramienta <b><#ac1e1e>",
                                    "Do you confirm the use of the tool <b><#ac1e1e>"};
inline constexpr const char* kItemQuestionEnd = "?</color></b>";

// Question widgets.
inline constexpr Texts3 kYes{"SIM", "SÍ", "YES"};
inline constexpr Texts3 kNo{"NÃO", "NO", "NO"};
inline constexpr Texts3 kValidate{"VALIDAR", "VALIDAR", "VALIDATE"};
inline constexpr Texts3 kFieldEmpty{"O campo deve estar preenchido.", "El campo debe ser llenado.",
                                    "The field must be filled in."};
inline constexpr Texts3 kAnomalyQuestion{"Existe anomalia?", "¿Hay anomalía?", "Is there anomaly?"};

// Messages of the value check.
inline constexpr Texts3 kDecisionTitle{"Análise do dado informado", "Análisis de datos informados",
                                       "Reported data analysis"};
inline constexpr Texts3 kDecisionYes{
    "O valor informado está de acordo com o esperado. O processo seguirá pelo fluxo de conformidade para essa "
    "atividade.",
    "El valor informado está en línea con las expectativas. El proceso pasará por el flujo de cumplimiento para esta "
    "actividad.",
    "The reported value is in line with expectations. The process will go through the compliance flow for this "
    "activity."};
inline constexpr Texts3 kDecisionNo{
    "O valor informado é divergente do esperado. O processo seguirá pelo fluxo de não conformidade para essa "
    "atividade.",
    "El valor informado es diferente al esperado. El proceso pasará por el flujo de incumplimiento de esta actividad.",
    "The reported value is different from the expected one. The process will go through the non-compliance flow for "
    "this activity."};

// A revision that cannot go on from the current step (a branch or target naming no step, a PPE or
// tool step without items, a step kind the module does not know, a rule it cannot evaluate).
inline constexpr Texts3 kInconsistentTitle{"Revisão inconsistente", "Revisión inconsistente", "Inconsistent revision"};
inline constexpr Texts3 kInconsistentText{
    "Esta revisão do processo não pode continuar a partir desta etapa. Saia pelo menu e avise o responsável pelo "
    "processo.",
    "Esta revisión del proceso no puede continuar desde este paso. Salga por el menú y avise al responsable del "
    "proceso.",
    "This revision of the process cannot continue from this step. Leave through the menu and tell the person in "
    "charge of the process."};

}  // namespace tolmo::process_texts
