#pragma once
// One pen sample: seven channels, in the order pen files list them.
#include "penfiles/epos_property.h"

namespace Epos {

class Point {
public:
    Point();
    Point(double x, double y, double z, unsigned int pressure, int tiltX, int tiltY, unsigned long timestamp);
    Point(const Point& other) = default;
    Point& operator=(const Point& other);

    // Position only: x, y and z.
    bool operator==(const Point& other) const;

    float length() const;
    float angle() const;
    void rotate(float delta);
    void translate(double dx, double dy);
    void rotateAndTranslate(float angle, float dx, float dy);

    Property<double> x;
    Property<double> y;
    Property<double> z;
    Property<unsigned int> pressure;
    Property<int> tiltX;
    Property<int> tiltY;
    Property<unsigned long> timestamp;
};

}  // namespace Epos
