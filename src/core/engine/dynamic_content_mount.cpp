// The contents of a general panel: content widgets, pictograms and instruction labels, PPE and
// tool items, alternatives, and the question widgets that gate Next.
#include "core/engine/content_widgets.h"
#include "core/engine/decision_rule.h"
#include "core/engine/dynamic_content.h"
#include "core/engine/question_widgets.h"
#include "core/engine/step_graph.h"
#include "core/media/music_manager.h"
#include "core/media/music_player.h"
#include "core/media/video_content.h"
#include "core/records/record_files.h"
#include "core/session/config.h"
#include "core/texts/process_texts.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

namespace pt = process_texts;

struct InstructionLabel {
    const char* type;
    const char* icon;
    const Texts3* title;
};

// Matched against the content type in placeInstruction. A type that is not listed here still shows
// its text, but its label keeps the icon and title of the template.
constexpr InstructionLabel kInstructionLabels[] = {
    {"what", "instructionLabelWhat", &pt::kInstructionWhat},
    {"how", "instructionLabelHow", &pt::kInstructionHow},
    {"why", "instructionLabelWhy", &pt::kInstructionWhy},
    {"quality", "instructionLabelQuality", &pt::kInstructionQuality},
    {"risk", "instructionLabelRisk", &pt::kInstructionRisk},
    {"time", "instructionLabelTime", &pt::kInstructionTime},
    {"note", "instructionLabelNotes", &pt::kInstructionNotes},
};

// The position rule: an item is shown only at its own 1-based place in the array.
template <class Item>
bool inPlace(const Item& item, std::size_t index) {
    // The lower bound is tested before the cast, since a negative position would turn into a huge
    // unsigned number. Position 3 is shown at index 2 and skipped at index 1; of two items that
    // both claim position 2, only the one at index 1 appears.
    return item.position >= 1 && static_cast<std::size_t>(item.position) == index + 1;
}

}  // namespace

// Moves one panel on, but not past the last: with three panels, 1 becomes 2 and 2 stays 2. The
// size is made a double before the subtraction, so an empty list gives -1, raised to 0, instead of
// wrapping round.
void DynamicContent::viewNext() {
    nodes_.scrollSnap->value =
        std::min(nodes_.scrollSnap->value + 1, std::max(0.0, static_cast<double>(panelList_.size()) - 1));
}

// Looks only at the last panel, and returns its box only if the box bears the given name;
// otherwise null. MountNextPanel finds the fresh box as "ContentGeral" and renames it to the page
// key, which is how MountContentPanel finds it next.
Node* DynamicContent::container(const std::string& key) {
    if (panelList_.empty()) return nullptr;
    const auto box = panelContent_.find(panelList_.back()->id());
    return box != panelContent_.end() && box->second->name == key ? box->second : nullptr;
}

// Fills the last panel for a step and then adds the step to the history. When the step is unknown
// or the box is not found under its key, nothing is placed, yet the history and the scroll
// position still advance.
void DynamicContent::MountContentPanel(const std::string& stepId) {
    const records::Steps* step = stepById(stepId);
    const StepKind kind = step ? step->steps_type.kind() : StepKind::Unknown;
    run_.stepTypeToHelp = step ? step->steps_type.text() : std::string();
    // Must be built exactly as in MountNextPanel, or the box is not found. Step "12" on page 4
    // gives "412", and its first item page, if it is an item step, "412?0".
    std::string key = std::to_string(run_.page) + stepId;
    if (isEpiTool(kind)) key += "?" + std::to_string(run_.indexContentEpiTool);
    Node* box = container(key);
    const bool checking = config_.processRevisionsComplianceCheck == 1;

    if (step && box) {
        if (kind == StepKind::Normal || kind == StepKind::Decision) {
            placeContents(*box, *step, false);
            if (kind == StepKind::Decision) {
                placeDecision(*box, *step);
            } else {
                nodes_.btNext->interactable = true;
                nodes_.warning->active = false;
            }
            // Comes after the lines that open Next, because placing the question closes it again.
            // In the other order a step could be left with the question unanswered.
            if (checking) placeAnomalyQuestion(*box, false);
        } else if (kind == StepKind::Instruction) {
            placeInstruction(*box, *step);
            nodes_.btNext->interactable = true;
            nodes_.warning->active = false;
            if (checking) placeAnomalyQuestion(*box, true);
        } else if (isEpiTool(kind)) {
            run_.actualStep = "epiTool";
            placeEpiToolItem(*box, *step);
            setWarning(true);
            nodes_.btNext->interactable = false;
            nodes_.warning->active = true;
        } else if (isChoice(kind)) {
            run_.actualStep = "alternative";
            // Drops the alternatives of an earlier choice step before those of this one are
            // placed.
            run_.selectableAlternatives.clear();
            placeContents(*box, *step, true);
            setWarning(true);
            nodes_.btNext->interactable = false;
            nodes_.warning->active = true;
            if (checking) placeAnomalyQuestion(*box, true);
        }
    }

    if (step) setUpEvidence(*step);
    if (step && !step->helps.empty()) run_.helpMenu = true;
    // Each mounted page adds one entry, so an item step with three items appears three times in a
    // row. Back counts such repeats to work out which item it returns to, so an entry must not be
    // merged with an equal one before it.
    run_.stepsIds.push_back(stepId);
    // Changes only after the widgets are placed. Until then it still holds the earlier value,
    // which is why the place functions are handed the step instead of looking it up.
    run_.actualStepId = stepId;
    run_.stepsName.push_back(step ? step->title : std::string());
    viewNext();
}

Node& DynamicContent::placeWidget(Node& box, const std::string& templ) {
    auto copy = screen_.copyTemplate(templ);
    // A template that cannot be copied is replaced by a bare node of the same name, so callers get
    // a node in either case.
    if (!copy) copy = std::make_unique<Node>(templ, templ);
    copy->scale = 1;
    return box.add(std::move(copy));
}

// Serves two vocabularies. With questionKinds, only "alternative" and types starting with
// "question-" are taken; without it, the one-letter types T, I, V and A. Items out of their place
// are skipped in both.
void DynamicContent::placeContents(Node& box, const records::Steps& step, bool questionKinds) {
    for (std::size_t i = 0; i < step.contents.size(); ++i) {
        const records::Contents& item = step.contents[i];
        if (!inPlace(item, i)) continue;
        std::string t = item.type;
        if (questionKinds) {
            if (t == "alternative") {
                Node& root = placeWidget(box, "alternativeContent");
                auto alt = std::make_shared<AlternativeContent>(root, *this);
                alt->text->text = item.content_long;
                alt->typeAlternative = step.steps_type.kind();
                // Joins step id and position: the second alternative of step "7" is "7-2".
                alt->alternativeActive = step.id + "-" + std::to_string(item.position);
                alt->stepId = step.id;
                alt->alternativeId = item.id;
                // The text "null" counts as no information, just like an empty string, so the
                // information node is not switched on for it.
                if (!item.information.empty() && item.information != "null") {
                    alt->information->text = item.information;
                    alt->information->active = true;
                }
                widgets_.add(alt, panelList_.back()->id());
                continue;
            }
            if (t.rfind("question-", 0) != 0) continue;
            // Nine is the length of "question-", so "question-image" leaves "image", which becomes
            // "I" below. A remainder that is not known becomes an empty string and places nothing.
            t = t.substr(9);
            if (t == "audio") {
                // The question-audio player reads its file from the preference.
                Node& root = placeWidget(box, "audioContent");
                AudioContent a(root);
                a.title->text = item.title;
                // Written before the MusicManager is made, so the path is already there whenever
                // the player looks for it.
                if (ports().preferences)
                    ports().preferences->setString("AudioLink", mediaFullPath(audioPath(item.id, item.url)));
                widgets_.add(std::make_shared<MusicManager>(root, pauseFlags(), mediaServices()),
                             panelList_.back()->id());
                continue;
            }
            t = t == "text" ? "T" : t == "image" ? "I" : t == "video" ? "V" : "";
        }
        if (t == "T") placeTextContent(box, item.title, item.content_long, "");
        if (t == "I") placeImageContent(box, item.title, item.id, "");
        if (t == "V") placeVideoContent(box, item.title, item.id, false, "");
        if (t == "A") placeAudioContent(box, item.title, audioPath(item.id, item.url), "");
    }
}

void DynamicContent::placeTextContent(Node& box, const std::string& title, const std::string& text,
                                      const std::string& tag) {
    Node& root = placeWidget(box, "textContent");
    if (!tag.empty()) root.addTag(tag);
    TextContent w(root);
    w.title->text = title;
    w.text->text = text;
}

void DynamicContent::placeImageContent(Node& box, const std::string& title, const std::string& itemId,
                                       const std::string& tag) {
    Node& root = placeWidget(box, "imageContent");
    if (!tag.empty()) root.addTag(tag);
    ImageContent w(root);
    w.title->text = title;
    w.btImage->picture = readPicture(processMediaPath(config_.processId, itemId, ".jpg"));
    w.btImage->removeAllRuntimeClicks();
    if (w.btImage->picture) {
        // The handler holds its own share of the image bytes, so the full-size view does not
        // depend on the button keeping its picture. An unreadable picture gets no handler at all.
        std::shared_ptr<const std::string> bytes = w.btImage->picture->bytes;
        w.btImage->addClick([this, bytes] { btImageFull(bytes); });
    }
}

Node& DynamicContent::placeVideoContent(Node& box, const std::string& title, const std::string& itemId, bool helpVideo,
                                        const std::string& tag) {
    Node& root = placeWidget(box, "videoContent");
    if (!tag.empty()) root.addTag(tag);
    auto w = std::make_shared<VideoContent>(root, screen_, pauseFlags(), videoServices());
    w->title->text = title;
    // A help video waits paused: the widget presses its own pause button shortly after.
    if (helpVideo) w->type->text = "help";
    w->setVideo(mediaFullPath(processMediaPath(config_.processId, itemId, ".mp4")));
    // An untagged widget is registered under the last panel. A tagged one, or one placed while
    // there is no panel, is registered under the box it sits in.
    const std::uint64_t owner = tag.empty() && !panelList_.empty() ? panelList_.back()->id() : box.id();
    widgets_.add(std::move(w), owner);
    return root;
}

void DynamicContent::placeAudioContent(Node& box, const std::string& title, const std::string& path,
                                       const std::string& tag) {
    Node& root = placeWidget(box, "audioContent");
    if (!tag.empty()) root.addTag(tag);
    AudioContent w(root);
    w.title->text = title;
    w.pathMusic->text = mediaFullPath(path);
    // Help players live in the help area; they go with their nodes.
    const std::uint64_t owner = tag.empty() && !panelList_.empty() ? panelList_.back()->id() : box.id();
    widgets_.add(std::make_shared<MusicPlayer>(root, pauseFlags(), mediaServices()), owner);
}

PauseFlags DynamicContent::pauseFlags() {
    return PauseFlags{run_.menuActivate, run_.changeScroll};
}

VideoServices DynamicContent::videoServices() {
    const EnginePorts& p = ports();
    return VideoServices{p.video, p.preferences, p.device, p.log, language()};
}

// Gathered afresh at each call, so a player gets the language in force when it is placed.
MediaServices DynamicContent::mediaServices() {
    const EnginePorts& p = ports();
    return MediaServices{p.audio, p.audioDecoder, p.preferences, p.log, language()};
}

void DynamicContent::placeInstruction(Node& box, const records::Steps& step) {
    const Language l = language();
    // All pictograms share one row above the labels; a step without them gets no row. An image
    // that cannot be read still takes its place in the row, without a picture.
    if (!step.pictograms.empty()) {
        Node& rowRoot = placeWidget(box, "labelInstructionPictoContent");
        InstructionPictoContent row(rowRoot);
        for (std::int32_t id : step.pictograms) {
            Node& p = placeWidget(*row.contentToPutPictogram, "pictogramContent");
            PictogramContent pictogram(p);
            pictogram.pictogramImage->picture = readPicture(pictogramImagePath(id));
        }
    }
    for (std::size_t i = 0; i < step.contents.size(); ++i) {
        const records::Contents& item = step.contents[i];
        if (!inPlace(item, i)) continue;
        Node& root = placeWidget(box, "labelInstructionTypeContent");
        LabelInstructionTypeContent label(root);
        label.text->text = item.content_long;
        for (const auto& kind : kInstructionLabels) {
            if (item.type != kind.type) continue;
            label.imageLabel->media = kind.icon;
            label.title->text = kind.title->in(l);
        }
    }
}

void DynamicContent::placeEpiToolItem(Node& box, const records::Steps& step) {
    // Also covers 1000, the value navigation gives the index between item steps; MountNextPanel
    // sets it back to 0 before an item step is mounted. The negative test must come first, because
    // the cast would hide the sign.
    if (run_.indexContentEpiTool < 0 || static_cast<std::size_t>(run_.indexContentEpiTool) >= step.contents.size())
        return;
    const records::Contents& item = step.contents[static_cast<std::size_t>(run_.indexContentEpiTool)];
    const Language l = language();
    const bool epi = step.steps_type.kind() == StepKind::Epi;

    Node& labelRoot = placeWidget(box, "labelEpiToolContent");
    LabelEpiToolContent label(labelRoot);
    label.contentImage->picture = readPicture(processMediaPath(config_.processId, item.id, ".jpg"));
    label.title->text = (epi ? process_texts::kEpiTitle : process_texts::kToolTitle).in(l);
    label.text->text = std::string((epi ? process_texts::kEpiPrefix : process_texts::kToolPrefix).in(l)) + item.name +
                       process_texts::kItemQuestionEnd;

    Node& buttonsRoot = placeWidget(box, "buttonDecisionContent");
    auto buttons = std::make_shared<ButtonDecisionContent>(buttonsRoot, *this);
    // Clicks already attached at run time are removed first, so that a press runs just the handler
    // added below.
    buttons->btYes->removeAllRuntimeClicks();
    buttons->btNo->removeAllRuntimeClicks();
    buttons->btYes->addClick([this] { btClickEpiTool("yes"); });
    buttons->btNo->addClick([this] { btClickEpiTool("no"); });
    widgets_.add(buttons, panelList_.back()->id());
}

void DynamicContent::placeDecision(Node& box, const records::Steps& step) {
    run_.actualStep = "decision";
    // Both ways on are looked up once, when the panel is mounted, and copied into the click
    // handlers, since this local is gone by the time a button is pressed.
    const DecisionBranches branches = decisionBranches(returnDiagram, step.id);
    // A decision without a rule to evaluate is answered directly: yes passes 1 and no passes 0
    // along with the branch. Other rules ask for an entry, which btDecisonVailidate checks.
    if (step.rule == "not" || step.rule.empty()) {
        Node& root = placeWidget(box, "buttonDecisionContent");
        auto buttons = std::make_shared<ButtonDecisionContent>(root, *this);
        buttons->btYes->removeAllRuntimeClicks();
        buttons->btNo->removeAllRuntimeClicks();
        const std::string yes = branches.yes;
        const std::string no = branches.no;
        buttons->btYes->addClick([this, yes] { btDecisonClick(yes, 1); });
        buttons->btNo->addClick([this, no] { btDecisonClick(no, 0); });
        widgets_.add(buttons, panelList_.back()->id());
        setWarning(true);
    } else {
        Node& root = placeWidget(box, "labelDecisionContent");
        auto input = std::make_shared<LabelDecisionContent>(root, *this);
        // The value type picks the keypad; anything but integer or decimal falls back to the
        // standard one.
        input->keypad->text = step.value_type == "integer"   ? "integer"
                              : step.value_type == "decimal" ? "decimal"
                                                             : "standard";
        input->dataInput->text.clear();
        input->stepId = step.id;
        input->btValidate->removeAllRuntimeClicks();
        Node* dataInput = input->dataInput;
        Node* error = input->error;
        Node* errorText = input->error_t;
        // Rule, operands and branches are copied, but the three nodes are held as plain pointers,
        // so they have to live as long as the button. The entry is read from its node at the
        // press, not when the handler is made.
        input->btValidate->addClick([this, rule = step.rule, v1 = step.value_1, v2 = step.value_2, vt = step.value_type,
                                     dataInput, yes = branches.yes, no = branches.no, error, errorText] {
            btDecisonVailidate(rule, v1, v2, vt, dataInput->text, yes, no, error, errorText);
        });
        widgets_.add(input, panelList_.back()->id());
        setWarning(false);
        if (const std::optional<RuleOutcome> fault =
                ruleFault(step.rule, step.value_1, step.value_2, step.value_type)) {
            // No entry can be checked: the entry is still recorded, and once it is given the
            // technician chooses the way on, counted neither as satisfying the rule nor as not.
            if (ports().log)
                ports().log->log("Decision " + step.id + ": rule '" + step.rule + "' (value_type '" + step.value_type +
                                 "', value_1 '" + step.value_1 + "', value_2 '" + step.value_2 +
                                 "') cannot be evaluated: " + ruleFaultText(*fault) +
                                 "; the entry is recorded unchecked and the technician chooses the branch");
            Node& choiceRoot = placeWidget(box, "buttonDecisionContent");
            // The tag lets BtBack find these buttons on the panel it returns to and hide them
            // again, so that the choice is offered only after a new entry.
            choiceRoot.addTag(kRuleChoiceTag);
            choiceRoot.active = false;
            auto choice = std::make_shared<ButtonDecisionContent>(choiceRoot, *this);
            choice->btYes->removeAllRuntimeClicks();
            choice->btNo->removeAllRuntimeClicks();
            const std::string yes = branches.yes;
            const std::string no = branches.no;
            // Passes kDecisionNotEvaluated where an ordinary answer passes 1 or 0, which keeps the
            // choice out of both outcomes.
            choice->btYes->addClick([this, yes] { btDecisonClick(yes, kDecisionNotEvaluated); });
            choice->btNo->addClick([this, no] { btDecisonClick(no, kDecisionNotEvaluated); });
            widgets_.add(choice, panelList_.back()->id());
        }
    }
    nodes_.btNext->interactable = false;
    nodes_.warning->active = true;
}

// Adds the anomaly question and closes Next until it is dealt with. It switches on a warning node
// of its own, so a decision step can show this warning and the one about the decision together.
void DynamicContent::placeAnomalyQuestion(Node& box, bool instructionTexts) {
    Node& root = placeWidget(box, "labelCompliance");
    auto question = std::make_shared<LabelCompliance>(root, *this);
    question->btYes->removeAllRuntimeClicks();
    question->btNo->removeAllRuntimeClicks();
    question->btYes->addClick([this] { btCompliance("yes"); });
    question->btNo->addClick([this] { btCompliance("no"); });
    widgets_.add(question, panelList_.back()->id());
    setComplianceTexts(instructionTexts);
    nodes_.btNext->interactable = false;
    nodes_.warningCompliance->active = true;
}

// Sets the texts only; the caller switches the warning on. Pass true where the technician picks a
// button or an alternative, false where a value must be entered.
void DynamicContent::setWarning(bool choose) {
    const Language l = language();
    nodes_.titleWarning_t->text = process_texts::kActionTitle.in(l);
    nodes_.textWarning_t->text = (choose ? process_texts::kChooseText : process_texts::kInformText).in(l);
}

// The flag is true for instruction and choice steps and false for normal and decision steps.
// BtBack makes the same split when it asks the question again, so a change here or there must be
// made in both.
void DynamicContent::setComplianceTexts(bool instructionTexts) {
    const Language l = language();
    nodes_.titleComplianceWarning_t->text = process_texts::kActionTitle.in(l);
    nodes_.textComplianceWarning_t->text =
        (instructionTexts ? process_texts::kComplianceInstruction : process_texts::kComplianceNormal).in(l);
}

void DynamicContent::setUpEvidence(const records::Steps& step) {
    if (step.evidence != "photo" && step.evidence != "video") {
        // Only a photo or a video can be captured: any other value would show a panel whose
        // button does nothing, and Next would never open. Such a step asks for no evidence.
        if (step.evidence != "not_applicable" && ports().log)
            ports().log->log("Step " + step.id + ": evidence " +
                             (step.evidence.empty() ? std::string("absent") : "'" + step.evidence + "' unknown") +
                             ", taken as not_applicable");
        return;
    }
    const Language l = language();
    nodes_.titleEvidence_t->text = process_texts::kActionTitle.in(l);
    nodes_.textEvidence_t->text =
        (step.evidence == "photo" ? process_texts::kEvidencePhoto : process_texts::kEvidenceVideo).in(l);
    // The evidence button is shared by all steps. Without this, the handler of an earlier step
    // would stay attached, and a press on a video step could also ask for a photo.
    nodes_.btEvidence->removeAllRuntimeClicks();
    nodes_.btEvidence->addClick([this, type = step.evidence] { btClickEvidence(type); });
    // Only ever switched on here. MountNextPanel and BtBack switch it off before this method runs,
    // which is why the early return above can leave the panel as it is.
    nodes_.evidence->active = true;
}

// Joins the two parts without adding a separator, so the root has to end with one or the relative
// path begin with one. Without a file port the relative path is returned unchanged.
std::string DynamicContent::mediaFullPath(const std::string& relative) {
    return ports().files ? ports().files->root() + relative : relative;
}

// The item id names the file, and the url only serves to determine the extension.
std::string DynamicContent::audioPath(const std::string& itemId, const std::string& url) {
    return processMediaPath(config_.processId, itemId, mediaExtension(MediaKind::Audio, url));
}

// Gives no picture when there is no file port or when the file cannot be read or decoded. Callers
// assign the result as it is, so a bad image leaves its widget in place and does not stop the step
// from being shown.
std::optional<Picture> DynamicContent::readPicture(const std::string& relative) {
    Files* files = ports().files;
    if (!files) return std::nullopt;
    Result<Bytes> bytes = files->readAll(relative);
    if (!bytes) {
        if (ports().log) ports().log->log("Picture not readable: " + relative);
        return std::nullopt;
    }
    // The bytes are moved into a shared string, which the picture and its click handler can both
    // hold without a copy.
    return decodePicture(std::make_shared<const std::string>(std::move(bytes).value()));
}

std::optional<Picture> DynamicContent::decodePicture(std::shared_ptr<const std::string> bytes) {
    Picture p;
    p.bytes = std::move(bytes);
    // Without an image decoder the bytes are accepted unchecked, and width and height keep their
    // initial values. With one, a failed probe rejects the picture and logs the reason.
    if (ImageDecoder* images = ports().images) {
        Result<ImageSize> image = images->probe(*p.bytes);
        if (!image) {
            if (ports().log) ports().log->log("Picture not decodable: " + image.error());
            return std::nullopt;
        }
        p.width = image->width;
        p.height = image->height;
    }
    return p;
}

}  // namespace tolmo
