#pragma once
// The four throwing mechanics, and the one table that names them. A mechanic's stored number (1 to
// 4) is what scene files, saves and replays carry, so the numbers never change; everywhere else the
// game speaks of a mechanic by this enumeration. The table gives each its name on the command line
// and its content: the scene and the folder of its level templates.

#include <array>
#include <string>
#include <string_view>

namespace jw::game {

enum class Mechanic {
    None = 0,  // a scene without a mover
    Drop = 1,
    Sling = 2,
    Launcher = 3,
    Tap = 4,
};

// Every mechanic, in the order of their numbers.
inline constexpr std::array<Mechanic, 4> kMechanics{Mechanic::Drop, Mechanic::Sling, Mechanic::Launcher, Mechanic::Tap};

// Whether the letter leaves the hand in flight (the slingshot, the launcher and the tap) rather than
// being let fall.
bool IsThrowing(Mechanic mechanic);
// The number scene files, saves and replays store for it (0 for None).
int StoredNumber(Mechanic mechanic);
// The mechanic a stored number names; None for any other number.
Mechanic MechanicNumbered(int number);
// "drop", "sling", "launcher", "tap"; empty for None.
std::string_view MechanicName(Mechanic mechanic);
// The mechanic of that name; None for any other.
Mechanic MechanicNamed(std::string_view name);
// Its scene under content/ ("scenes/drop.json"); empty for None.
std::string MechanicScene(Mechanic mechanic);
// The folder of its level templates under content/ ("templates/levels/drop"); empty for None.
std::string MechanicLevelFolder(Mechanic mechanic);

}  // namespace jw::game
