#pragma once
// Evidence capture as the engine sees it: the evidence panel's button asks for a capture of the
// step's evidence type; the result arrives later and is stored by the capture component.
#include <string>

namespace tolmo {

class DynamicContent;

class EvidenceCapture {
public:
    virtual ~EvidenceCapture() = default;
    // type: "photo" or "video" (any other value captures nothing). The engine has already set
    // its typeEvidence.
    virtual void capture(const std::string& type, DynamicContent& engine) = 0;
};

// Captures nothing; stands in until evidence capture is wired to the camera.
class NoEvidenceCapture final : public EvidenceCapture {
public:
    void capture(const std::string&, DynamicContent&) override {}
};

}  // namespace tolmo
