#pragma once
#include <memory>

namespace tolmo {

class App;
class Screen;

// Builds the intro screen: makes the session object and the link receiver on first use, lays out
// the screen's nodes and controllers.
std::unique_ptr<Screen> buildIntroScreen(App& app);

}  // namespace tolmo
