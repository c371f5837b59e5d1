#pragma once

#include "engine/reflect/Asset.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Pictures that every text draws in place of a character: the game's "@" is a coin, for
// instance. The text itself keeps the character (headless runs, tests and the events log
// see "12 @"); only drawing puts the picture there, one line high less a little, centred on
// the capitals, in its own colours. The client reads the authored set once, with the font.
class TextIcons final : public Asset {
    TW_ASSET(TextIcons)

public:
    struct Icon {
        // One character (UTF-8); an empty or longer text stands for nothing.
        std::string Character;
        // Drawn in its own colours, whatever the text's colour.
        std::shared_ptr<Sprite> Picture;
        // Width over height of the picture.
        float Aspect = 1.0f;

        // The icon's fields, for the asset file.
        void Reflect(Fields& f);
    };

    // The authored icons; a character given twice takes the first.
    std::vector<Icon> Icons;

    void Reflect(Fields& f) override;
};

} // namespace engine
