#pragma once
// Texts of the execution log shown to the technician, in Portuguese, Spanish and English.
#include "core/runtime/language.h"

namespace tolmo::log_texts {

// A record of the run could not be stored on the device (storage full, no permission).
inline constexpr Texts3 kNotSavedTitle{"Etapa não salva", "Paso no guardado", "Step not saved"};
inline constexpr Texts3 kNotSavedText{
    "Não foi possível salvar esta etapa no dispositivo (armazenamento cheio ou sem permissão). O que já foi salvo "
    "continua guardado.\nLibere espaço e toque na seta de avançar novamente.",
    "No se pudo guardar este paso en el dispositivo (almacenamiento lleno o sin permiso). Lo que ya se guardó sigue "
    "guardado.\nLibere espacio y toque la flecha de avanzar otra vez.",
    "This step could not be saved on the device (storage full or no permission). What was already saved is kept.\n"
    "Free some space and press the Next arrow again."};

}  // namespace tolmo::log_texts
