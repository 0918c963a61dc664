/*
 * Builds the home screen's nodes and adds a controller that, when started, fills in the greeting
 * and the customer name from the app's config.
 */
#include "core/home/home_screen.h"

#include "core/app/app.h"
#include "core/runtime/language.h"
#include "core/session/config.h"
#include "core/ui/screen.h"

namespace tolmo {

namespace {

// The name is appended directly, hence the trailing space: "Hello, " and "Ana" give "Hello, Ana".
constexpr Texts3 kTextHome{"Olá, ", "Hola, ", "Hello, "};

class HomeGreeting : public Controller {
public:
    HomeGreeting(App& app, Screen& screen) : app_(app), screen_(screen) {}
    void Start() override {
        Config* config = app_.config();
        // Without a config both texts stay as they were built.
        if (!config) return;
        if (Node* g = screen_.find("textHome"))
            g->text = std::string(kTextHome.in(languageOf(config->language))) + orEmpty(config->user_name);
        if (Node* c = screen_.find("customerName")) c->text = orEmpty(config->customer_name);
    }

private:
    App& app_;
    Screen& screen_;
};

}  // namespace

std::unique_ptr<Screen> buildHomeScreen(App& app) {
    auto screen = std::make_unique<Screen>("Home", app.scheduler());
    Node& header = screen->root().add("header");
    header.add("textHome");
    header.add("customerName");
    // Start finds the header's nodes by name, so they must exist before it runs.
    screen->addController<HomeGreeting>(app, *screen);
    return screen;
}

}  // namespace tolmo
