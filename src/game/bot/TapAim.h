#pragma once
// Where a tap throw goes. The finger's sideways slide moves the letter in hand (75 px a metre,
// between the move limits) and so picks the lane; the lift shoots it straight ahead (+z) at a fixed
// speed, and from there gravity alone decides where it comes down. The hand cannot choose depth:
// it chooses a lane, and what already lies in that lane decides where the letter stops.

namespace jw::game {

struct TapFlight {
    float speed = 14.0f;    // m/s straight ahead at the lift
    float gravity = 20.0f;  // m/s^2 downwards
    float releaseY = 2.4f;  // the aiming point's height

    // The height of the letter's centre once it has flown `ahead` metres.
    float HeightAfter(float ahead) const;
};

namespace TapAim {

inline constexpr float kPixelsPerUnit = 75.0f;

// The finger's sideways travel that brings a letter standing at `fromX` into the lane of `toX`; a
// lane past a limit is aimed at from the limit, since the letter stops there.
float SlidePixels(float fromX, float toX, float left, float right);

}  // namespace TapAim

}  // namespace jw::game
