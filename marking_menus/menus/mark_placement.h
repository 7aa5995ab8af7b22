#pragma once
// kyMarkPlacement: where a marking-menu item sits, as an angle and a radius
// around the menu's centre (y up) and, for items on the ring, the number of
// one of its sixteen positions.

struct kyMarkPlacement {
    // Positions 0..15 lie on the ring; 17 is a row of the list under the
    // menu; 18 is a placement given by coordinates.
    static constexpr int kListRow = 17;
    static constexpr int kFree = 18;

    float angle = 0;
    float radius = 0;
    int position = kFree;

    kyMarkPlacement() = default;
    kyMarkPlacement(int position, float radius);
    static kyMarkPlacement fromPoint(float x, float y);
    // The angle of a ring position in (-pi, pi]; list rows point down and
    // every other number has angle 0.
    static float angleOfPosition(int position);

    // Changes angle and position only for a ring position; always the radius.
    void setPosition(int position, float radius);
    void setPolar(float angle, float radius);
    void point(float& x, float& y) const;
    bool isCardinal() const;
    bool operator==(const kyMarkPlacement& other) const;
    bool operator!=(const kyMarkPlacement& other) const { return !(*this == other); }
};
