#include "core/home/home_actions.h"

#include <optional>
#include <string>

#include "core/api/platform_client.h"
#include "core/api/reply_caps.h"
#include "core/home/module_tiles.h"
#include "core/records/record_files.h"
#include "core/runtime/decimal.h"
#include "core/runtime/language.h"
#include "core/session/config.h"
#include "core/texts/home_texts.h"
#include "core/ui/panels.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

constexpr double kCallPollPeriod = 2.0;
constexpr double kInstructionsDelay = 1.0;
constexpr double kHomeOpening = 0.3;
constexpr double kCoverClosing = 0.4;
// The roles the call poll asks about, sent exactly so.
constexpr const char* kCallRoles = "\"requester\",\"specialist\",\"guest\"";

// Every piece of the module list as a number; nothing at all when one piece is not a number.
std::vector<int> moduleNumbers(const std::string& modules) {
    // For "3,12" the first pass takes "3" and moves to position 2, and the second finds no comma,
    // takes "12" and returns {3, 12}. One bad piece discards the numbers already read.
    std::vector<int> numbers;
    std::size_t from = 0;
    for (;;) {
        const std::size_t comma = modules.find(',', from);
        const auto piece = std::string_view(modules).substr(from, comma == std::string::npos ? comma : comma - from);
        const std::optional<std::int32_t> n = parseInt32(piece);
        if (!n) return {};
        numbers.push_back(*n);
        if (comma == std::string::npos) return numbers;
        from = comma + 1;
    }
}

// The poll has a lane of its own, and gives up after 10 s without a byte moving.
constexpr CallLimits kPollLimits{HttpLane::Poll, 10000, 10000, kSmallReplyBytes};

}  // namespace

HomeActions::HomeActions(Screen& screen, Config& session, PlatformClient& platform, Files* files)
    : config(&session), screen_(screen), platform_(platform), files_(files) {
    panelHome = screen.find("panelHome");
    panelModal = screen.find("panelModal");
    panelActivities = screen.find("panelActivities");
    panelInstructions = screen.find("panelInstructions");
    screenCover = screen.find("screenCover");
    homeAnimation = screen.find("homeAnimation");
    checkTicked = screen.find("checkInstructionOn");
    checkUnticked = screen.find("checkInstructionOff");
    textHome = screen.find("textHome");
    debugLabel = screen.find("debugLabel");
    noModules = screen.find("noModules");
    callPoll = screen.find("callPoll");
    if (panelModal) {
        // CloseModalBT only starts the closing; the panel is hidden here, once the clip has ended.
        panelModal->animator.onEnd([this](const std::string& clip) {
            if (clip == kCloseClip) CloseModal();
        });
    }
}

void HomeActions::Start() {
    setLanguage();
    // Sends the first poll at once, since pollCalls waits a full period before its own first one.
    VerifyCalls();
    screen_.start(pollCalls());
}

Routine HomeActions::pollCalls() {
    // Due times on the 2-second grid from the start, so that late frames do not add up.
    Seconds due = screen_.now();
    for (;;) {
        due = due + Seconds{kCallPollPeriod};
        // From a start at 10, a wake at 12.1 still aims for 14 and waits 1.9. After a stall until
        // 17, the due time 14 moves up to 17, so one poll goes out instead of a burst for the
        // missed periods.
        if (due < screen_.now()) due = screen_.now();
        co_await wait(due - screen_.now());
        VerifyCalls();
    }
}

// The labels must be written before CheckAssets, which appends the user name to the text already
// in textHome.
void HomeActions::setLanguage() {
    const Language language = languageOf(config->language);
    for (const home_texts::Label& label : home_texts::kLabels)
        if (Node* n = screen_.find(label.key)) n->text = label.text.in(language);
    for (const home_texts::Label& label : home_texts::kOwnLabels)
        if (Node* n = screen_.find(label.key)) n->text = label.text.in(language);
    verifyInstructions();
    screen_.start(showActivities());
    CheckAssets();
}

void HomeActions::verifyInstructions() {
    if (files_ && files_->exists(instructionPath())) {
        auto stored = readRecordFile<Instruction>(*files_, instructionPath());
        const bool yes = stored.ok() && stored->option == "YES";
        if (!yes) {
            setShown(checkTicked, true);
            setShown(checkUnticked, false);
            return;
        }
    }
    // A tap on the icon bar before they open would have its panel covered by them a moment later:
    // the bar is not ready until they show.
    setIconBarReady(false);
    screen_.start(showInstructionsLater());
    setShown(checkUnticked, true);
    setShown(checkTicked, false);
}

Routine HomeActions::showInstructionsLater() {
    co_await wait(Seconds{kInstructionsDelay});
    showPanel(screen_, panelInstructions);
    setIconBarReady(true);
}

void HomeActions::setIconBarReady(bool ready) {
    if (Node* bar = screen_.find("iconBar"))
        for (const auto& button : bar->children()) button->interactable = ready;
}

Routine HomeActions::showActivities() {
    const bool fromProcess = config->fromPage == "process";
    // Coming back from the process screen, the home panel is shown under the cover and the opening
    // animation is switched off.
    if (fromProcess) {
        setShown(homeAnimation, false);
        setShown(panelHome, true);
        setShown(screenCover, true);
        startClosing(screen_, screenCover);
        // Cleared before the wait, so that a later call takes the ordinary opening path.
        config->fromPage = std::string{};
        co_await wait(Seconds{kCoverClosing});
        setShown(screenCover, false);
    } else {
        setShown(panelHome, true);
        if (homeAnimation && homeAnimation->active) screen_.play(*homeAnimation, kOpenClip);
        co_await wait(Seconds{kHomeOpening});
    }
    showPanel(screen_, panelActivities);
}

void HomeActions::CheckAssets() {
    const std::string& user = orEmpty(config->user_name);
    if (textHome) {
        // Appends rather than sets, so a second call without rewriting the label would repeat the
        // name.
        textHome->text += user;
        textHome->active = true;
    }
    if (debugLabel) debugLabel->text = user + "   " + orEmpty(config->modules);
    for (int number : moduleNumbers(orEmpty(config->modules)))
        for (const ModuleTile& t : kModuleTiles)
            if (t.number == number) setShown(screen_.find(t.tile), true);
    // Looks at the tiles themselves, not the module numbers: a number without a tile does not
    // count, while a tile that was already active does.
    bool anyTile = false;
    for (const ModuleTile& t : kModuleTiles)
        if (Node* tile = screen_.find(t.tile)) anyTile = anyTile || tile->active;
    setShown(noModules, !anyTile);
}

void HomeActions::VerifyCalls() {
    // Polls that pile up behind a platform that does not answer would hold connections for
    // nothing: one at a time.
    if (pollWaiting_) return;
    if (callPoll) callPoll->value += 1;
    const std::string path = "/remote_assistant/users/" + std::to_string(config->user_id) + "/calling";
    pollWaiting_ = true;
    screen_.start(sendPoll(platform_.get(path, Query().literal("role", kCallRoles), {}, kPollLimits)));
}

// The reply is not read: the poll only tells the platform that this user is here.
Routine HomeActions::sendPoll(ApiCall call) {
    PlatformReply reply = co_await call;
    (void)reply;
    pollWaiting_ = false;
}

void HomeActions::CloseModalBT() {
    startClosing(screen_, panelModal);
}

void HomeActions::CloseModal() {
    setShown(panelModal, false);
}

}  // namespace tolmo
