#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace app {

// One picture to render: a catalogue item's template, a stage layout or a mob kind, and the
// PNG file it goes to.
struct IconJob {
    enum class Kind { Item, Map, Mob };
    Kind View = Kind::Item;
    const engine::GameObject* Template = nullptr;
    std::string Name;
    std::filesystem::path File;
};

// `tidewell icons [--assets DIR] [--out DIR] [--size N]`: renders the picture of every item
// of the tower catalogue (data/InventoryData.json) from the item's own template, so a new
// tower brings its picture with it: "sprites/items/" + the item's name + ".png" under the
// assets directory (or under --out DIR), which the item shows unless its WorldObjectData has
// a picture of its own (those are left alone). An item's picture is N x N pixels (default
// 256), the model seen from the front right and above, lit as in a level, on a transparent
// background, cropped to the model with a small margin. It renders the stage maps of the
// level list (data/LevelData.json) too, as the level camera sees them from the south, into
// "sprites/maps/" + the map's name + ".png" (N pixels along the longer side), the towers
// panel's map picture for maps without an "icon" of their own, and the player's skin models
// (PlayerSkins on templates/Player.json) into "sprites/skins/" + the model's name + ".png",
// the skin shop's pictures, and each mob kind of templates/mobs/ into the picture its MobData
// names (64 x 64, seen from the front and a little above, with a light rim so that its dark
// parts stand out on the enemy pointer's dark disc). It needs the windowed client
// and a display (Xvfb serves). Faults are thrown (UsageError, LoadError) or reported on
// stderr with status 2.
class IconCommand {
public:
    static constexpr int DEFAULT_SIZE = 256;

    explicit IconCommand(std::vector<std::string> args);

    int Run(std::ostream& out) const;

private:
    std::vector<std::string> _args;
};

// Draws each job's template and writes its picture (the windowed client's part); returns the
// exit status.
int RenderIcons(const std::vector<IconJob>& jobs, int side, std::ostream& out);

} // namespace app
