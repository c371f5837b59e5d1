#pragma once

#include "engine/platform/InputScript.h"
#include "engine/scene/GameObject.h"

#include <set>
#include <string>
#include <vector>

namespace app {

// What an input script may name: every button and toggle of the game's scenes and
// templates, every UI object (for taps by name), every item of the tower catalogues the
// scenes use, and the buttons made for those items (the towers panel's "Choose" + item, the
// upgrade panels' "Buy" + item).
class InputScriptNames {
public:
    // Adds the names the trees below `roots` offer: a scene file's objects as they are built
    // for checking, and the template store once every scene has been read.
    void Add(const std::vector<engine::GameObject*>& roots);

    // Throws a LoadError naming `file` and the first event that names something unknown.
    void Check(const engine::InputScript& script, const std::string& file) const;

    std::set<std::string> Buttons;
    std::set<std::string> UiObjects;
    std::set<std::string> Items;
};

} // namespace app
