// UIFont: the font labels are measured and drawn with. With a renderer attached to the world's
// UISystem that is the renderer's font; otherwise (headless) a shared default font (Latin with the
// CJK fallback) loaded on first use, so layout and measurement work without any GL context.
#pragma once

namespace engine {

class Font;
class World;

class UIFont {
public:
    // Null (after one logged error) when no font file can be read.
    static Font* For(World* world);
    static Font* Default();
};

}  // namespace engine
