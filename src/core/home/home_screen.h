#pragma once
#include <memory>

namespace tolmo {

class App;
class Screen;

// The home screen ("Home"). For now it shows that the user was admitted: the greeting and the
// session's customer name.
std::unique_ptr<Screen> buildHomeScreen(App& app);

}  // namespace tolmo
