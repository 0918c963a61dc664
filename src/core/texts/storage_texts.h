/*
 * Supplies the parts of one message that tells the user an action was held back for lack of space.
 * The title stays the same, and one of three reasons is chosen by what was about to happen: a
 * photo, a video or a download. The free and needed amounts come next, and the closing advice is
 * shared by all three cases.
 */
#pragma once
// Texts of the low-storage message shown before a capture or a download, in Portuguese, Spanish
// and English. The body is the reason, the figures line, then the advice.
#include "core/runtime/language.h"

namespace tolmo::storage_texts {

inline constexpr Texts3 kLowStorageTitle{"Armazenamento insuficiente", "Almacenamiento insuficiente",
                                         "Not enough storage"};

// The reasons differ only in the action they name, so a new kind of action needs a sentence of its
// own here.
inline constexpr Texts3 kNoRoomPhoto{"Não há espaço livre suficiente no dispositivo para tirar a foto.",
                                     "No hay suficiente espacio libre en el dispositivo para tomar la foto.",
                                     "There is not enough free space on the device to take the photo."};
inline constexpr Texts3 kNoRoomVideo{"Não há espaço livre suficiente no dispositivo para gravar o vídeo.",
                                     "No hay suficiente espacio libre en el dispositivo para grabar el video.",
                                     "There is not enough free space on the device to record the video."};
inline constexpr Texts3 kNoRoomDownload{"Não há espaço livre suficiente no dispositivo para baixar o processo.",
                                        "No hay suficiente espacio libre en el dispositivo para descargar el proceso.",
                                        "There is not enough free space on the device to download the process."};

// "Livre: 12 MB. Necessário: 60 MB."
inline constexpr Texts3 kFree{"Livre: ", "Libre: ", "Free: "};
// Neither label holds the number, the unit, the full stop or the space between the two halves; the
// caller adds them.
inline constexpr Texts3 kNeeded{"Necessário: ", "Necesario: ", "Needed: "};

// States that nothing was started, which holds only if the space is checked before the capture or
// download begins.
inline constexpr Texts3 kFreeSomeSpace{
    "Nada foi iniciado e o que já está salvo continua guardado. Libere espaço (sincronize os registros ou apague "
    "processos salvos) e tente novamente.",
    "No se inició nada y lo que ya está guardado se conserva. Libere espacio (sincronice los registros o elimine "
    "procesos guardados) e inténtelo de nuevo.",
    "Nothing was started and what is already saved is kept. Free some space (synchronise the records or delete saved "
    "processes) and try again."};

}  // namespace tolmo::storage_texts
