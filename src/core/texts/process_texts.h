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

// The value check could not be made: the entry is recorded and the technician chooses the way on.
inline constexpr Texts3 kDecisionUnchecked{
    "O valor informado foi registrado, mas a regra desta etapa não pode ser verificada. Escolha SIM ou NÃO para "
    "seguir.",
    "El valor informado fue registrado, pero la regla de este paso no se puede verificar. Elija SÍ o NO para "
    "continuar.",
    "The reported value was recorded, but this step's rule cannot be checked. Choose YES or NO to go on."};
// Why an entry cannot be checked, shown under the field and on the warning panel.
inline constexpr Texts3 kValueNotWhole{"O valor deve ser um número inteiro, sem vírgula.",
                                       "El valor debe ser un número entero, sin coma.",
                                       "The value must be a whole number, without a decimal point."};
inline constexpr Texts3 kValueOutOfRange{"O valor deve ser um número inteiro de -32768 a 32767.",
                                         "El valor debe ser un número entero de -32768 a 32767.",
                                         "The value must be a whole number from -32768 to 32767."};
inline constexpr Texts3 kValueNotNumber{"O valor deve ser um número, como 12,5.",
                                        "El valor debe ser un número, como 12,5.",
                                        "The value must be a number, such as 12.5."};

// A revision that cannot go on from the current step (a branch or target naming no step, a PPE or
// tool step without items, a step kind the module does not know).
inline constexpr Texts3 kInconsistentTitle{"Revisão inconsistente", "Revisión inconsistente", "Inconsistent revision"};
inline constexpr Texts3 kInconsistentText{
    "Esta revisão do processo não pode continuar a partir desta etapa. Saia pelo menu e avise o responsável pelo "
    "processo.",
    "Esta revisión del proceso no puede continuar desde este paso. Salga por el menú y avise al responsable del "
    "proceso.",
    "This revision of the process cannot continue from this step. Leave through the menu and tell the person in "
    "charge of the process."};

// Evidence capture: the hint after the first capture of a run, and the failure message, whose text
// is kCaptureFailedPrefix, the reason, then kCaptureFailedEnd.
inline constexpr Texts3 kCaptureSavedTitle{"Imagem capturada", "Imagen capturada", "Image captured"};
inline constexpr Texts3 kCaptureSavedText{"Você pode fazer mais capturas de evidências no menu da aplicação.",
                                          "Puedes realizar más capturas de pruebas en el menú de la aplicación.",
                                          "You can make more evidence captures in the application menu."};
inline constexpr Texts3 kCaptureFailedTitle{"Captura inválida", "Captura inválida", "Invalid capture"};
inline constexpr Texts3 kCaptureFailedPrefix{
    "Não foi possível capturar a evidência.\n<b><#ac1e1e>Erro: ",
    "No se puede capturar la evidencia.\n<b><#ac1e1e>Erro: ", "Unable to capture the evidence.\n<b><#ac1e1e>Erro: "};
inline constexpr const char* kCaptureFailedEnd = "</color></b>";

// Reasons of a failed capture found by the module itself. A reason given with a detail (the
// system's error text) is followed by " (", the detail and ").".
inline constexpr Texts3 kCaptureCancelled{"A captura foi cancelada.", "Se canceló la captura.",
                                          "The capture was cancelled."};
inline constexpr Texts3 kNoCameraService{"Este aparelho não oferece captura de evidências.",
                                         "Este dispositivo no ofrece captura de evidencias.",
                                         "This device offers no evidence capture."};
inline constexpr Texts3 kMediaUnreadable{"O arquivo capturado não pôde ser lido",
                                         "No se pudo leer el archivo capturado", "The captured file could not be read"};
inline constexpr Texts3 kMediaEmpty{"O arquivo capturado está vazio.", "El archivo capturado está vacío.",
                                    "The captured file is empty."};
inline constexpr Texts3 kEvidenceNotSaved{"A evidência não pôde ser salva no aparelho",
                                          "No se pudo guardar la evidencia en el dispositivo",
                                          "The evidence could not be saved on the device"};
inline constexpr Texts3 kScreenNotCaptured{"A tela não pôde ser capturada", "No se pudo capturar la pantalla",
                                           "The screen could not be captured"};

// The capture panel shown while the camera, or the file picker of a device without one, waits.
inline constexpr Texts3 kCaptureTitlePhoto{"Foto de evidência", "Foto de evidencia", "Photo evidence"};
inline constexpr Texts3 kCaptureTitleVideo{"Vídeo de evidência", "Video de evidencia", "Video evidence"};
inline constexpr Texts3 kCaptureCameraPhoto{"Enquadre o que deve ser registrado e toque no botão para fotografar.",
                                            "Encuadre lo que debe registrarse y toque el botón para tomar la foto.",
                                            "Frame what must be recorded and tap the button to take the photo."};
inline constexpr Texts3 kCaptureCameraVideo{"Toque no botão para começar a gravar e toque de novo para parar.",
                                            "Toque el botón para empezar a grabar y tóquelo otra vez para detener.",
                                            "Tap the button to start recording and tap it again to stop."};
inline constexpr Texts3 kCapturePickPhoto{"Este aparelho não tem câmera. Escolha um arquivo de imagem.",
                                          "Este dispositivo no tiene cámara. Elija un archivo de imagen.",
                                          "This device has no camera. Choose an image file."};
inline constexpr Texts3 kCapturePickVideo{"Este aparelho não tem câmera. Escolha um arquivo de vídeo.",
                                          "Este dispositivo no tiene cámara. Elija un archivo de video.",
                                          "This device has no camera. Choose a video file."};
inline constexpr Texts3 kPickerEmpty{"Nada para escolher nesta pasta.", "Nada para elegir en esta carpeta.",
                                     "Nothing to choose in this folder."};
inline constexpr Texts3 kCaptureUse{"USAR", "USAR", "USE"};
inline constexpr Texts3 kCaptureRetake{"REFAZER", "REPETIR", "RETAKE"};
inline constexpr Texts3 kCaptureOtherFile{"OUTRO ARQUIVO", "OTRO ARCHIVO", "ANOTHER FILE"};

}  // namespace tolmo::process_texts
