#pragma once
// One notification of a window scroll bar: which bar, what the user did and
// where the thumb now is as a fraction of the scrollable range.

struct ZnScrollBarMessage {
    enum Bar { kHorizontal = 0, kVertical = 1 };
    enum Action { kLineUp = 1, kLineDown, kPageUp, kPageDown, kThumbPosition, kThumbTrack };

    ZnScrollBarMessage(int bar_, int action_, float position_) : bar(bar_), action(action_), position(position_) {}

    int bar;
    int action;
    float position;
};
