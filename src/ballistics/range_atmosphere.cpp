/*
 * Works out the density and speed of sound of the air at a range's height from the day's sea-level
 * temperature and pressure. The calculation in airAt uses nothing but its arguments; the component
 * supplies them from its fields and, while enabled, is reachable through the shared pointer.
 */
#include "ballistics/range_atmosphere.h"

#include <algorithm>
#include <cmath>

namespace tarvex {

TARVEX_COMPONENT(RangeAtmosphere);

void RangeAtmosphere::describe(ClassInfo<RangeAtmosphere>& c) {
    c.field("temperature", &RangeAtmosphere::temperature).field("pressure", &RangeAtmosphere::pressure)
        .field("altitude", &RangeAtmosphere::altitude);
}

void RangeAtmosphere::onEnable() { current = this; }
void RangeAtmosphere::onDisable() {
    // A second atmosphere enabled later has taken the pointer over, so disabling the first must
    // not clear it.
    if (current == this) current = nullptr;
}

RangeAtmosphere::Air RangeAtmosphere::airAt(float seaLevelCelsius, float seaLevelHPa, float altitude) {
    // ICAO troposphere: temperature falls 6.5 K per km, pressure follows hydrostatically
    constexpr double kLapse = 0.0065;          // K/m
    constexpr double kGasConstant = 287.05287; // J/(kg·K), dry air
    constexpr double kGamma = 1.4;
    constexpr double kExponent = 9.80665 / (kLapse * kGasConstant);  // 5.25588
    double t0 = static_cast<double>(seaLevelCelsius) + 273.15;
    double p0 = static_cast<double>(seaLevelHPa) * 100;
    if (!std::isfinite(t0) || t0 <= 1) t0 = 288.15;
    if (!std::isfinite(p0) || p0 <= 0) p0 = 101325;
    double h = std::isfinite(altitude) ? std::clamp(static_cast<double>(altitude), -1000.0, 11000.0) : 0.0;
    // a very cold day at a high range must not reach absolute zero
    h = std::min(h, (t0 - 1) / kLapse);
    // At 15 °C and 1000 m, t is 288.15 - 6.5 = 281.65 K and p about 0.887 of p0.
    const double t = t0 - kLapse * h;
    const double p = p0 * std::pow(t / t0, kExponent);
    Air a;
    a.temperature = static_cast<float>(t);
    a.pressure = static_cast<float>(p);
    // The ideal gas law needs kelvin and pascals, hence the conversions at the top.
    a.density = static_cast<float>(p / (kGasConstant * t));
    a.speedOfSound = static_cast<float>(std::sqrt(kGamma * kGasConstant * t));
    return a;
}

}  // namespace tarvex
