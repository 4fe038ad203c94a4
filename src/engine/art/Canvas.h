#pragma once

#include "engine/art/Paint.h"
#include "engine/art/Path.h"
#include "engine/render/SdlPtr.h"

#include <vector>

namespace Engine::Art {

enum class FillRule { NonZero, EvenOdd };

// How a shape meets what is already drawn: painted over it, painted only onto it (shading that
// stays inside a figure), keeping only what lies inside the shape (cutting out), or erasing.
enum class Blend { Over, Atop, Inside, Erase };

// An anti-aliased software rasteriser for baking sprites at start-up: shapes are covered with
// 4 sub-scanlines per pixel and exact horizontal coverage, composited source-over.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    void Clear(const Color& c = Color::Clear());
    // Applies to every later fill and stroke.
    void SetBlend(Blend mode) { blend = mode; }
    Blend GetBlend() const { return blend; }
    void Fill(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
    // Strokes every contour with round joins and caps.
    void Stroke(const Path& path, float lineWidth, const Paint& paint);

    // Convenience shapes with an optional outline drawn over the fill.
    void FillCircle(float cx, float cy, float r, const Paint& paint);
    void FillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint);
    void Outline(const Path& path, float lineWidth, const Color& color) { Stroke(path, lineWidth, color); }

    Color PixelAt(int x, int y) const; // straight alpha
    // A copy of a rectangle of this canvas; parts outside it are transparent.
    Canvas Crop(int x, int y, int w, int h) const;
    SurfacePtr ToSurface() const;

private:
    int width, height;
    std::vector<float> rgba; // premultiplied
    std::vector<float> coverage;
    Blend blend = Blend::Over;

    struct Span {
        int minY = 0, maxY = -1, minX = 0, maxX = -1;
    };
    Span Rasterise(const std::vector<std::vector<Point>>& polygons, FillRule rule);
    void Composite(const Paint& paint, const Span& span);
    void KeepInside(const Paint& paint, const Span& span);
};

} // namespace Engine::Art
