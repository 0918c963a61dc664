/*
 * Runs the intro from the clip to the home screen. Start prepares the session and plays the clip;
 * its end, or a timed wait when it cannot play, leads to LoadScene, which either passes a
 * logged-in session to the gate or opens an explaining panel. From a panel the user can launch the
 * login app, after which Update tries the gate as soon as the session reports a login. The gate
 * compares the stored ambient and client with the session's, and Home is loaded once, guarded by
 * admitted_.
 */
#include "core/intro/intro_actions.h"

#include <utility>

#include "core/api/review_check.h"
#include "core/platform/app_launch.h"
#include "core/records/local_records.h"
#include "core/records/record_files.h"
#include "core/session/config.h"
#include "core/texts/intro_texts.h"
#include "core/ui/screen.h"
#include "core/ui/screen_loader.h"

namespace tolmo {

namespace {

// The result indexes the three tables below; -1 makes the callers leave texts and language as they
// are.
int langIndex(const std::string& lang) {
    if (lang == "pt") return 0;
    if (lang == "en") return 1;
    if (lang == "es") return 2;
    return -1;
}

const char* kLangCycle[] = {"en", "es", "pt"};  // the next one after pt, en, es
constexpr Language kCycleLanguage[] = {Language::Portuguese, Language::English, Language::Spanish};
// What a language button carries as its text: the language its panel shows now.
const char* kShownMark[] = {"PT", "EN", "ES"};

constexpr double kPanelChange = 0.6;

}  // namespace

IntroActions::IntroActions(IntroPorts ports, Config& session, ReviewCheck& review, ScreenLoader& screens,
                           Screen& screen)
    : ports_(std::move(ports)), session_(session), review_(review), screens_(screens), screen_(screen) {
    introVideo = screen.find("introVideo");
    versionLabel = screen.find("versionLabel");
    panelModal = screen.find("panelModal");
    panelModalText = screen.find("panelModalText");
    titleModal = screen.find("titleModal");
    textModal = screen.find("textModal");
    panelLogin = screen.find("panelLogin");
    panelLoginText = screen.find("panelLoginText");
    titleLogin = screen.find("titleLogin");
    textLogin = screen.find("textLogin");
    btLanguage = screen.find("btLanguage");
    btLanguageModule = screen.find("btLanguageModule");
}

IntroActions::~IntroActions() = default;

void IntroActions::setVersionLabel() {
    if (versionLabel && config) versionLabel->text = "v." + orEmpty(config->version);
}

void IntroActions::Start() {
    config = &session_;
    // The session object's start and the review check, then the start-up reading of the ambient
    // file.
    if (config) {
        // The review check starts only if the session's own start succeeds.
        if (config->Start()) review_.start();
        Files* files = ports_.files;
        // The order matters: openAmbient is tried only on an existing file, and gate relies on
        // ambientRead before it compares the old values.
        ambientRead = files && files->exists(ambientPath()) && config->openAmbient();
    }
    setVersionLabel();

    if (ports_.video) player_ = ports_.video->createPlayer();
    if (player_) {
        // The handlers are set before the source and play, so an end or error reported during
        // those calls is not missed.
        player_->onEnded([this] { LoadScene(player_.get()); });
        // A clip that cannot play must not hold the gate.
        player_->onError([this](const std::string& why) {
            if (ports_.log) ports_.log->log("intro video: " + why);
            screen_.start(introFallback(kIntroClipSeconds));
        });
        if (introVideo) introVideo->media = player_->key();
        player_->setSource(ports_.introVideo);
        player_->play();
    } else {
        screen_.start(introFallback(kIntroClipSeconds));
    }
}

// Without a player this passes null, which is harmless because LoadScene ignores its argument.
Routine IntroActions::introFallback(double seconds) {
    co_await wait(Seconds{seconds});
    LoadScene(player_.get());
}

void IntroActions::Update() {
    setVersionLabel();
    // permited is set by openTolmoLogin, so a login seen before that does not open the gate from
    // here. Later updates may call gate again; admitted_ makes those calls return at once.
    if (permited && config && config->fromLogin) gate();
}

void IntroActions::LoadScene(VideoPlayer*) {
    // Both the clip's end and the fallback wait can arrive; only the first one counts.
    if (videoEnded_) return;
    videoEnded_ = true;
    if (introVideo) introVideo->active = false;
    if (!config) return;
    if (config->fromLogin) {
        gate();
    } else if (config->error == 1) {
        lang = "pt";
        changeLanguageModule();
        show(panelLogin);
    } else {
        changeLanguage();
        show(panelModal);
    }
}

// Admits the session. If the ambient file was read at start and still exists, an unchanged ambient
// and client go straight Home, while a change in either wipes the root files first. With no
// readable ambient file nothing is wiped and the record is simply written.
void IntroActions::gate() {
    if (admitted_ || !config) return;
    Files* files = ports_.files;
    if (files && ambientRead && files->exists(ambientPath())) {
        if (config->oldAmbient == config->ambient && config->oldClient == config->client) {
            admitted_ = true;
            screens_.loadScreen("Home");
            return;
        }
        // The wipe comes before SaveClient so that it cannot touch the record written next.
        wipeRootFiles(*files);
    }
    SaveClient(config->ambient, config->client);
}

// A failed write is only logged, and without a file port the record is skipped; Home loads in each
// case.
void IntroActions::SaveClient(const Text& type, const Text& client) {
    admitted_ = true;
    if (Files* files = ports_.files) {
        Ambient record;
        record.type = type;
        record.client = client;
        auto written = writeRecordFile(*files, ambientPath(), record);
        if (!written.ok() && ports_.log) ports_.log->log("ambient file not written: " + written.error());
    }
    screens_.loadScreen("Home");
}

// lang holds the language to show next, not the one on screen. With "pt" the index is 0: the texts
// become Portuguese, the button reads PT and lang moves on to "en", so the next press shows
// English.
void IntroActions::changeLanguage() {
    const int i = langIndex(lang);
    if (i >= 0) {
        const Language l = kCycleLanguage[i];
        if (titleModal) titleModal->text = intro_texts::kUnidentifiedTitle.in(l);
        if (textModal) textModal->text = intro_texts::kUnidentifiedText.in(l);
        if (btLanguage) btLanguage->text = kShownMark[i];
        lang = kLangCycle[i];
    }
    if (panelModalText) screen_.play(*panelModalText, "Appear");
}

void IntroActions::changeLanguageModule() {
    const int i = langIndex(lang);
    if (i >= 0 && config) {
        const Language l = kCycleLanguage[i];
        // Error 1 means the no-internet texts; any other value gives the not-installed texts with
        // the customer's name set between their two halves.
        if (config->error == 1) {
            if (titleLogin) titleLogin->text = intro_texts::kNoInternetTitle.in(l);
            if (textLogin) textLogin->text = intro_texts::kNoInternetText.in(l);
        } else {
            if (titleLogin) titleLogin->text = intro_texts::kNotInstalledTitle.in(l);
            if (textLogin)
                textLogin->text = std::string(intro_texts::kNotInstalledBefore.in(l)) + orEmpty(config->customer_name) +
                                  intro_texts::kNotInstalledAfter.in(l);
        }
        if (btLanguageModule) btLanguageModule->text = kShownMark[i];
        lang = kLangCycle[i];
    }
    if (panelLoginText) screen_.play(*panelLoginText, "Appear");
}

void IntroActions::openTolmoLogin() {
    // Set before the ports are checked, so Update can admit a later login even when no app could
    // be launched.
    permited = true;
    AppLauncher* launcher = ports_.launcher;
    DeviceInfo* device = ports_.device;
    if (!launcher || !device) return;
    launchApp(*launcher, device->platformKind(),
              {"com.TOLMO.login", [] { return std::string("tolmologin://mylink?"); },
               [this](const std::string& m) { OnSuccess(m); }, [this](const std::string& m) { OnError(m); }},
              life_);
}

// Only Android opens the link here; on other platforms a success needs nothing more.
void IntroActions::OnSuccess(const std::string&) {
    DeviceInfo* device = ports_.device;
    if (device && device->platformKind() == PlatformKind::Android && ports_.launcher)
        ports_.launcher->openUrl("tolmologin://mylink?");
}

void IntroActions::OnError(const std::string& message) {
    if (ports_.log && !message.empty()) ports_.log->log("login app: " + message);
    screen_.start(swapPanels(panelModal, panelLogin, true));
}

void IntroActions::closeModalLogin() {
    screen_.start(swapPanels(panelLogin, panelModal, false));
}

void IntroActions::show(Node* panel) {
    if (!panel) return;
    panel->active = true;
    screen_.play(*panel, "Open");
}

// Closes one panel and opens the other. The wait of 0.6 seconds lets the closing clip run before
// the node is hidden, and it passes even when from is null. lang is reset before the texts are
// set, so the new panel opens in Portuguese whatever the old one showed.
Routine IntroActions::swapPanels(Node* from, Node* to, bool toModule) {
    if (from) screen_.play(*from, "Close");
    co_await wait(Seconds{kPanelChange});
    if (from) from->active = false;
    lang = "pt";
    if (toModule)
        changeLanguageModule();
    else
        changeLanguage();
    show(to);
}

}  // namespace tolmo
