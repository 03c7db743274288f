// Image: simple, horizontally / vertically filled and radially filled drawing.
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Draws a coloured or sprite-textured rectangle as 2D quads. Draw picks the path: a corner radius
// leads to DrawRounded, which builds panel and border from the disc texture, while the rest shows
// the sprite whole, cropped along one axis, or cut to a sector. The sector path asks RadialCovers
// about sample points and turns the covered runs into quads. The fill paths read the amount
// through fillAmount(), because the reflected field can hold a value that no setter has clamped.
void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field(CUFF_MEMBER(Image, sprite))
        .Field("imageType", &Image::type)  // "type" names the component in data files
        .Field(CUFF_MEMBER(Image, fillMethod))
        .Field(CUFF_MEMBER(Image, fillOrigin))
        .Field(CUFF_MEMBER(Image, fillClockwise))
        .Field("fillAmount", &Image::fillAmount_)
        .Field(CUFF_MEMBER(Image, cornerRadius))
        .Field(CUFF_MEMBER(Image, borderWidth))
        .Field(CUFF_MEMBER(Image, borderColor));
}

namespace {

// A rounded rect as nine quads of the disc texture: the corners are its quarters, the edges and
// the middle its opaque centre, so the whole panel is one texture and one batch.
void RoundedQuads(Renderer& renderer, const Rect& p, float radius, Color c, int disc) {
    // Half the shorter side is the limit: a 100 by 20 rect with radius 30 gets 10, so the corner
    // quarters meet instead of overlapping.
    float r = Mathf::Min(radius, Mathf::Min(p.width, p.height) * 0.5f);
    // With no visible rounding or no disc texture one quad is enough; its zero-size texture region
    // samples just the disc's centre.
    if (r <= 0.5f || disc <= 0) {
        renderer.Draw2DQuad(p, c, disc, Rect(0.5f, 0.5f, 0, 0));
        return;
    }
    const float xs[4] = {p.x, p.x + r, p.xMax() - r, p.xMax()};
    const float ys[4] = {p.y, p.y + r, p.yMax() - r, p.yMax()};
    // Serves both axes. The middle span runs from 0.5 to 0.5, so edges and middle stretch the
    // disc's centre line or point while the corners keep their quarter.
    const float us[4] = {0, 0.5f, 0.5f, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Spans vanish when the radius reaches half a side, as in a pill shape, and are not
            // drawn.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            renderer.Draw2DQuad(Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]), c, disc,
                                Rect::MinMaxRect(us[i], us[j], us[i + 1], us[j + 1]));
        }
}

}  // namespace

void Image::DrawRounded(UISystem& ui, Renderer& renderer, const Rect& pixels, float alpha, float pixelScale) {
    Rect p = pixels;
    // The fill shortens the rect before it is rounded, so both ends stay round. A 200 wide rect at
    // 0.25 becomes 50 wide, and from the far side it starts 150 further right.
    if (type == ImageType::Filled && fillMethod != FillMethod::Radial360) {
        float amount = fillAmount();
        if (amount <= 0) return;
        bool horizontal = fillMethod == FillMethod::Horizontal, fromFar = fillOrigin == 1;
        if (horizontal) {
            p.width *= amount;
            if (fromFar) p.x = pixels.xMax() - p.width;
        } else {
            p.height *= amount;
            if (fromFar) p.y = pixels.yMax() - p.height;
        }
    }
    int disc = ui.DiscTexture(renderer);
    float r = cornerRadius * pixelScale, bw = borderWidth * pixelScale;
    Color c = color;
    c.a *= alpha;
    // The border is a whole rounded rect laid down first; the smaller interior drawn over it
    // leaves the ring.
    if (bw > 0 && borderColor.a > 0) {
        Color b = borderColor;
        b.a *= alpha;
        RoundedQuads(renderer, p, r, b, disc);
        p = Rect(p.x + bw, p.y + bw, p.width - 2 * bw, p.height - 2 * bw);
        // Taking the border width off the radius keeps both arcs concentric: radius 12 with border
        // 3 gives 9 inside.
        r = Mathf::Max(0.0f, r - bw);
    }
    // A border at least half as thick as the rect leaves no interior to draw.
    if (c.a > 0 && p.width > 0 && p.height > 0) RoundedQuads(renderer, p, r, c, disc);
}

// Data files write the field directly, so the getter clamps as well as the setter.
float Image::fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : Mathf::Clamp01(fillAmount_); }
void Image::fillAmount(float v) { fillAmount_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }

bool Image::RadialCovers(float u, float v) const {
    float amount = fillAmount();
    if (amount >= 1) return true;
    // Needed because the last comparison includes equality: at amount 0 the points exactly on the
    // start ray would still count as covered.
    if (amount <= 0) return false;
    // Angles on the unit square, so a wide rect gets a stretched sector (as the sprite is stretched).
    float phi = std::atan2(v - 0.5f, u - 0.5f) * Mathf::Rad2Deg;
    // Wraps any integer into 0..3, negative ones too: -1 becomes 3, left.
    int origin = ((fillOrigin % 4) + 4) % 4;
    float start = -90.0f + 90.0f * float(origin);  // bottom, right, top, left
    float swept = fillClockwise ? start - phi : phi - start;
    // fmod keeps the sign, so a negative remainder is moved up one turn. Clockwise from the bottom
    // (-90), a point straight left has phi 180: -270 becomes 90, a quarter turn, covered from
    // amount 0.25 on.
    swept = std::fmod(swept, 360.0f);
    if (swept < 0) swept += 360.0f;
    return swept / 360.0f <= amount;
}

void Image::Draw(UISystem& ui, Renderer& renderer, const Rect& pixels, float alpha, float pixelScale) {
    // A radial fill method matters only for the Filled type; together they skip the rounded path
    // and ignore the corner radius.
    if (cornerRadius > 0 && (type == ImageType::Simple || fillMethod != FillMethod::Radial360)) {
        if (pixels.width > 0 && pixels.height > 0) DrawRounded(ui, renderer, pixels, alpha, pixelScale);
        return;
    }
    Color c = color;
    c.a *= alpha;
    // The sector code below divides by width and height, so empty rects must leave here.
    if (c.a <= 0 || pixels.width <= 0 || pixels.height <= 0) return;
    int texture = ui.TextureFor(sprite, renderer);
    Rect uv = sprite.region;
    if (type == ImageType::Simple) {
        renderer.Draw2DQuad(pixels, c, texture, uv);
        return;
    }
    float amount = fillAmount();
    if (amount <= 0) return;
    if (fillMethod != FillMethod::Radial360) {
        bool horizontal = fillMethod == FillMethod::Horizontal;
        bool fromFar = fillOrigin == 1;  // right / top
        Rect p = pixels, t = uv;
        // Rect and texture region shrink by the same share, so the sprite is cropped rather than
        // squeezed.
        if (horizontal) {
            p.width *= amount;
            t.width *= amount;
            if (fromFar) {
                p.x = pixels.xMax() - p.width;
                t.x = uv.xMax() - t.width;
            }
        } else {
            p.height *= amount;
            t.height *= amount;
            if (fromFar) {
                p.y = pixels.yMax() - p.height;
                t.y = uv.yMax() - t.height;
            }
        }
        renderer.Draw2DQuad(p, c, texture, t);
        return;
    }
    // The 2D layer draws rectangles only, so a sector is laid down as runs of thin columns.
    const float step = 2;
    // Rounding up covers a fractional edge: a width of 5 gives three columns, 2, 2 and 1 pixels
    // wide.
    int columns = int(std::ceil(pixels.width / step)), rows = int(std::ceil(pixels.height));
    for (int i = 0; i < columns; ++i) {
        float x0 = pixels.x + float(i) * step, x1 = Mathf::Min(x0 + step, pixels.xMax());
        float u = ((x0 + x1) * 0.5f - pixels.x) / pixels.width;
        int runStart = -1;
        // The loop goes one row past the last so that a run reaching the top edge is closed and
        // drawn too.
        for (int j = 0; j <= rows; ++j) {
            bool in = j < rows && RadialCovers(u, (float(j) + 0.5f) / float(rows));
            if (in && runStart < 0) runStart = j;
            if (!in && runStart >= 0) {
                float y0 = pixels.y + pixels.height * float(runStart) / float(rows);
                float y1 = pixels.y + pixels.height * float(j) / float(rows);
                Rect tr(uv.x + uv.width * (x0 - pixels.x) / pixels.width,
                        uv.y + uv.height * (y0 - pixels.y) / pixels.height,
                        uv.width * (x1 - x0) / pixels.width, uv.height * (y1 - y0) / pixels.height);
                renderer.Draw2DQuad(Rect(x0, y0, x1 - x0, y1 - y0), c, texture, tr);
                runStart = -1;
            }
        }
    }
}

}  // namespace engine
