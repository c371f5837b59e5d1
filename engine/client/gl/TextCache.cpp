/*
 * Loads the font and icons once, then hands out text layouts kept under their owner's address.
 * Layout stamps an entry with the current frame and rebuilds it when its inputs differ; EndFrame
 * advances the frame count and drops entries unused for long. Matches does not compare icons, so
 * the set is filled in the constructor, before any layout is built.
 */
#include "engine/client/gl/TextCache.h"

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/TextIcons.h"

#include <exception>
#include <filesystem>

namespace engine::gl {

namespace {

// Mip levels below this would blur neighbouring glyphs into each other.
constexpr int ATLAS_MAX_LEVEL = 3;

} // namespace

TextCache::TextCache()
{
    std::string error;
    try {
        // A false return and an exception both end at the log line below, with _texture still
        // null, which is what Ready tests.
        if (_font.Load(Runtime::Instance().Assets().Resolve(FONT_PATH), error)) {
            _texture = std::make_unique<GpuTexture>(_font.Atlas(), ATLAS_MAX_LEVEL);
            LoadIcons();
            return;
        }
    } catch (const std::exception& e) {
        error = e.what();
    }
    Log::Write("client: texts not drawn, no font: " + error);
}

TextCache::~TextCache() = default;

void TextCache::LoadIcons()
{
    AssetDatabase& assets = Runtime::Instance().Assets();
    // Without the file, characters are drawn as the font has them.
    if (!std::filesystem::is_regular_file(assets.Root() / ICONS_PATH)) return;
    try {
        const auto set = assets.Load<TextIcons>(ICONS_PATH);
        for (const TextIcons::Icon& icon : set->Icons) {
            size_t at = 0;
            const char32_t codepoint = icon.Character.empty() ? 0 : TextLayout::NextCodepoint(icon.Character, at);
            // NextCodepoint moves `at` past one character, so "AB" leaves it at 1 of 2 and is
            // skipped; an empty string gives 0 and is skipped too.
            if (codepoint == 0 || at != icon.Character.size() || !icon.Picture || icon.Aspect <= 0.0f) {
                Log::Write(std::string("client: ") + ICONS_PATH + ": an icon needs one character, a picture and "
                                                                  "a positive aspect; \"" +
                           icon.Character + "\" skipped");
                continue;
            }
            // Both lists grow together, after the checks, so a skipped icon cannot shift the
            // indices that IconPicture relies on.
            _icons.push_back({codepoint, icon.Aspect});
            _iconPictures.push_back(icon.Picture);
        }
    } catch (const std::exception& e) {
        Log::Write(std::string("client: texts drawn without icons: ") + e.what());
    }
}

const Texture* TextCache::IconPicture(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < _iconPictures.size() ? _iconPictures[static_cast<size_t>(index)].get()
                                                                           : nullptr;
}

// The owner is only a key and is not dereferenced. The returned reference holds until the entry is
// rebuilt for the same owner or swept by EndFrame; adding other entries does not move it.
const TextLayout& TextCache::Layout(const void* owner, std::string_view markup, const TextLayout::Settings& settings)
{
    Entry& entry = _layouts[owner];
    entry.LastUsed = _frame;
    if (!entry.Layout.Matches(markup, settings)) entry.Layout.Build(_font, markup, settings, _icons);
    return entry.Layout;
}

void TextCache::EndFrame()
{
    ++_frame;
    // A sweep now and then is enough; entries are small.
    if (_frame % KEEP_FRAMES != 0) return;
    // Sweeps come every 120 frames: at frame 240 an entry last used at 100 goes, while one last
    // used at 120 stays until 360.
    std::erase_if(_layouts, [this](const auto& item) { return _frame - item.second.LastUsed > KEEP_FRAMES; });
}

} // namespace engine::gl
