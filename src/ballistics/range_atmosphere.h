#pragma once
// The air over a range, as scene data: the ICAO standard atmosphere from the sea-level temperature
// and pressure of the day (15 °C and 1013.25 hPa by default, the standard itself) at the range's
// altitude. Projectiles flying on a drag function read it at their first run; with none in the
// scene they fly in the standard atmosphere at sea level.
#include "platform/core/class_registry.h"

namespace tarvex {

class RangeAtmosphere : public Component {
public:
    float temperature = 15;      ///< °C at sea level (the standard atmosphere's lapse gives the range's)
    float pressure = 1013.25f;   ///< hPa at sea level, as a weather report gives it (QNH)
    float altitude = 0;          ///< m, the range's height above sea level

    /// The one in the scene that came up last; null when none is.
    static inline RangeAtmosphere* current = nullptr;

    struct Air {
        float density = 1.2250f;        ///< kg/m³
        float speedOfSound = 340.294f;  ///< m/s
        float temperature = 288.15f;    ///< K
        float pressure = 101325;        ///< Pa
    };
    /// The ICAO atmosphere with the given sea-level values, at `altitude` metres (valid to 11 km,
    /// the troposphere; higher values are taken as 11 km). Out-of-range inputs fall back to the
    /// standard values: temperature at or below absolute zero, pressure not above 0, not finite.
    static Air airAt(float seaLevelCelsius, float seaLevelHPa, float altitude);
    /// The air of this component's fields.
    Air air() const { return airAt(temperature, pressure, altitude); }
    /// The air of the current atmosphere, or the standard one at sea level.
    static Air Current() { return current ? current->air() : Air{}; }

    void onEnable() override;
    void onDisable() override;

    static void describe(ClassInfo<RangeAtmosphere>& c);
};

}  // namespace tarvex
