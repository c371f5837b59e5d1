#pragma once

#include "engine/client/gl/Font.h"
#include "engine/client/gl/GpuTexture.h"
#include "engine/client/gl/TextLayout.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture;
}

namespace engine::gl {

// The game's font (assets/fonts/DejaVuSans.ttf, through the asset database) baked into one
// atlas texture, the pictures drawn in place of characters (assets/fonts/TextIcons.json,
// when there is one), and the laid-out lines of every text on screen. A layout is kept per
// text component and made again only when its text, size, box or colour change, so steady
// labels cost no parsing and no allocation per frame.
class TextCache {
public:
    // The font file, under the assets directory.
    static constexpr const char* FONT_PATH = "fonts/DejaVuSans.ttf";
    // The inline icon set, under the assets directory; optional.
    static constexpr const char* ICONS_PATH = "fonts/TextIcons.json";

    // Bakes the font and uploads its atlas through the running asset database; needs a current
    // context. A font that fails is logged and leaves the cache not Ready.
    TextCache();
    ~TextCache();

    // False when the font could not be loaded (logged once): texts are then not drawn.
    bool Ready() const { return _texture != nullptr; }
    // The baked font; empty when not Ready.
    const Font& GetFont() const { return _font; }
    // The atlas texture; 0 when not Ready.
    GLuint Atlas() const { return _texture ? _texture->Handle() : 0; }
    // The picture of inline icon `index` of a placed glyph.
    const Texture* IconPicture(int32_t index) const;
    // The icons every layout is built with; empty without an icon set.
    const std::vector<InlineIcon>& Icons() const { return _icons; }

    // The layout for `owner` (a text component) with these inputs.
    const TextLayout& Layout(const void* owner, std::string_view markup, const TextLayout::Settings& settings);
    // Forgets layouts of texts not drawn for a while (they were switched off or destroyed).
    void EndFrame();
    // Layouts kept now.
    size_t CachedLayouts() const { return _layouts.size(); }

private:
    struct Entry {
        TextLayout Layout;
        uint64_t LastUsed = 0;
    };
    static constexpr uint64_t KEEP_FRAMES = 120;

    void LoadIcons();

    Font _font;
    std::unique_ptr<GpuTexture> _texture;
    std::vector<InlineIcon> _icons;
    std::vector<std::shared_ptr<Texture>> _iconPictures; // index-aligned with _icons
    std::unordered_map<const void*, Entry> _layouts;
    uint64_t _frame = 0;
};

} // namespace engine::gl
