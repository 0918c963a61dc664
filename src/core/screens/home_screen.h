#pragma once
// The home screen ("Home"): the home panel with the greeting, the icon bar, the activities,
// modules, search, execute and delete panels, the usage instructions, the settings menu, the
// delete confirmation, the modal message, the session panel and the screen-change cover.
#include <memory>

namespace tolmo {

class App;
class HomeActions;
class HomeButtons;
class HomeMessages;
class Screen;
class SyncOffLine;

// The screen with its controllers, for callers that drive them directly.
struct HomeScreen {
    std::unique_ptr<Screen> screen;
    HomeButtons* buttons = nullptr;
    HomeActions* actions = nullptr;
    HomeMessages* messages = nullptr;
    SyncOffLine* sync = nullptr;
};
HomeScreen makeHomeScreen(App& app);

// The builder registered as "Home".
std::unique_ptr<Screen> buildHomeScreen(App& app);

}  // namespace tolmo
