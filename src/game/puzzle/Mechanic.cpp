/*
 * Looks mechanics up in one small table, by value, number or name, and builds their content paths
 * from the name. Each lookup scans kRows, and anything without a row, None included, comes back as
 * None, 0 or an empty string.
 */
#include "game/puzzle/Mechanic.h"

namespace jw::game {

namespace {

struct MechanicRow {
    Mechanic mechanic;
    int number;
    std::string_view name;
};

constexpr MechanicRow kRows[] = {
    {Mechanic::Drop, 1, "drop"},
    {Mechanic::Sling, 2, "sling"},
    {Mechanic::Launcher, 3, "launcher"},
    {Mechanic::Tap, 4, "tap"},
};

// Null for None, which has no row; the callers turn that into their empty result.
const MechanicRow* RowOf(Mechanic mechanic) {
    for (const MechanicRow& row : kRows)
        if (row.mechanic == mechanic) return &row;
    return nullptr;
}

}  // namespace

bool IsThrowing(Mechanic mechanic) {
    return mechanic == Mechanic::Sling || mechanic == Mechanic::Launcher || mechanic == Mechanic::Tap;
}

int StoredNumber(Mechanic mechanic) {
    const MechanicRow* row = RowOf(mechanic);
    return row ? row->number : 0;
}

Mechanic MechanicNumbered(int number) {
    for (const MechanicRow& row : kRows)
        if (row.number == number) return row.mechanic;
    return Mechanic::None;
}

std::string_view MechanicName(Mechanic mechanic) {
    const MechanicRow* row = RowOf(mechanic);
    return row ? row->name : std::string_view{};
}

// The match is exact, so "Drop" gives None while "drop" gives Mechanic::Drop.
Mechanic MechanicNamed(std::string_view name) {
    for (const MechanicRow& row : kRows)
        if (row.name == name) return row.mechanic;
    return Mechanic::None;
}

std::string MechanicScene(Mechanic mechanic) {
    const std::string_view name = MechanicName(mechanic);
    // The empty name is caught first, or None would yield "scenes/.json".
    return name.empty() ? std::string{} : "scenes/" + std::string(name) + ".json";
}

std::string MechanicLevelFolder(Mechanic mechanic) {
    const std::string_view name = MechanicName(mechanic);
    return name.empty() ? std::string{} : "templates/levels/" + std::string(name);
}

}  // namespace jw::game
