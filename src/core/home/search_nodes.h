#pragma once
// The catalogue's nodes of the home screen, as its builder made them: HomeSearch is handed these
// instead of looking nodes up by name. None is ever null.
#include "core/ui/node.h"

namespace tolmo {

struct SearchNodes {
    // The home panel the QR scanner replaces.
    Node* panelHome = nullptr;

    // The search menu's entries.
    Node* btQrCodeSearch = nullptr;
    Node* btPlaneCodeSearch = nullptr;
    Node* btNamePlaneSearch = nullptr;
    Node* btNameEquipSearch = nullptr;

    // QR scanner: its panel with the camera preview and its two ways out.
    Node* panelQrCode = nullptr;
    Node* btCloseQrCode = nullptr;
    Node* btCloseQrcodeInfo = nullptr;

    // Results panel: the list of process or equipment items and the no-results text.
    Node* panelResult = nullptr;
    Node* btCloseResult = nullptr;
    Node* listResult = nullptr;
    Node* textNoProcesses = nullptr;
    // The busy sign while a search or a process's details are awaited.
    Node* searchBusy = nullptr;

    // Search dialogs: the code panel with its two kinds of code, the name panel, their marks.
    Node* panelCode = nullptr;
    Node* btCloseCode = nullptr;
    Node* inputCode = nullptr;
    Node* btTolmoCode = nullptr;
    Node* selectTolmoCode = nullptr;
    Node* btLocalCode = nullptr;
    Node* selectLocalCode = nullptr;
    Node* errorSearchCode = nullptr;
    Node* errorSearchCode2 = nullptr;
    Node* btSearchCode = nullptr;
    Node* panelName = nullptr;
    Node* titleSearchName = nullptr;
    Node* btCloseName = nullptr;
    Node* inputName = nullptr;
    Node* errorSearchName = nullptr;
    Node* btSearchName = nullptr;

    // Equipment panel: the asset's name, its photo in its frame or the placeholder, the button
    // that lists its processes.
    Node* panelEquipmentResult = nullptr;
    Node* btCloseEquipment = nullptr;
    Node* nameEquip = nullptr;
    Node* frameEquip = nullptr;
    Node* imageEquip = nullptr;
    Node* noImageEquip = nullptr;
    Node* btEquipSearch = nullptr;

    // Details panel.
    Node* panelResume = nullptr;
    Node* titleResume = nullptr;
    Node* textIdProcess = nullptr;
    Node* textIdInternal = nullptr;
    Node* textPlaneName = nullptr;
    Node* textRevision = nullptr;
    Node* textEquipamentName = nullptr;
    Node* textDateCreated = nullptr;
    Node* textDateUpdate = nullptr;
    Node* textDuration = nullptr;
    Node* textStatus = nullptr;
    Node* btCloseResume = nullptr;
    Node* btDownloadResume = nullptr;
    Node* btExecuteResume = nullptr;
    Node* textOverButtonsResume = nullptr;

    // Download panel and the cover shown while the process screen loads.
    Node* panelDownload = nullptr;
    Node* progressDownload = nullptr;
    // Media done of media named, and the bytes received, under the bar; the panel's Cancel.
    Node* textDownloadCount = nullptr;
    Node* btCancelDownload = nullptr;
    Node* panelChangeScene = nullptr;
};

}  // namespace tolmo
