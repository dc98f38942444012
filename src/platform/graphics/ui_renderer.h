#pragma once
// Draws the widget model on top of the 3D view: texts, images (sprites from PNG files, render
// textures of cameras), tinted by their state and canvas groups, in canvas sorting order.
namespace tarvex {

class World;

class UiRenderer {
public:
    /// Installs the widget drawing as an overlay of the world's graphics and the font's metrics as
    /// the text measure. Does nothing without attached graphics.
    static void install(World& world);
};

}  // namespace tarvex
