#pragma once
// Texts of the pending records view and of the export for support, in Portuguese, Spanish and
// English.
#include "core/runtime/language.h"

namespace tolmo::pending_texts {

// The activities panel's entry; the number of records follows, then, when some are damaged,
// kEntryDamaged and their number.
inline constexpr Texts3 kEntry{
    "Registros no dispositivo: ", "Registros en el dispositivo: ", "Records on this device: "};
inline constexpr Texts3 kEntryDamaged{" · danificados: ", " · dañados: ", " · damaged: "};
inline constexpr Texts3 kTitle{"Registros pendentes", "Registros pendientes", "Pending records"};
inline constexpr Texts3 kIntro{
    "Execuções gravadas neste dispositivo que ainda não foram aceitas pela plataforma, da mais antiga à mais recente.",
    "Ejecuciones guardadas en este dispositivo que la plataforma aún no aceptó, de la más antigua a la más reciente.",
    "Runs stored on this device that the platform has not accepted yet, oldest first."};
inline constexpr Texts3 kNone{"Nenhum registro pendente: tudo foi enviado.",
                              "Ningún registro pendiente: todo fue enviado.",
                              "No pending records: everything was sent."};
inline constexpr Texts3 kProcess{"Processo ", "Proceso ", "Process "};
inline constexpr Texts3 kUnreadable{"Arquivo de registro ilegível", "Archivo de registro ilegible",
                                    "Unreadable record file"};
inline constexpr Texts3 kNoTime{"Sem data", "Sin fecha", "No date"};

// What a record without a step name stands for, by its label.
inline constexpr Texts3 kHeader{"Início da execução", "Inicio de la ejecución", "Start of the run"};
inline constexpr Texts3 kBegin{"Etapa inicial", "Paso inicial", "Begin step"};
inline constexpr Texts3 kEnd{"Etapa final", "Paso final", "End step"};
inline constexpr Texts3 kFinish{"Conclusão da execução", "Conclusión de la ejecución", "Run finished"};

inline constexpr Texts3 kNoEvidence{"Sem arquivos de evidência", "Sin archivos de evidencia", "No evidence files"};
inline constexpr Texts3 kOneEvidence{"1 arquivo de evidência", "1 archivo de evidencia", "1 evidence file"};
// The number comes first.
inline constexpr Texts3 kEvidences{" arquivos de evidência", " archivos de evidencia", " evidence files"};

inline constexpr Texts3 kWaiting{"Aguardando envio", "Esperando envío", "Waiting to be sent"};
// A record file the synchronisation could not read, kept apart for support.
inline constexpr Texts3 kDamaged{"Danificado: guardado à parte, não será enviado",
                                 "Dañado: guardado aparte, no se enviará", "Damaged: kept apart, not sent"};
inline constexpr Texts3 kSent{"Enviado", "Enviado", "Sent"};
// The platform's description follows.
inline constexpr Texts3 kRefused{
    "Recusado pela plataforma: ", "Rechazado por la plataforma: ", "Refused by the platform: "};
inline constexpr Texts3 kRefusedBare{"Recusado pela plataforma", "Rechazado por la plataforma",
                                     "Refused by the platform"};
// The reason follows.
inline constexpr Texts3 kFailed{"Falhou: ", "Falló: ", "Failed: "};

inline constexpr Texts3 kNoAnswer{"a plataforma não respondeu", "la plataforma no respondió",
                                  "the platform did not answer"};
inline constexpr Texts3 kUnclearAnswer{"resposta da plataforma não reconhecida",
                                       "respuesta de la plataforma no reconocida",
                                       "the platform's answer was not understood"};
inline constexpr Texts3 kRecordUnreadable{"o arquivo do registro não pôde ser lido",
                                          "no se pudo leer el archivo del registro",
                                          "the record file could not be read"};
inline constexpr Texts3 kEvidenceMissing{"um arquivo de evidência não está no dispositivo",
                                         "un archivo de evidencia no está en el dispositivo",
                                         "an evidence file is not on the device"};
inline constexpr Texts3 kUploadFailed{"o envio de uma evidência falhou", "falló el envío de una evidencia",
                                      "an evidence upload failed"};
inline constexpr Texts3 kNotRewritten{"o registro não pôde ser atualizado no dispositivo",
                                      "no se pudo actualizar el registro en el dispositivo",
                                      "the record could not be updated on the device"};

// Export for support.
inline constexpr Texts3 kExport{"EXPORTAR PARA O SUPORTE", "EXPORTAR PARA SOPORTE", "EXPORT FOR SUPPORT"};
inline constexpr Texts3 kPickTitle{"Escolha a pasta do arquivo", "Elija la carpeta del archivo",
                                   "Choose the archive's folder"};
inline constexpr Texts3 kPickText{
    "Os registros e as evidências serão copiados, sem alterações, para um único arquivo nesta pasta. Eles "
    "continuam no dispositivo.",
    "Los registros y las evidencias se copiarán, sin cambios, en un único archivo en esta carpeta. Siguen en el "
    "dispositivo.",
    "The records and evidence files are copied, unchanged, into one archive in this folder. They stay on the "
    "device."};
inline constexpr Texts3 kPickHere{"USAR ESTA PASTA", "USAR ESTA CARPETA", "USE THIS FOLDER"};
inline constexpr Texts3 kExporting{"Gravando o arquivo…", "Escribiendo el archivo…", "Writing the archive…"};
// The archive's path follows.
inline constexpr Texts3 kExported{"Arquivo gravado: ", "Archivo escrito: ", "Archive written: "};
inline constexpr Texts3 kNothingToExport{"Não há registros para exportar.", "No hay registros para exportar.",
                                         "There are no records to export."};
// The failure's reason follows; then kKept.
inline constexpr Texts3 kNotWritten{
    "O arquivo não pôde ser gravado: ", "No se pudo escribir el archivo: ", "The archive could not be written: "};
inline constexpr Texts3 kFolderNotWritable{
    "não é possível gravar nesta pasta.", "no se puede escribir en esta carpeta.", "this folder cannot be written to."};
inline constexpr Texts3 kDiskFull{"não há espaço livre suficiente.", "no hay suficiente espacio libre.",
                                  "there is not enough free space."};
inline constexpr Texts3 kSourceUnreadable{"um arquivo do dispositivo não pôde ser lido.",
                                          "no se pudo leer un archivo del dispositivo.",
                                          "a file on the device could not be read."};
inline constexpr Texts3 kOtherFailure{"erro de gravação.", "error de escritura.", "write error."};
inline constexpr Texts3 kKept{" Nada foi alterado no dispositivo.", " No se cambió nada en el dispositivo.",
                              " Nothing on the device was changed."};

}  // namespace tolmo::pending_texts
