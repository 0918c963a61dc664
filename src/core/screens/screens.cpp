/*
 * Registers the builders of the "Intro", "Home" and "Process" screens with the App, each under the
 * name it is requested by.
 */
#include "core/screens/screens.h"

#include "core/screens/app.h"
#include "core/screens/home_screen.h"
#include "core/screens/intro_screen.h"
#include "core/screens/process_screen.h"

namespace tolmo {

void addModuleScreens(App& app) {
    app.addScreen("Intro", buildIntroScreen);
    app.addScreen("Home", buildHomeScreen);
    app.addScreen("Process", [](App& a) { return buildProcessScreen(a); });
}

}  // namespace tolmo
