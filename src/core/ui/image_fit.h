#pragma once
// Fitting a picture inside a parent rectangle with its proportions kept.

namespace tolmo {

struct FitSize {
    double width = 0;
    double height = 0;
};

// The parent's width and height are swapped when the rotation, rounded to whole degrees, is 90
// modulo 180. With k = 1 - margin, the height k x H is tried first; a width above k x W is cut to
// it, the height following the picture's aspect.
FitSize fitInside(double pictureWidth, double pictureHeight, double parentWidth, double parentHeight,
                  double rotationDegrees, double margin);

}  // namespace tolmo
