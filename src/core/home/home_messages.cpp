/*
 * Looks up the nodes of the modal message and the session panel once, lends itself to the platform
 * client, and on each request writes the texts before opening the panel, passing over text nodes
 * the screen lacks.
 */
#include "core/home/home_messages.h"

#include "core/ui/panels.h"

namespace tolmo {

HomeMessages::HomeMessages(Screen& screen, PlatformClient& client) : screen_(screen) {
    panelModal = screen.find("panelModal");
    titleModal = screen.find("titleProblem");
    textModal = screen.find("textProblem");
    panelSession = screen.find("panelSession");
    titleSession = screen.find("titleSession");
    textSession = screen.find("textSession");
    // Comes last, so the nodes are already looked up when the client can first ask for a panel.
    lease_ = client.lendPanels(*this);
}

void HomeMessages::showModal(const Message& message) {
    if (titleModal) titleModal->text = message.title;
    if (textModal) textModal->text = message.body;
    showPanel(screen_, panelModal);
}

void HomeMessages::showSessionPanel(const Message& message) {
    if (titleSession) titleSession->text = message.title;
    if (textSession) textSession->text = message.body;
    showPanel(screen_, panelSession);
}

void HomeMessages::closeSessionPanel() {
    startClosing(screen_, panelSession);
}

void HomeMessages::hideSessionPanel() {
    setShown(panelSession, false);
}

}  // namespace tolmo
