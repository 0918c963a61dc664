#pragma once

namespace tolmo {

class App;

// Registers every screen of the module with the app.
void addModuleScreens(App& app);

}  // namespace tolmo
