#pragma once
// The tiles of the suite's modules on the modules panel: the module number of Config.modules that
// shows each one, and the link scheme its button launches.
namespace tolmo {

struct ModuleTile {
    int number;
    const char* tile;    // element name; its labels are "title" / "text" + the name, capitalised
    const char* scheme;  // link scheme of the module (core/session/module_hand_over.h)
};

inline constexpr ModuleTile kModuleTiles[] = {
    {2, "tolmoInstruction", "tolmoinstruction"},
    {3, "tolmoAssistance", "tolmoassistance"},
    {4, "tolmoAr", "tolmoar"},
    {6, "tolmoAlerts", "tolmoalerts"},
    {7, "tolmoDocuments", "tolmodocuments"},
    {8, "tolmoAssembly", "tolmomounting"},
    {9, "tolmoCatalog", "tolmocatalog"},
    {10, "tolmoConstruction", "tolmoconstruction"},
    {11, "tolmoScan", "tolmoscan"},
    {12, "tolmoTraining", "tolmotraining"},
};

}  // namespace tolmo
