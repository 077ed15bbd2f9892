// aRoot: the common base of engine objects that owners keep and delete through a base pointer.
// It holds nothing; it only makes the destructor of everything below it virtual.
#pragma once

class aRoot {
public:
    aRoot() = default;
    aRoot(const aRoot&) = default;
    aRoot& operator=(const aRoot&) = default;
    // Virtual, so deleting a derived object through an aRoot pointer runs its own destructor.
    virtual ~aRoot() = default;
};
