#pragma once
// The home screen's modal message and session panel. They are lent to the platform client for as
// long as the screen exists, so that every flow's failure and an expired session show here.
#include "core/api/message_panels.h"
#include "core/api/platform_client.h"
#include "core/ui/controller.h"
#include "core/ui/node.h"

namespace tolmo {

class Screen;

class HomeMessages : public Controller, public MessagePanels {
public:
    HomeMessages(Screen& screen, PlatformClient& client);

    Node* panelModal = nullptr;
    Node* titleModal = nullptr;
    Node* textModal = nullptr;
    Node* panelSession = nullptr;
    Node* titleSession = nullptr;
    Node* textSession = nullptr;

    // The texts stay until the next showing.
    void showModal(const Message& message) override;
    void showSessionPanel(const Message& message) override;
    void closeSessionPanel() override;
    void hideSessionPanel() override;

private:
    Screen& screen_;
    PanelsLease lease_;
};

}  // namespace tolmo
