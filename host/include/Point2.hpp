// The host's plane point of its geometry library: a value with an x and a y.
#pragma once

namespace Geometry {

template <typename T>
class Point2 {
public:
    Point2 () = default;
    Point2 (T x, T y) : x (x), y (y) {}

    T    GetX () const { return x; }
    T    GetY () const { return y; }
    void SetX (T value) { x = value; }
    void SetY (T value) { y = value; }
    void Set (T newX, T newY) { x = newX; y = newY; }

    // Exact comparison; tolerant comparisons belong to the caller.
    bool operator== (const Point2& o) const { return x == o.x && y == o.y; }
    bool operator!= (const Point2& o) const { return !(*this == o); }

private:
    T x {};
    T y {};
};

using Point2D = Point2<double>;

} // namespace Geometry
