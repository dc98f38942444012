// Flight on standard drag functions: the rifle templates against a point-mass solver written here
// (its own table reading, air and integration), the published .308 case, step independence, wind,
// thin air, the table reader, and what a contact's velocity change does to the flight.
#include <cmath>
#include <fstream>
#include <sstream>

#include "ballistics/drag_function.h"
#include "ballistics/range_atmosphere.h"
#include "platform/core/assets.h"
#include "range.h"
#include "weapons/weapon_control.h"

using namespace tarvex;
using namespace tarvex::test;

namespace {

// ---- the reference: a point mass under gravity and G-function drag, RK4 in doubles ---------------

struct Table {
    std::vector<double> mach, cd;
    // Skips the header, then reads until the first row that is not number, separator, number. at()
    // needs at least one row, so the file must exist under the lower-case model name the tests
    // pass.
    explicit Table(const std::string& model) {
        std::ifstream in(Assets::resolve("ballistics/drag/" + model + ".csv"));
        std::string line;
        std::getline(in, line);  // header
        double m, c;
        char comma;
        while (std::getline(in, line) && std::istringstream(line) >> m >> comma >> c) {
            mach.push_back(m);
            cd.push_back(c);
        }
    }
    // Linear between neighbouring rows and held constant beyond both ends. With rows 0 → 0.2629
    // and 0.05 → 0.2558, Mach 0.025 gives 0.25935. The first test also guarantees that row i - 1
    // exists in the loop.
    double at(double m) const {
        if (m <= mach.front()) return cd.front();
        for (size_t i = 1; i < mach.size(); ++i)
            if (m <= mach[i]) return cd[i - 1] + (cd[i] - cd[i - 1]) * (m - mach[i - 1]) / (mach[i] - mach[i - 1]);
        return cd.back();
    }
};

// Double precision keeps the reference free of the rounding in the game's float vectors. There is
// no subtraction; fly() adds a multiple by -1 instead.
struct V3 {
    double x = 0, y = 0, z = 0;
    V3 operator+(V3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator*(double k) const { return {x * k, y * k, z * k}; }
    double len() const { return std::sqrt(x * x + y * y + z * z); }
};

// Both samplers fill this by position, so the order counts: height comes before the sideways
// offset.
struct Sample {
    double time = 0, y = 0, x = 0, speed = 0;  ///< at the crossing of a distance along +z
};

// Built by position as table, coefficient, density, sound, so new fields belong at the end. It
// keeps a reference to the table, which has to outlive it. The defaults are standard sea-level air
// without wind.
struct Reference {
    const Table& table;
    double bc;                        // lb/in²
    double density = 1.2250, sound = 340.294;
    V3 wind;
    double g = kG;

    /// Samples where the flight from the origin with velocity v0 crosses each of `ranges` (along z).
    std::vector<Sample> fly(V3 v0, const std::vector<double>& ranges) const {
        // Drag deceleration is density · v² · Cd · area / (2 · mass). With area = π d² / 4 and
        // mass / d² folded into the ballistic coefficient, this leaves π / 8; 703.0696 turns
        // lb/in² into kg/m². For bc 0.40 at sea level k is about 0.00171 per metre.
        const double k = density * 3.141592653589793 / (8 * bc * 703.0696);
        // Drag acts against the velocity relative to the air, and the Mach number uses that
        // airspeed too, so wind changes both. Multiplying rel by its own length gives the square
        // law with the direction kept.
        auto acc = [&](V3 v) {
            V3 rel = v + wind * -1;
            double s = rel.len();
            return rel * (-k * table.at(s / sound) * s) + V3{0, -g, 0};
        };
        // Seconds. At 800 m/s one step covers 8 cm, far finer than the game's 0.02 s step, which
        // covers 16 m.
        const double h = 1e-4;
        V3 p, v = v0;
        double t = 0;
        std::vector<Sample> out;
        // The time limit ends a flight that never reaches the last range; the result then has
        // fewer samples than ranges, which callers detect by size.
        while (out.size() < ranges.size() && t < 10) {
            V3 a1 = acc(v), a2 = acc(v + a1 * (h / 2)), a3 = acc(v + a2 * (h / 2)), a4 = acc(v + a3 * h);
            // The usual four-stage position update reduces to this form because the acceleration
            // depends on velocity alone, not on position.
            V3 np = p + (v + (a1 + a2 + a3) * (h / 6)) * h;
            V3 nv = v + (a1 + a2 * 2 + a3 * 2 + a4) * (h / 6);
            // A loop rather than a single test, since one step may cross several ranges. The
            // ranges must rise, because just the next unsampled one is compared.
            while (out.size() < ranges.size() && np.z >= ranges[out.size()]) {
                double f = (ranges[out.size()] - p.z) / (np.z - p.z);
                out.push_back({t + f * h, p.y + f * (np.y - p.y), p.x + f * (np.x - p.x), v.len() + f * (nv.len() - v.len())});
            }
            p = np, v = nv, t += h;
        }
        return out;
    }
};

// ---- the game: a template fired along +z, sampled the same way -----------------------------------

/// Flies `b` (already in `r`) with steps of `dt` until it has crossed every range along z;
/// positions are relative to `origin`.
std::vector<Sample> sampleFlight(Range& r, Bullet* b, Vec3 origin, float dt, const std::vector<double>& ranges) {
    // Matching the physics step to the frame length makes each runFrames(1, dt) advance the flight
    // by one step, so t stays in line with the simulation.
    r.w.time().setFixedDeltaTime(dt);
    std::vector<Sample> out;
    // The reference turns false once the projectile is destroyed. It is tested after each frame
    // before b is touched, because b would dangle by then; the samples gathered so far are still
    // returned.
    Ref<GameObject> alive = &b->gameObject();
    Vec3 lastP;
    // The first interval starts at the muzzle: offset zero, time zero and the launch speed, so a
    // range inside the first step can be interpolated as well.
    double lastT = 0, lastV = b->startVel, t = 0;
    while (out.size() < ranges.size() && t < 5) {
        r.w.runFrames(1, dt);
        if (!alive) break;
        t += dt;
        const Vec3 p = b->transform().position() - origin;
        const double v = b->flightVelocity().length();
        while (out.size() < ranges.size() && p.z >= ranges[out.size()]) {
            // Going from 296 m to 312 m in one step, the 300 m crossing gets f = 0.25. A straight
            // line between steps misses the gravity curve by at most g · dt² / 8, about 0.5 mm at
            // 0.02 s, well under the tolerances used here.
            const double f = (ranges[out.size()] - lastP.z) / (p.z - lastP.z);
            out.push_back({lastT + f * (t - lastT), lastP.y + f * (p.y - lastP.y), lastP.x + f * (p.x - lastP.x),
                           lastV + f * (v - lastV)});
        }
        lastP = p, lastT = t, lastV = v;
    }
    return out;
}

Bullet* fireCasual(Range& r, const std::string& calibre, Vec3 at, Quat rot = {}) {
    Bullet* b = r.fire(calibre, at, rot);
    if (b) {
        // Set before the first frame runs, so the launch has no random spread and no wind and can
        // be compared with a calculated flight. A null from a template that yields no bullet is
        // passed on to the caller.
        b->casualMode = true;
        b->useWind = false;
    }
    return b;
}

/// Makes `wc` the live arsenal until the end of the scope.
struct ArsenalScope {
    explicit ArsenalScope(WeaponControl* wc) { WeaponControl::current = wc; }
    // Resets to null rather than to an earlier arsenal, so these scopes cannot be nested.
    ~ArsenalScope() { WeaponControl::current = nullptr; }
};

// Metres, in rising order as both samplers require.
const std::vector<double> kRanges = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};

}  // namespace

TEST(DragFlight, RifleTemplatesFollowThePointMassSolutionTo1000m) {
    struct Case {
        const char* calibre;
        const char* model;
        float altitude;  // of the range
        double density, sound;  // ICAO table values there
    };
    const Case cases[] = {
        {"bullet_308", "g7", 0, 1.2250, 340.294},
        {"bullet_556", "g7", 0, 1.2250, 340.294},
        {"bullet_762x39", "g1", 0, 1.2250, 340.294},
        {"bullet_308", "g7", 2000, 1.0066, 332.529},  // a mountain range: thinner, colder air
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.calibre) + " at " + std::to_string(static_cast<int>(c.altitude)) + " m");
        Range r;
        RangeAtmosphere* air = r.w.createObject("Air")->addComponent<RangeAtmosphere>();
        air->altitude = c.altitude;
        const Vec3 origin{0, 100, 0};
        Bullet* b = fireCasual(r, c.calibre, origin);
        ASSERT_NE(b, nullptr);
        const std::vector<Sample> game = sampleFlight(r, b, origin, kStep, kRanges);
        ASSERT_TRUE(b->usesDragModel());
        ASSERT_EQ(game.size(), kRanges.size()) << "the bullet ended before 1,000 m";
        const Table table(c.model);
        // The coefficient and launch speed come from the bullet itself, so retuning a template
        // does not break this test; it checks the flight calculation and the air, not the calibre
        // data.
        Reference ref{table, b->ballisticCoefficient, c.density, c.sound};
        // The solver takes gravity as a positive downward amount, hence the sign change.
        ref.g = -r.w.system<PhysicsSystem>().gravity().y;
        const std::vector<Sample> want = ref.fly({0, 0, b->startVel}, kRanges);
        ASSERT_EQ(want.size(), kRanges.size());
        for (size_t i = 0; i < kRanges.size(); ++i) {
            SCOPED_TRACE(kRanges[i]);
            EXPECT_NEAR(game[i].speed, want[i].speed, want[i].speed * 0.005);
            EXPECT_NEAR(game[i].time, want[i].time, 0.005);
            // The height tolerance grows with distance, 1 cm per 100 m: 1 cm at 100 m and 10 cm at
            // 1,000 m.
            EXPECT_NEAR(game[i].y, want[i].y, 0.01 * kRanges[i] / 100);
        }
        air->gameObject().setActive(false);
    }
}

TEST(DragFlight, PublishedCaseOf308WithG1) {
    // .308 in, 150 gr, G1 0.40 at 2820 ft/s; sights 1.5 in over the bore, zeroed at 100 yd:
    // 500 yd in about 0.671 s at about 1776 ft/s, about 146 cm below the line of sight
    const double ft = 0.3048, yd = 0.9144, sight = 1.5 * 0.0254;
    const double zero = 100 * yd, far = 500 * yd;
    // Fires in a fresh world each time, so no state passes between attempts. The angle is in
    // radians and positive upwards; a turn about +x tips the nose down, hence the minus. The mass
    // is 150 gr in kilograms.
    auto shoot = [&](double angle) {
        Range r;
        Bullet* b = r.shoot({.speed = static_cast<float>(2820 * ft), .mass = 0.00972f}, {0, 10, 0},
                            Quat::angleAxis(static_cast<float>(-angle * 180 / 3.141592653589793), Vec3{1, 0, 0}));
        b->dragModel = "G1";
        b->ballisticCoefficient = 0.40f;
        return sampleFlight(r, b, {0, 10, 0}, kStep, {zero, far});
    };
    double angle = 0;
    std::vector<Sample> s;
    // Each pass turns the height error at the zero distance into a small angle: 10 cm low at 91.44
    // m adds about 0.0011 rad. Heights count from the bore, so the sight line lies at 0.0381 m.
    for (int i = 0; i < 4; ++i) {  // the bore's elevation that puts the bullet on the sight line at 100 yd
        s = shoot(angle);
        ASSERT_EQ(s.size(), 2u);
        angle += (sight - s[0].y) / zero;
    }
    // The loop corrects the angle after its last shot, so one more flight is needed to measure the
    // final setting.
    s = shoot(angle);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_NEAR(s[0].y, sight, 0.001);
    EXPECT_NEAR(s[1].time, 0.671, 0.005);
    EXPECT_NEAR(s[1].speed / ft, 1776, 1776 * 0.005);
    EXPECT_NEAR((sight - s[1].y) * 100, 146, 2);
}

TEST(DragFlight, TheStepLengthBarelyMatters) {
    for (const char* calibre : {"bullet_308", "bullet_556", "bullet_762x39"}) {
        SCOPED_TRACE(calibre);
        std::vector<Sample> bySteps[2];
        // The second step is twenty times finer and serves as the reference for the first. At
        // 1,000 m the errors of the whole flight have added up, which makes it the strictest place
        // to compare.
        const float steps[2] = {0.02f, 0.001f};
        for (int i = 0; i < 2; ++i) {
            Range r;
            Bullet* b = fireCasual(r, calibre, {0, 100, 0});
            bySteps[i] = sampleFlight(r, b, {0, 100, 0}, steps[i], {1000});
            ASSERT_EQ(bySteps[i].size(), 1u);
        }
        EXPECT_NEAR(bySteps[0][0].speed, bySteps[1][0].speed, bySteps[1][0].speed * 0.005);
        EXPECT_NEAR(bySteps[0][0].time, bySteps[1][0].time, 0.002);
        EXPECT_NEAR(bySteps[0][0].y, bySteps[1][0].y, 0.05);
    }
}

TEST(DragFlight, WindMovesTheAirTheBulletFliesThrough) {
    struct Case {
        const char* name;
        Vec3 dir;
        float speed;
    };
    const Case cases[] = {
        {"crosswind from the left", {1, 0, 0}, 5},
        {"headwind", {0, 0, -1}, 8},
        {"tailwind, long direction vector", {0, 0, 4}, 8},
    };
    const Table table("g7");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range r;
        WeaponControl* wc = r.w.createObject("Arsenal")->addComponent<WeaponControl>();
        wc->realBallistics = false;
        wc->useWind = true;
        wc->windVel = c.speed;
        wc->windDir = c.dir;
        // Declared after the range, so it is destroyed first and the static pointer is cleared
        // before the world that owns the arsenal goes away.
        ArsenalScope scope(wc);  // the lane's wind comes from the arsenal
        // Uses fire() directly, because fireCasual() would switch the wind off.
        Bullet* b = r.fire("bullet_308", {0, 100, 0});
        ASSERT_NE(b, nullptr);
        const std::vector<Sample> game = sampleFlight(r, b, {0, 100, 0}, kStep, {300, 500});
        ASSERT_EQ(game.size(), 2u);
        Reference ref{table, b->ballisticCoefficient};
        // Only the direction of the vector counts: {0, 0, 4} at speed 8 is a wind of 8 m/s, not
        // 32.
        const Vec3 w = c.dir.normalized() * c.speed;
        ref.wind = {w.x, w.y, w.z};
        const std::vector<Sample> want = ref.fly({0, 0, b->startVel}, {300, 500});
        // The same solver without wind. Agreement with the reference alone would not show that the
        // wind had a noticeable effect, so the checks below also compare against still air.
        const std::vector<Sample> calm = Reference{table, b->ballisticCoefficient}.fly({0, 0, b->startVel}, {300, 500});
        ASSERT_EQ(want.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_NEAR(game[i].speed, want[i].speed, want[i].speed * 0.005);
            EXPECT_NEAR(game[i].time, want[i].time, 0.005);
            EXPECT_NEAR(game[i].x, want[i].x, 0.01 * (i == 0 ? 3 : 5));
            EXPECT_NEAR(game[i].y, want[i].y, 0.01 * (i == 0 ? 3 : 5));
        }
        if (c.dir.x != 0) {
            EXPECT_GT(game[1].x, 0.3);  // a real drift, downwind
        }
        if (c.dir.z < 0) {
            EXPECT_LT(game[1].speed, calm[1].speed - 1);  // a headwind costs speed
        }
        if (c.dir.z > 0) {
            EXPECT_GT(game[1].speed, calm[1].speed + 1);  // a tailwind gives some
        }
    }
}

TEST(DragFlight, AVelocityChangeOnTheBodyCarriesIntoTheFlight) {
    // a ricochet's damping or a contact acts on the body; the integrated flight must follow it
    Range r;
    Bullet* b = fireCasual(r, "bullet_308", {0, 100, 0});
    // Lets the bullet get under way first, so the change meets a flight already being integrated
    // rather than the launch.
    r.frames(5);
    const Vec3 before = b->flightVelocity();
    b->bulletRB->setVelocity(b->bulletRB->velocity() * 0.5f);
    r.frames(1);
    // The 2% allowance covers the drag of the one step that runs after the halving.
    EXPECT_NEAR(b->flightVelocity().length(), before.length() * 0.5f, before.length() * 0.02f);
    // and the body keeps carrying the bullet where the flight goes: one step is its mean velocity
    const Vec3 p0 = b->transform().position();
    const Vec3 v0 = b->flightVelocity();
    r.frames(1);
    const Vec3 step = (b->transform().position() - p0) / kStep;
    // Slowing from 400 to 396 m/s within a step has to move the body 398 · 0.02 = 7.96 m. Using
    // the start or end speed alone would be off by 2 m/s here, far beyond the tolerance.
    EXPECT_NEAR(step.z, (v0.z + b->flightVelocity().z) / 2, 0.05f);
}

TEST(DragFlight, WithoutAUsableModelTheBodysLinearDragStays) {
    struct Case {
        const char* name;
        const char* model;
        float bc;
        bool drag;
    };
    const Case cases[] = {
        {"no model", "", 0.3f, false},
        {"unknown model", "G5", 0.3f, false},
        {"no coefficient", "G1", 0, false},
        {"negative coefficient", "G7", -0.2f, false},
        {"G1", "G1", 0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Range r;
        Bullet* b = r.shoot({.speed = 600, .drag = 0.5f, .gravity = false}, {0, 1, 0});
        b->dragModel = c.model;
        b->ballisticCoefficient = c.bc;
        r.frames(25);
        EXPECT_EQ(b->usesDragModel(), c.drag);
        // Speed under linear drag alone after 0.5 s: 600 · exp(-0.25), about 467 m/s. Gravity is
        // off, so nothing else changes the speed.
        const double linear = 600 * std::exp(-0.5 * 25 * kStep);
        if (c.drag) {
            EXPECT_FLOAT_EQ(b->bulletRB->drag, 0);  // the drag function replaced it
            // The margin of 20 m/s separates the drag function from the linear result, which the
            // other cases must meet within 0.5 m/s.
            EXPECT_LT(b->flightVelocity().length(), linear - 20);
        } else {
            EXPECT_NEAR(b->flightVelocity().length(), linear, 0.5);
        }
    }
}

TEST(DragFlight, TemplatesThatSwitchedAndThoseThatKeptTheOldFlight) {
    struct Case {
        const char* calibre;
        const char* model;  // empty: linear drag
    };
    const Case cases[] = {{"bullet_308", "G7"},   {"bullet_556", "G7"},    {"bullet_762x39", "G1"},
                          {"bullet_9mm", ""},     {"bullet_38_357", ""},   {"pellet_12ga", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calibre);
        Range r;
        Bullet* b = fireCasual(r, c.calibre, {0, 100, 0});
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->dragModel, c.model);
        r.frames(1);
        // An empty model name starts with the terminating zero, so this expects the drag model
        // exactly for the rows that name one.
        EXPECT_EQ(b->usesDragModel(), *c.model != 0);
        if (*c.model) {
            // a coefficient typed in the wrong unit, or a calibre in mm, shows as an odd form factor
            EXPECT_GT(b->formFactor(), 0.5f);
            // A coefficient in kg/m² is about 703 times its lb/in² value, which would push a form
            // factor near 1 down to roughly 0.0014.
            EXPECT_LT(b->formFactor(), 1.5f);
            EXPECT_GE(b->lifeSpam, 3.5f);  // long enough for 1,000 m
        }
    }
}

TEST(RangeAtmosphere, IcaoValues) {
    struct Case {
        const char* name;
        float celsius, hpa, altitude;
        float density, sound;
    };
    // Temperature and pressure are sea-level values, and altitude is applied on top. At sea level
    // density follows pressure over absolute temperature: 35 °C gives 1.2250 · 288.15 / 308.15 =
    // 1.1455. Sound depends on temperature alone, so the high-pressure case keeps 340.294.
    const Case cases[] = {
        {"standard, sea level", 15, 1013.25f, 0, 1.2250f, 340.294f},
        {"standard, 1000 m", 15, 1013.25f, 1000, 1.1117f, 336.434f},
        {"standard, 2000 m", 15, 1013.25f, 2000, 1.0066f, 332.529f},
        {"hot day at sea level", 35, 1013.25f, 0, 1.1455f, 351.88f},
        {"high pressure", 15, 1040, 0, 1.2573f, 340.294f},
        {"below absolute zero: standard", -300, 1013.25f, 0, 1.2250f, 340.294f},
        {"no pressure: standard", 15, 0, 0, 1.2250f, 340.294f},
        {"not a number: standard", std::nanf(""), std::nanf(""), std::nanf(""), 1.2250f, 340.294f},
        {"above the troposphere: 11 km", 15, 1013.25f, 20000, 0.3639f, 295.07f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RangeAtmosphere::Air a = RangeAtmosphere::airAt(c.celsius, c.hpa, c.altitude);
        EXPECT_NEAR(a.density, c.density, c.density * 1e-3f);
        EXPECT_NEAR(a.speedOfSound, c.sound, 0.05f);
    }
    // No atmosphere component may be live here, including one left by an earlier test; Current()
    // then has to supply standard air.
    EXPECT_EQ(RangeAtmosphere::current, nullptr);
    EXPECT_NEAR(RangeAtmosphere::Current().density, 1.2250f, 1e-4f);
}

TEST(DragFunction, ReadsTheShippedTablesAndInterpolates) {
    for (const char* model : {"G1", "G7"}) {
        SCOPED_TRACE(model);
        const DragFunction* f = DragFunction::standard(model);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f, DragFunction::standard(model));  // loaded once
        EXPECT_GE(f->rows(), 70);
        EXPECT_FLOAT_EQ(f->maxMach(), 5);
    }
    const DragFunction& g1 = *DragFunction::standard("G1");
    EXPECT_FLOAT_EQ(g1.cd(0), 0.2629f);
    EXPECT_FLOAT_EQ(g1.cd(0.05f), 0.2558f);
    EXPECT_NEAR(g1.cd(0.025f), (0.2629f + 0.2558f) / 2, 1e-6f);
    // Mach numbers outside the table take the value of the nearest end row.
    EXPECT_FLOAT_EQ(g1.cd(-1), 0.2629f);
    EXPECT_FLOAT_EQ(g1.cd(9), g1.cd(5));
    // the row hint gives the same values whichever way the speed goes, from any start
    int hint = 40;
    // The series mixes small moves, long jumps, a repeated value and both table ends, all through
    // the same hint variable.
    for (float m : {2.7f, 2.69f, 0.3f, 0.31f, 4.99f, 1.0f, 1.0f, 0.0f, 5.0f, 3.3f})
        EXPECT_FLOAT_EQ(g1.cd(m, hint), g1.cd(m)) << m;
    // A hint below zero or past the last row must not affect the result or cause a read outside
    // the table.
    hint = -7;
    EXPECT_FLOAT_EQ(g1.cd(1.5f, hint), g1.cd(1.5f));
    hint = 1000;
    EXPECT_FLOAT_EQ(g1.cd(1.5f, hint), g1.cd(1.5f));
    EXPECT_EQ(DragFunction::standard("G9"), nullptr);
}

TEST(DragFunction, RefusesBadTables) {
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // part of the reason
    };
    const Case cases[] = {
        {"empty", "", "empty"},
        {"no header", "0,0.2\n1,0.3\n", "line 1: the header"},
        {"one row", "mach,cd\n0,0.2\n", "fewer than two"},
        {"not a number", "mach,cd\n0,0.2\n1,abc\n", "line 3: expected two numbers"},
        {"missing column", "mach,cd\n0,0.2\n1\n", "line 3: expected two numbers"},
        {"falling Mach", "mach,cd\n0,0.2\n1,0.3\n0.5,0.3\n", "line 4: Mach numbers must rise"},
        {"repeated Mach", "mach,cd\n0,0.2\n0,0.3\n", "line 3: Mach numbers must rise"},
        {"not from 0", "mach,cd\n0.5,0.2\n1,0.3\n", "line 2: the first row must be Mach 0"},
        {"zero drag", "mach,cd\n0,0.2\n1,0\n", "line 3: the drag coefficient"},
        {"infinite", "mach,cd\n0,0.2\n1,inf\n", "line 3: expected two numbers"},
    };
    // Matching a fragment leaves the rest of the message free to change, but the row number is
    // part of it: the header counts as 1, so the first data row is 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<DragFunction> read = DragFunction::parse(c.text);
        const std::string& error = read.error();
        EXPECT_FALSE(read);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Carriage returns, a space after the comma and a blank row are accepted. Mach 1 lies halfway
    // between the two rows, giving (0.25 + 0.5) / 2 = 0.375.
    auto ok = DragFunction::parse("mach,cd\r\n0, 0.25\r\n\r\n2,0.5\r\n");
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_FLOAT_EQ(ok->cd(1), 0.375f);
}
