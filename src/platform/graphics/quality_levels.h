#pragma once
// The named quality levels of the renderer, read from render/quality_levels.json: one level per
// shadow setting (0 best … 4 off) and one "Custom" level that stands for any other combination.
// A pipeline block gives, per level, the shadow distance, cascades, extra lights and render scale
// that replace the level's own values while it is the current pipeline.
//
//     render::RenderQuality q;
//     QualityLevels::Shipped().apply(2, q, "Range");   // level 2 as the game sets it
//     renderer.setQuality(q);
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"
#include "platform/render/renderer.h"

namespace tarvex {

class QualityLevels {
public:
    struct Level {
        std::string name;
        bool custom = false;  ///< the "Custom" level: no values of its own
        render::RenderQuality quality;
    };
    /// The pipeline column of one level.
    struct PipelineLevel {
        float shadowDistance = 0;
        int cascades = 1;
        int extraLights = 0;
        float renderScale = 1;
    };
    struct Pipeline {
        std::string name;
        std::vector<PipelineLevel> levels;  ///< one per named level
    };

    std::vector<Level> levels;  ///< the named levels in order, then the custom one
    std::vector<Pipeline> pipelines;

    /// Reads a table; a failure names the entry at fault.
    static Result<QualityLevels> Parse(std::string_view json, const std::string& source);
    /// The shipped table, read once. A missing or bad file is refused with an engine-log error and
    /// the renderer's built-in shadow levels stand in.
    static const QualityLevels& Shipped();
    /// The built-in levels (the renderer's shadow table), and "Custom".
    static QualityLevels BuiltIn();

    /// Named levels (the custom one not counted).
    int count() const;
    /// Index of the level with this name, or -1.
    int indexOf(std::string_view name) const;
    /// Index of the custom level, or -1 when the table has none.
    int customIndex() const;
    const Pipeline* pipeline(std::string_view name) const;

    /// Every value of named level `level` into `q`, with the pipeline's column when one of that
    /// name exists. False, and `q` unchanged, for a level that is not a named one.
    bool apply(int level, render::RenderQuality& q, std::string_view pipelineName = {}) const;
    /// Only what the shadow setting changes (shadows, cascades, map size, distance, filtering,
    /// lights, particles, depth texture, render scale): anti-aliasing and texture size stay.
    bool applyShadowLevel(int level, render::RenderQuality& q, std::string_view pipelineName = {}) const;
    /// The named level equal to `q` in every value, else the custom level (-1 without one).
    int match(const render::RenderQuality& q, std::string_view pipelineName = {}) const;
};

}  // namespace tarvex
