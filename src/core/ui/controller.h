#pragma once

namespace tolmo {

// A controller of one screen area. The screen calls Start once after it is built, then Update
// once per frame.
class Controller {
public:
    virtual ~Controller() = default;
    virtual void Start() {}
    virtual void Update() {}
};

}  // namespace tolmo
