#pragma once
// The headless driver's command language: one command per line.
//   link URL               deliver a link as the operating system would
//   run SECONDS            run frames for that long
//   until SCREEN SECONDS   run frames until SCREEN is shown (fails after SECONDS)
//   until-gone NAME SECONDS  run frames until no node NAME is shown (fails after SECONDS)
//   open ID                open the saved process ID ("/process/ID.kro") on the process screen
//   click NAME             tap the node NAME (fails when it is missing, hidden or not interactable)
//   type NAME TEXT         type TEXT into the node NAME
//   evidence FILE          the next capture takes FILE, as if it had been picked (a capture
//                          already waiting takes it at once)
//   notes TEXT             type TEXT into the process screen's notes input (shown or not)
//   dictate TEXT           the recogniser hears TEXT while dictation runs: a partial result, the
//                          final result, then the end of speech, one per frame
//   qr FILE                the open QR scanner reads FILE (binary PGM or PPM) as a picked
//                          picture; fails when the scanner is closed or no code is in it
// NAME is the last shown node of that name (the newest panel's copy), or PARENT/NAME for the
// last shown NAME inside the last shown PARENT. NAME#K is the K-th shown node of that name (from
// 1, in screen order) on the current panel, the newest page of the step view, when that panel
// has one, else anywhere (alternatives, items, list rows).
// What is printed as JSON holds texts as the module has them; a text that is not valid UTF-8
// prints with U+FFFD for each bad byte.
//   screen                 print the current screen's visible nodes as JSON
//   session                print the session's fields as JSON; the token only as "<held>" or ""
//   pending                open the pending records view on the home screen and print what it
//                          shows as JSON (see pendingJson)
//   export DIR [SECONDS]   export the pending records into an archive in DIR, as if DIR had been
//                          picked, and print the outcome as JSON once it is written or refused
//   quit                   stop
#include <functional>
#include <ostream>
#include <string>

namespace tolmo {

class PendingRecordsView;
class SyncOffLine;

class App;

struct DriveContext {
    App& app;
    std::function<void(const std::string&)> deliverLink;
    // Runs one frame and advances time by one frame.
    std::function<void()> frame;
    double frameSeconds = 1.0 / 60.0;
    // Hands a text to the driver's speech recogniser; false when it is not recording. Unset when
    // the driver has none.
    std::function<bool(const std::string&)> dictate{};
    // Hands a file to the driver's camera service; unset when the build has none.
    std::function<void(const std::string&)> giveEvidence{};
    // Hands a picture file to the driver's QR scanner: the error, or empty when a code was read.
    std::function<std::string(const std::string&)> scanQr{};
};

struct CommandOutcome {
    bool ok = true;
    bool quit = false;
    std::string message;  // error text when !ok
};

CommandOutcome runDriveCommand(DriveContext& ctx, const std::string& line, std::ostream& out);

// The visible nodes of the current screen as JSON text.
std::string visibleNodesJson(App& app);
// The session's fields as JSON text, the token masked.
std::string sessionJson(App& app);
// The home screen's sync area: {"sync":"idle"|"running"|"failed","progress":0..1,"progressShown",
// "errorShown","stored": log records still on the device,"damaged": those set aside, unreadable}.
std::string syncJson(App& app, SyncOffLine& sync);
// The pending records view: {"entry": the activities panel's entry, "empty": the view says there is
// nothing, "records": [{"record","logId","process","step","time","evidence","evidenceFiles","state",
// "stateText"}] in the view's order}.
std::string pendingJson(PendingRecordsView& view);
// The last export: {"ok","archive","failure":"none"|"not-writable"|"no-space"|"source-unreadable"|
// "other"|"nothing-written","status": the text the view shows}.
std::string exportJson(PendingRecordsView& view);

}  // namespace tolmo
