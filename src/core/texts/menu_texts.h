/*
 * Gives the process screen its words as compile-time constants, with nothing to load or build at
 * run time. A constant carries its three translations side by side, in the order Portuguese,
 * Spanish, English, so the position alone says which language a string is. Some texts are whole
 * messages and others are openings that the caller completes with a value. The menu entries and
 * the panels they name have separate constants, even where the words are the same.
 */
#pragma once
// Texts of the process screen's header and menu, in Portuguese, Spanish and English.
#include "core/runtime/language.h"

namespace tolmo::menu_texts {

// Header.
inline constexpr Texts3 kTitleHome{"TOLMO process", "TOLMO process", "TOLMO process"};
// Followed by the user's name.
inline constexpr Texts3 kTextHome{"Olá, ", "Hola, ", "Hello, "};
// The colon ends the text with no space after it, unlike kTextHome, so a value joined straight
// onto it would touch the colon.
inline constexpr Texts3 kStartProcess{"Processo iniciado:", "Proceso iniciado:", "Process started:"};

// The menu list and its entries.
inline constexpr Texts3 kMenuTitle{"Menu de processos", "Menú de proceso", "Process menu"};
inline constexpr Texts3 kMenuText{"Acesse as opções referentes a etapa do processo em execução.",
                                  "Accede a las opciones referentes al paso del proceso en ejecución.",
                                  "Access the options referring to the process step in execution."};
// kMenuHelpTitle repeats these words for the panel; a new wording here does not reach it.
inline constexpr Texts3 kHelpTitle{"Ajuda", "Ayuda", "Help"};
inline constexpr Texts3 kHelpText{"Obtenha ajuda referente a essa etapa do processo.",
                                  "Obtenga ayuda con este paso del proceso.",
                                  "Get help with this step in the process."};
inline constexpr Texts3 kEvidenceTitle{"Evidências", "Evidencia", "Evidence"};
inline constexpr Texts3 kEvidenceText{"Capture mais evidências referente a essa etapa do processo.",
                                      "Capture más evidencia con respecto a este paso en el proceso.",
                                      "Capture more evidence regarding this step in the process."};
// Same words as kMenuNotesTitle, so a change to one usually needs the other as well.
inline constexpr Texts3 kNoteTitle{"Notas", "Anotaciones", "Annotations"};
inline constexpr Texts3 kNoteText{"Guarde informações referente a essa etapa do processo.",
                                  "Guarde la información sobre este paso en el proceso.",
                                  "Save information regarding this step in the process."};
inline constexpr Texts3 kExitTitle{"Sair", "Salir", "Exit"};
inline constexpr Texts3 kExitText{"Sair do processo em execução.", "Salga del proceso en ejecución.",
                                  "Exit the running process."};

// Sub-panels.
inline constexpr Texts3 kMenuHelpTitle{"Ajuda", "Ayuda", "Help"};
inline constexpr Texts3 kMenuNotesTitle{"Notas", "Anotaciones", "Annotations"};
// Neighbouring literals join into one string, so the space at the end of a broken line is part of
// the text. Only the commas part the languages: losing one would fuse two translations into one
// string.
inline constexpr Texts3 kMenuNotesText{
    "Faça observações referente ao passo do processo. A transcrição de voz para texto pode ser feita acionando o "
    "ícone do microfone.",
    "Tome notas sobre el paso del proceso. La transcripción de voz a texto se puede realizar presionando el ícono del "
    "micrófono.",
    "Make notes regarding the process step. Voice to text transcription can be done by pressing the microphone icon."};
inline constexpr Texts3 kMenuExitTitle{"Sair do processo", "Proceso de salida", "Exit process"};
// Warns only about the step still in progress. kMenuExitUnsavedText is the stronger form, for when
// records of steps already made would be lost too.
inline constexpr Texts3 kMenuExitText{
    "Você deseja sair do processo? Qualquer etapa não finalizada do processo não será salva.",
    "¿Quieres salir del proceso? Cualquier paso sin terminar en el proceso no se guardará.",
    "Do you want to exit the process? Any unfinished steps in the process will not be saved."};
// The capitals are typed into the text, so the label needs no case conversion, which accented
// letters would complicate.
inline constexpr Texts3 kMenuExitButton{"SAIR", "SALIR", "EXIT"};
// The exit confirmation while a record of the run still cannot be stored on the device.
inline constexpr Texts3 kMenuExitUnsavedText{
    "Há registros desta execução que não puderam ser salvos no dispositivo (armazenamento cheio ou sem permissão). "
    "Se sair agora, eles serão perdidos.\nFeche este painel, libere espaço e toque na seta de avançar para salvá-los.",
    "Hay registros de esta ejecución que no se pudieron guardar en el dispositivo (almacenamiento lleno o sin "
    "permiso). Si sale ahora, se perderán.\nCierre este panel, libere espacio y toque la flecha de avanzar para "
    "guardarlos.",
    "Some records of this run could not be saved on the device (storage full or no permission). If you exit now, "
    "they will be lost.\nClose this panel, free some space and press the Next arrow to save them."};

// Language tag of the speech recogniser.
inline constexpr Texts3 kSpeechLanguage{"pt-BR", "es-ES", "en-US"};

}  // namespace tolmo::menu_texts
