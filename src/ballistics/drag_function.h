#pragma once
// A standard drag function: the drag coefficient of a reference projectile against Mach number,
// read from a two-column table ("mach,cd") and interpolated linearly between its rows. A bullet's
// ballistic coefficient scales it (its retardation is the reference's at the same Mach number
// divided by the coefficient); Bullet does that scaling.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace tarvex {

class DragFunction {
public:
    /// The shipped function of a model name ("G1", "G7"), loaded from assets/ballistics/drag on first
    /// use and kept for the run. Null for an unknown name or a table that fails validation (both are
    /// logged once).
    static const DragFunction* standard(std::string_view model);

    /// Parses a table: a "mach,cd" header, then at least two rows of finite numbers, Mach numbers
    /// strictly rising from 0, coefficients above 0. A failure gives the reason and line.
    static Result<DragFunction> parse(std::string_view text);

    /// Drag coefficient at `mach`; below the first row the first value, beyond the last the last.
    /// `hint` remembers the row of the previous call, so a falling speed finds its row in a step or
    /// two (start it at 0; any value is safe).
    float cd(float mach, int& hint) const;
    float cd(float mach) const {
        int hint = 0;
        return cd(mach, hint);
    }

    int rows() const { return static_cast<int>(mach_.size()); }
    float maxMach() const { return mach_.back(); }

private:
    std::vector<float> mach_, cd_;
};

}  // namespace tarvex
