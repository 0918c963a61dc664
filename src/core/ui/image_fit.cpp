/*
 * Computes a size from its arguments alone; a picture without area gives zero by zero.
 */
#include "core/ui/image_fit.h"

#include <cmath>
#include <utility>

namespace tolmo {

FitSize fitInside(double pw, double ph, double W, double H, double rotationDegrees, double margin) {
    if (pw <= 0 || ph <= 0) return {};
    const long long degrees = std::llround(rotationDegrees);
    // Adding 180 brings negative angles into range: -90 gives 90, and so does 270.
    if (((degrees % 180) + 180) % 180 == 90) std::swap(W, H);
    const double aspect = pw / ph;
    const double k = 1 - margin;
    FitSize s{aspect * k * H, k * H};
    if (s.width > k * W) {
        s.width = k * W;
        s.height = s.width / aspect;
    }
    return s;
}

}  // namespace tolmo
