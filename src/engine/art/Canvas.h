#pragma once

#include "engine/art/Paint.h"
#include "engine/art/Path.h"
#include "engine/render/SdlPtr.h"

#include <vector>

namespace Engine::Art {

enum class FillRule { NonZero, EvenOdd };

// An anti-aliased software rasteriser for baking sprites at start-up: shapes are covered with
// 4 sub-scanlines per pixel and exact horizontal coverage, composited source-over.
class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }

    void Clear(const Color& c = Color::Clear());
    void Fill(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
    // Strokes every contour with round joins and caps.
    void Stroke(const Path& path, float lineWidth, const Paint& paint);

    // Convenience shapes with an optional outline drawn over the fill.
    void FillCircle(float cx, float cy, float r, const Paint& paint);
    void FillRoundedRect(float x, float y, float w, float h, float radius, const Paint& paint);
    void Outline(const Path& path, float lineWidth, const Color& color) { Stroke(path, lineWidth, color); }

    Color PixelAt(int x, int y) const; // straight alpha
    SurfacePtr ToSurface() const;

private:
    int width, height;
    std::vector<float> rgba; // premultiplied
    std::vector<float> coverage;

    void Rasterise(const std::vector<std::vector<Point>>& polygons, FillRule rule, int& minY, int& maxY);
    void Composite(const Paint& paint, int minY, int maxY);
};

} // namespace Engine::Art
