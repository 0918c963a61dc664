#pragma once
// The execution engine: runs one revision on the process screen. It shows every visited step as a
// panel of the paged step view "Scroll-Snap", walks the step graph forward on Next and the visit
// history back on Back, gates Next on the current panel's answers, and asks the execution log for
// a record each time a step is left.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/engine/process_nodes.h"
#include "core/engine/step_graph.h"
#include "core/log/execution_log.h"
#include "core/media/media_services.h"
#include "core/media/player_parts.h"
#include "core/media/video_services.h"
#include "core/platform/audio.h"
#include "core/platform/camera.h"
#include "core/platform/device_info.h"
#include "core/platform/diagnostic_log.h"
#include "core/platform/files.h"
#include "core/platform/free_space.h"
#include "core/platform/guids.h"
#include "core/platform/image_decoder.h"
#include "core/platform/preferences.h"
#include "core/platform/video_backend.h"
#include "core/platform/wall_clock.h"
#include "core/records/json_text.h"
#include "core/records/steps_records.h"
#include "core/runtime/clock.h"
#include "core/runtime/language.h"
#include "core/runtime/routine.h"
#include "core/runtime/time_text.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"
#include "core/ui/widget.h"

namespace tolmo {

class Config;
class ExecutionLog;
class RevisionHandOff;
struct Revision;
class Screen;

// Width of the reference canvas the process screen is laid out on, in units.
inline constexpr double kCanvasWidth = 1440;
inline constexpr double kCanvasHeight = 2560;

// Where a run is: the step shown, the history of the visit, and the flags the panels and the
// menu read.
struct RunState {
    std::string actualStepId;
    // What the panel in view asks for: "begin", "epiTool", "decision", "alternative", "end", or
    // "" for a panel that only informs.
    std::string actualStep;
    std::int32_t page = 0;
    std::vector<std::string> stepsIds;
    std::vector<std::string> stepsName;
    std::int32_t indexContentEpiTool = 1000;
    std::string nextStepIdDecision;
    WallTime startTimeProcess{};
    Seconds totalTimeProcess{0};
    bool evidenceMenu = false;
    bool helpMenu = false;
    bool menuActivate = false;
    bool changeScroll = false;
    bool selectYesNo = false;
    bool clickedEpiTool = false;
    bool clickedDecision = false;
    bool showModalEvidence = true;
    std::string typeEvidence;
    std::string stepTypeToHelp;
    // The keys (step id + "-" + position) of the alternatives selected on the panel in view.
    std::vector<std::string> selectableAlternatives;
    double toggleWidth = 0;
};

// What was answered on the current step; all of it goes with the step (its record takes it).
struct StepAnswers {
    std::int32_t compliance_check_not_ok = 0;
    std::int32_t complianceNotOk = 0;
    std::int32_t complianceOk = 0;
    std::vector<std::string> alternativeChoice;
    std::string ruleDecision;
    std::string value1Decision;
    std::string value2Decision;
    std::string valueTypeDecision;
    std::string dataInputDecision;
    std::int32_t selectedDeciosion = 0;
    std::string logHelp;
    std::int32_t help = 0;
    std::vector<std::string> evidenceLogs;
    // The files of the entries in evidenceLogs, beside them.
    std::vector<std::string> evidenceFiles;
};

// The compliance totals of the run, and one entry per step of the history.
struct RunTotals {
    std::int32_t sumComplianceOk = 0;
    std::int32_t sumComplianceNotOk = 0;
    std::vector<std::int32_t> histotyCompliance;
    // Beside each entry of histotyCompliance: the total its step counted (0 none, 1 ok, 2 not ok).
    std::vector<std::int8_t> countedCompliance;
};

// What the engine uses: the clock and the GUID source stamp every log record; the others may be
// absent (no camera: no capture, no free-space reading: nothing is held back, ...).
struct EnginePorts {
    Files* files = nullptr;
    WallClock& wallClock;
    Guids& guids;
    FreeSpace* freeSpace = nullptr;
    Camera* camera = nullptr;
    ScreenCapture* screenCapture = nullptr;
    ImageDecoder* images = nullptr;
    Preferences* preferences = nullptr;
    VideoBackend* video = nullptr;
    AudioBackend* audio = nullptr;
    AudioDecoder* audioDecoder = nullptr;
    DeviceInfo* device = nullptr;
    DiagnosticLog* log = nullptr;
};

class DynamicContent : public Controller {
public:
    DynamicContent(EnginePorts ports, Config& config, RevisionHandOff& revisions, Screen& screen, ExecutionLog& log,
                   const ProcessNodes& nodes);
    ~DynamicContent() override;

    const RunState& runState() const { return run_; }
    const StepAnswers& answers() const { return answers_; }
    const RunTotals& totals() const { return totals_; }
    const ProcessNodes& nodes() const { return nodes_; }
    // The revision's steps, read when the screen starts.
    const records::GetSteps& steps() const { return returnSteps; }

    void Start() override;
    void Update() override;

    // Panels of the paged step view.
    void Add(std::int32_t index, const std::string& typePanel);
    void AddToBack(const std::string& typePanel);
    void AddToFront();
    void AddAtIndex();
    void Remove(std::int32_t index);
    void RemoveFromBack();
    void RemoveFromFront();
    void RemoveAtIndex();

    // Navigation.
    void BtNext();
    void MountNextPanel(const std::string& nextStepId);
    void BtBack();
    Routine RemovePanel();

    // Panel contents.
    void MountContentPanel(const std::string& stepId);
    void btHelp();
    Routine CallPanel(std::string type);
    void btImageFull(std::shared_ptr<const std::string> fileData);
    void btCloseImageFull();
    void AfterCloseImageFull();
    // Fits an image inside its parent; returns the new width and height.
    std::pair<double, double> SizeToParent(Node& image, double margin);

    // Questions.
    void btDecisonClick(const std::string& stepId, std::int32_t selected);
    void btDecisonVailidate(const std::string& rule, const std::string& value1, const std::string& value2,
                            const std::string& valueType, const std::string& dataInput, const std::string& nextPanelYes,
                            const std::string& nextPanelNo, Node* error, Node* errorText);
    void decisionYes();
    void decisionNo();
    void btCompliance(const std::string& choose);
    void btClickEpiTool(const std::string& choose);

    // Evidence capture (dynamic_content_evidence.cpp).
    void btClickEvidence(const std::string& type);
    Routine PrintCaptureResult(CaptureResult result);
    // path is inside the data directory ("/evidences/<id>.jpg"). False when nothing was stored.
    bool saveEvidence(const std::string& path, const Bytes& bytes, const std::string& type,
                      const std::string& evidenceName);
    void saveEvidenceLog(const std::string& type, const std::string& name);
    void CaptureDesktop();
    // Another capture on the step: of the type last asked for, else of the step's last capture.
    void captureAnother();
    // The current step's captures go unrecorded (Back, or leaving the run): their files are removed.
    void abandonStepEvidence();
    bool captureWaiting() const { return captureWaiting_; }
    // A captured file is being copied into the evidence directory: Next and Back wait for it, so
    // that its entry joins the step it was taken on.
    bool storingEvidence() const { return storingEvidence_; }
    // The wall clock's time as a log timestamp, and a new GUID (from the ports, so tests pin them).
    std::string timestampNow();
    std::string newGuid();

    // Execution log (dynamic_content_log.cpp). createLog builds the record of `type` from the
    // current state and stores it; false when it could not be stored, after telling the
    // technician. A record that could not be stored is written by the next press of Next.
    bool createLog(const std::string& type);
    // The help panel of the current step opened: one help entry joins logHelp.
    void addHelpEntry();
    // Some record of the run is still to be stored (the header, or the end and status records).
    bool recordsPending() const { return headerPending_ || !endRecords_.empty(); }
    // Tries once more to store them, without the not-saved message; true when none is left.
    bool retryPendingRecords();
    // The step record whose write failed will not be written again (Back, or leaving the run):
    // whatever its failed write left on the device goes.
    void withdrawUnsavedRecord();

    // The message panel with a title and a rich text.
    void showModal(const std::string& title, const std::string& text);

    // What the begin panel's controller and the widgets tell the engine.
    // The begin step found in the revision: the current step and the first of the history.
    void setBeginStep(const std::string& stepId);
    // The menu opened or closed (media players hold still while it is open).
    void setMenuOpen(bool open);
    // A yes or no button of the panel was pressed.
    void markYesNoChosen() { run_.selectYesNo = true; }
    // An alternative of the panel was selected or deselected (its id and its selection key).
    void selectAlternative(const std::string& alternativeId, const std::string& key);
    void deselectAlternative(const std::string& alternativeId, const std::string& key);

    Config& config() { return config_; }
    Screen& screen() { return screen_; }
    const EnginePorts& ports() const { return ports_; }
    Language language() const;
    // The panels of the view in order (panels being removed are no longer listed).
    const std::vector<Node*>& panelList() const { return panelList_; }
    // A Back's panel removal is pending: Next and Back are ignored until it has run.
    bool removalPending() const { return removalPending_; }
    // Counts the panels made current, one more on every mount and every Back: what was begun on one
    // step can tell that its step is no longer the one shown.
    std::uint64_t stepShown() const { return stepShown_; }
    WidgetSet& widgets() { return widgets_; }

private:
    StepIndex stepIndex_;
    // Panel contents (dynamic_content_mount.cpp).
    Node* container(const std::string& key);
    void viewNext();
    void placeContents(Node& box, const records::Steps& step, bool questionKinds);
    void placeInstruction(Node& box, const records::Steps& step);
    void placeEpiToolItem(Node& box, const records::Steps& step);
    void placeDecision(Node& box, const records::Steps& step);
    void placeAnomalyQuestion(Node& box, bool instructionTexts);
    // Shows the evidence panel when the step asks for a photo or a video; any other value asks for none.
    void setUpEvidence(const records::Steps& step);
    void setWarning(bool choose);
    void setComplianceTexts(bool instructionTexts);
    Node& placeWidget(Node& box, const std::string& templ);
    void placeTextContent(Node& box, const std::string& title, const std::string& text, const std::string& tag);
    void placeImageContent(Node& box, const std::string& title, const std::string& itemId, const std::string& tag);
    Node& placeVideoContent(Node& box, const std::string& title, const std::string& itemId, bool helpVideo,
                            const std::string& tag);
    void placeAudioContent(Node& box, const std::string& title, const std::string& path, const std::string& tag);
    // What a media player widget is handed: the engine's pause flags and the audio services.
    PauseFlags pauseFlags();
    MediaServices mediaServices();
    VideoServices videoServices();
    std::string mediaFullPath(const std::string& relative);
    std::string audioPath(const std::string& itemId, const std::string& url);
    // Reads and decodes a picture of the data directory; an unreadable one gives no picture.
    std::optional<Picture> readPicture(const std::string& relative);
    std::optional<Picture> decodePicture(std::shared_ptr<const std::string> bytes);

    // Navigation checks (dynamic_content_navigation.cpp): whether the run can go on to `ref`.
    bool canMount(const std::string& ref);
    void showInconsistent();
    void resetForMount();
    void clearStepState();

    // Evidence capture (dynamic_content_evidence.cpp).
    Routine waitForCapture(CaptureKind kind);
    Routine captureScreen(std::string evidenceId);
    void setUpCapturePanel(CaptureKind kind);
    void showCaptureFailed(const std::string& reason);
    void showCaptureSavedOnce();
    void evidenceNotSaved(const std::string& why);
    // Brings the step's strip of captures (nodes_.stepEvidence) to answers_.evidenceFiles.
    void showStepEvidence();
    // Reads a photo of the strip into its thumbnail's picture.
    Routine showShotPicture(std::uint64_t shotId, std::string path);

    EnginePorts ports_;
    RevisionHandOff& revisions_;
    Screen& screen_;
    Config& config_;
    ExecutionLog& log_;
    const ProcessNodes nodes_;
    RunState run_;
    StepAnswers answers_;
    RunTotals totals_;
    // Revision, read when the screen starts.
    records::GetSteps returnSteps;
    records::GetDiagram returnDiagram;
    // Owned by the execution log.
    std::string logId;
    std::string dateNow;
    std::string dateNow2;
    WidgetSet widgets_;
    std::vector<Node*> panelList_;
    // The content box of each general panel, by panel id.
    std::unordered_map<std::uint64_t, Node*> panelContent_;
    std::vector<Node*> marks_;
    bool removalPending_ = false;
    bool captureWaiting_ = false;
    bool storingEvidence_ = false;
    // The thumbnails of the strip, beside answers_.evidenceFiles.
    std::vector<Node*> evidenceShots_;
    std::uint64_t stepShown_ = 0;
    Seconds startClock_{0};
    // Execution log (dynamic_content_log.cpp).
    bool storePendingRecords();
    void readRevision();
    const records::Steps* stepById(const std::string& id) const { return stepIndex_.step(returnSteps, id); }
    const records::StepsDiagram* nodeById(const std::string& id) const { return stepIndex_.node(returnDiagram, id); }
    void showRecordNotSaved();
    std::string contentsJson(StepKind kind, std::size_t stepIndex) const;
    std::string helpsJson(std::size_t stepIndex) const;
    const Json* stepsTree() const;
    std::shared_ptr<const Revision> revision_;  // taken from the catalogue when the screen starts
    bool headerPending_ = false;
    bool quietFailures_ = false;           // a failed store shows no message (the caller tells)
    std::vector<std::string> endRecords_;  // "end", "finish": those not yet stored
    // The record whose last write failed (it may be on the device all the same), and what it is of.
    struct Unsaved {
        std::string what;
        RecordName name;
    };
    std::optional<Unsaved> unsaved_;
    RecordName recordNameFor(const std::string& what, bool step);
    double rememberedScale_ = 1;
};

}  // namespace tolmo
