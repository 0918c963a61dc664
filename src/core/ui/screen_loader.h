#pragma once
// Loads a screen by name ("Intro", "Home", "Process"). The change takes effect at the end of the
// current frame.
#include <string>

namespace tolmo {

class ScreenLoader {
public:
    virtual ~ScreenLoader() = default;
    virtual void loadScreen(const std::string& name) = 0;
};

}  // namespace tolmo
