#pragma once
// The home screen's modal message and session panel, lent to the platform client while the screen
// exists: the client shows the expired session and the result of the re-login on them.
#include "core/ui/message.h"

namespace tolmo {

class MessagePanels {
public:
    virtual ~MessagePanels() = default;
    // Sets the modal message's title and body and shows it.
    virtual void showModal(const Message& message) = 0;
    // Sets the session panel's title and body and shows it.
    virtual void showSessionPanel(const Message& message) = 0;
    // Plays the session panel's closing animation.
    virtual void closeSessionPanel() = 0;
    // Hides the session panel.
    virtual void hideSessionPanel() = 0;
};

}  // namespace tolmo
