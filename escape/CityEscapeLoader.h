#pragma once
// Builds the chase chain on a fresh save, and mends a loaded one to the tables it now meets.
namespace Quarvel {

class CityEscapeComponent;

class CityEscapeLoader {
public:
    static void Create(CityEscapeComponent& self);
    // Saved levels whose row is gone are dropped, chain levels added since get their entity, and
    // a current id without a level moves to the chain's start; each mend logs a warning.
    static void Rebuild(CityEscapeComponent& self);
};

} // namespace Quarvel
