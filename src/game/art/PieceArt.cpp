/*
 * Makes the pictures of broken skittles and of melon parts. For skittles, one job per piece set
 * draws the intact skittle once and cuts all pieces of all the set's templates from it. Melon
 * parts are drawn from scratch instead, one job each. The names end in the template and piece
 * numbers, or in the part number for melons, so code that looks them up depends on this numbering.
 */
#include "game/art/ArtCatalog.h"
#include "game/art/ArtFamilies.h"
#include "game/art/ArtTools.h"
#include "game/art/Palette.h"
#include "game/art/SkittleArt.h"

#include <cmath>
#include <numbers>
#include <string>

namespace ProjectApp::Art {
namespace {

using Engine::Art::Blend;

Engine::SpritePtr MakeSprite(std::string name, const Canvas& c) {
    return std::make_shared<const Engine::Sprite>(std::move(name), c.ToSurface());
}

// Cuts piece j of template t out of the intact picture; the cut edges get a thin ink line so the
// pieces read as broken parts, and they fit back together exactly.
Canvas CutPiece(const Canvas& whole, std::string_view kind, int t, int j) {
    const ArtCatalog::SkittleShape& shape = ArtCatalog::Skittle(ArtCatalog::SkittleKindIndex(kind));
    const ArtCatalog::PixelRect r = ArtCatalog::PieceRect(kind, t, j);
    const ArtCatalog::PieceShape outline = ArtCatalog::PieceOutline(kind, t, j);
    std::vector<Point> points;
    // Outline points are measured from the middle of the skittle's bottom edge with y upwards,
    // while the canvas counts from its top left corner. With a size of 100 by 200, a crop at (40,
    // 50) and a point (10, 120), x is 50 + 10 - 40 = 20 and y is 200 - 120 - 50 = 30.
    for (int i = 0; i < outline.count; ++i)
        points.push_back(
            {static_cast<float>(shape.size.width) / 2 + outline.points[i].x - static_cast<float>(r.x),
             static_cast<float>(shape.size.height) - outline.points[i].y - static_cast<float>(r.y)});
    const Path cell = Path::Polygon(points);
    Canvas piece = whole.Crop(r.x, r.y, r.width, r.height);
    // Atop keeps the ink on the skittle, so the line does not run out into the transparent
    // surroundings. The Inside pass then trims everything to the cell, including the outer half of
    // the 3 px stroke, so about 1.5 px of ink remains.
    piece.SetBlend(Blend::Atop);
    piece.Stroke(cell, 3, Palette::kInk);
    piece.SetBlend(Blend::Inside);
    piece.Fill(cell, Color::White());
    return piece;
}

// A melon part: a rind wedge with red flesh and seeds, or a plain chunk of flesh.
void MelonPart(Canvas& c, int j) {
    using namespace Palette;
    const ArtCatalog::Size s = ArtCatalog::kMelonPartSize;
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const Color flesh = Color::FromBytes(250, 84, 96);
    Dice dice(static_cast<std::uint32_t>(100 + j));
    // Even parts become wedges with rind, odd ones plain chunks.
    if (j % 2 == 0) {
        Path wedge;
        wedge.MoveTo(4, h - 8)
            .QuadTo(w / 2, h + 2, w - 4, h - 8)
            .LineTo(w / 2 + dice.Range(-8, 8), 6)
            .Close();
        c.Fill(wedge, Paint::Linear({0, 0}, {0, h}, Lighter(flesh, 0.2f), flesh));
        Path rind;
        // The lower curve repeats the wedge's base. The control point of the way back is level
        // with both ends, which makes that edge straight, so the rind is at most 5 px thick, in
        // the middle.
        rind.MoveTo(4, h - 8).QuadTo(w / 2, h + 2, w - 4, h - 8).QuadTo(w / 2, h - 8, 4, h - 8).Close();
        c.Fill(rind, kGreenDark);
        Path pale;
        pale.MoveTo(6, h - 11)
            .QuadTo(w / 2, h - 4, w - 6, h - 11)
            .LineTo(w - 10, h - 13)
            .QuadTo(w / 2, h - 8, 10, h - 13)
            .Close();
        c.Fill(pale, Color::FromBytes(220, 250, 190));
        c.Stroke(wedge, 3.5f, kInk);
    } else {
        Path chunk;
        const int corners = 6;
        for (int i = 0; i < corners; ++i) {
            // The corners are 60 degrees apart and move by at most 0.2 radians, about 11 degrees,
            // so they keep their order and the outline cannot cross itself.
            float a =
                static_cast<float>(i) * 2 * std::numbers::pi_v<float> / corners + dice.Range(-0.2f, 0.2f);
            float r = dice.Range(0.34f, 0.46f) * h;
            float x = w / 2 + std::cos(a) * r * 1.15f, y = h / 2 + std::sin(a) * r;
            if (i == 0)
                chunk.MoveTo(x, y);
            else
                chunk.LineTo(x, y);
        }
        chunk.Close();
        c.Fill(chunk, Paint::Radial({w * 0.4f, h * 0.4f}, h * 0.6f, Lighter(flesh, 0.3f), flesh));
        c.Stroke(chunk, 3.5f, kInk);
    }
    for (int i = 0; i < 3; ++i) {
        float x = w / 2 + dice.Range(-10, 10), y = h / 2 + dice.Range(-8, 6);
        c.Fill(Transformed(Path::Ellipse(0, 0, 2.2f, 3.5f),
                           Xform::Translate(x, y) * Xform::Rotate(dice.Range(-30, 30))),
               kCharcoal);
    }
    Shine(c, w * 0.38f, h * 0.4f, 8, 5, 0.5f);
}

} // namespace

BakeJobs PieceJobs() {
    BakeJobs out;
    // The jobs keep a reference to the set, which works because kPieceSets is a catalogue constant
    // and not a local of this function.
    for (const ArtCatalog::PieceSet& set : ArtCatalog::kPieceSets)
        out.push_back([&set] {
            const int kind = ArtCatalog::SkittleKindIndex(set.kind);
            const ArtCatalog::Size size = ArtCatalog::Skittle(kind).size;
            // Shared by all pieces of this job; CutPiece works on cropped copies and leaves it
            // unchanged.
            Canvas whole(size.width, size.height);
            DrawSkittle(whole, kind);
            SpriteList pieces;
            for (int t = 0; t < set.templates; ++t)
                for (int j = 0; j < ArtCatalog::PieceCount(set.kind, t); ++j)
                    pieces.push_back(MakeSprite("piece/" + std::string(set.kind) + "/" + std::to_string(t) +
                                                    "/" + std::to_string(j),
                                                CutPiece(whole, set.kind, t, j)));
            return pieces;
        });
    for (int j = 0; j < ArtCatalog::kMelonParts; ++j)
        out.push_back(One("piece/melon/" + std::to_string(j), ArtCatalog::kMelonPartSize.width,
                          ArtCatalog::kMelonPartSize.height, [j](Canvas& c) { MelonPart(c, j); }));
    return out;
}

} // namespace ProjectApp::Art
