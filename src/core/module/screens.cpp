/*
 * Registers the Intro, Home and Process screens with the app, each under its name with the
 * function that builds it.
 */
#include "core/module/screens.h"

#include "core/engine/process_screen.h"
#include "core/home/home_screen.h"
#include "core/intro/intro_screen.h"
#include "core/module/app.h"

namespace tolmo {

void addModuleScreens(App& app) {
    app.addScreen("Intro", buildIntroScreen);
    app.addScreen("Home", buildHomeScreen);
    app.addScreen("Process", [](App& a) { return buildProcessScreen(a); });
}

}  // namespace tolmo
