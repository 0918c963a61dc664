/*
 * Builds the node tree of the "Intro" screen and ties its four buttons to one IntroActions
 * controller. The session object and the link receiver are obtained from the App first, since the
 * controller is constructed with a reference to that session. The modal and login panels both
 * start inactive.
 */
#include "core/screens/intro_screen.h"

#include "core/intro/intro_actions.h"
#include "core/screens/app.h"
#include "core/session/config.h"
#include "core/session/process_deep_link_mngr.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// The prefix keeps node names distinct between panels: "panelLogin" with "Login" gives
// "panelLoginText", "titleLogin" and "textLogin".
Node& panel(Node& parent, const std::string& name, const std::string& prefix) {
    Node& p = parent.add(name);
    p.active = false;
    p.animator.setClipLength("Open", 0.3);
    p.animator.setClipLength("Close", 0.3);
    Node& textBlock = p.add(name + "Text");
    textBlock.animator.setClipLength("Appear", 0.3);
    textBlock.add("title" + prefix);
    textBlock.add("text" + prefix);
    return p;
}

}  // namespace

std::unique_ptr<Screen> buildIntroScreen(App& app) {
    // Creation: the session object and the link receiver, before any controller starts.
    const bool fresh = app.config() == nullptr;
    // The test for an existing session has to come before this call. Create then runs for a new
    // session only, so building the screen again keeps the version text and error already held.
    Config& config = app.ensureConfig();
    if (fresh) config.Create();
    app.ensureLinkReceiver();

    auto screen = std::make_unique<Screen>("Intro", app.scheduler());
    Node& root = screen->root();
    root.add("introVideo");
    root.add("versionLabel");

    Node& modal = panel(root, "panelModal", "Modal");
    Node& btLogin = modal.add("btLogin");
    Node& btLanguage = modal.add("btLanguage");
    Node& login = panel(root, "panelLogin", "Login");
    Node& btClose = login.add("btCloseLogin");
    Node& btLanguageModule = login.add("btLanguageModule");

    const Ports& p = app.ports();
    IntroActions& intro = screen->addController<IntroActions>(
        IntroPorts{p.files, p.video, p.launcher, p.device, p.log, p.settings.get("introVideo")}, config,
        app.reviewCheck(), app, *screen);

    // The handlers hold the controller by reference, so it must live as long as the buttons can be
    // clicked.
    btLogin.onClickTemplate([&intro] { intro.openTolmoLogin(); });
    btLanguage.onClickTemplate([&intro] { intro.changeLanguage(); });
    btClose.onClickTemplate([&intro] { intro.closeModalLogin(); });
    btLanguageModule.onClickTemplate([&intro] { intro.changeLanguageModule(); });
    return screen;
}

}  // namespace tolmo
