#pragma once

#include "engine/input/InputScript.h"
#include "engine/reflect/AssetDatabase.h"

#include <set>
#include <string>
#include <vector>

namespace app {

// What an input script may name: every button and toggle of the game's scenes and
// templates, every UI object (for taps by name), and every item of the tower catalogues the
// scenes use.
class InputScriptNames {
public:
    // Reads the scene files (already checked) and what they bring in.
    static InputScriptNames Collect(engine::AssetDatabase& assets, const std::vector<std::string>& sceneNames);

    // Throws a LoadError naming `file` and the first event that names something unknown.
    void Check(const engine::InputScript& script, const std::string& file) const;

    std::set<std::string> Buttons;
    std::set<std::string> UiObjects;
    std::set<std::string> Items;
};

} // namespace app
