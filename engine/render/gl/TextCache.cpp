#include "engine/render/gl/TextCache.h"

#include "engine/core/Log.h"
#include "engine/reflect/AssetDatabase.h"

#include <exception>

namespace engine::gl {

namespace {

// Mip levels below this would blur neighbouring glyphs into each other.
constexpr int ATLAS_MAX_LEVEL = 3;

} // namespace

TextCache::TextCache()
{
    std::string error;
    try {
        if (_font.Load(AssetDatabase::Instance().Resolve(FONT_PATH), error)) {
            _texture = std::make_unique<GpuTexture>(_font.Atlas(), ATLAS_MAX_LEVEL);
            return;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    Log::Write("client: texts not drawn, no font: " + error);
}

TextCache::~TextCache() = default;

const TextLayout& TextCache::Layout(const void* owner, std::string_view markup, const TextLayout::Settings& settings)
{
    Entry& entry = _layouts[owner];
    entry.LastUsed = _frame;
    if (!entry.Layout.Matches(markup, settings)) entry.Layout.Build(_font, markup, settings);
    return entry.Layout;
}

void TextCache::EndFrame()
{
    ++_frame;
    // A sweep now and then is enough; entries are small.
    if (_frame % KEEP_FRAMES != 0) return;
    // Sweeps fall on multiples of 120. A layout last used in frame 119 is kept at 120, one frame
    // old, and erased at 240, so idle layouts go after 121 to 240 frames.
    std::erase_if(_layouts, [this](const auto& item) { return _frame - item.second.LastUsed > KEEP_FRAMES; });
}

} // namespace engine::gl
