// The "pot" marker of a stage map: a breakable pot on an open ground tile, with the bonuses it
// may drop when it breaks.
#include "engine/content/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "game/loader/LayoutBuilder.h"
#include "game/loader/MarkerRegistry.h"
#include "game/world/BonusObject.h"
#include "game/world/PotObject.h"

#include <string>
#include <vector>

namespace game {

namespace {

constexpr const char* POT_TEMPLATE = "templates/pots/Pot.json";
// A pot's origin is the middle of its body, 0.6 above the top face of the ground: its bonus
// drops 0.4 below it (just above the ground), and the ray that finds its cell starts above
// the cell's box.
constexpr float POT_Y = 1.1f;

std::string TileName(engine::Vec2i tile)
{
    return "column " + std::to_string(tile.x) + ", row " + std::to_string(tile.y);
}

// The bonus templates named by the marker, in order; none when it names none.
std::vector<engine::Ref<BonusObject>> Bonuses(const engine::TiledMap::Object& object, LayoutBuilder& layout)
{
    std::vector<engine::Ref<BonusObject>> bonuses;
    const std::string place = engine::TiledMap::ObjectPlace(object) + ", property \"bonuses\"";
    for (const std::string& path : layout.ListProperty(object, "bonuses")) {
        engine::GameObject& bonus = layout.Assets().LoadTemplate(path, layout.Map().File, place);
        auto* kind = bonus.GetComponent<BonusObject>();
        if (!kind) layout.Fail(object, "\"" + path + "\" is not a bonus template (it has no coin, gem or health bonus)");
        bonuses.emplace_back(kind);
    }
    return bonuses;
}

void BuildPot(const engine::TiledMap::Object& object, LayoutBuilder& layout)
{
    const engine::Vec2i tile = layout.TileOf(object);
    if (!layout.HasGround(tile)) layout.Fail(object, "a pot stands over the hole at " + TileName(tile) + "; a pot needs open ground");
    if (layout.HasObstacle(tile)) layout.Fail(object, "a pot stands on the obstacle at " + TileName(tile) + "; a pot needs open ground");
    const std::string templatePath = layout.StringProperty(object, "template", POT_TEMPLATE);
    std::vector<engine::Ref<BonusObject>> bonuses = Bonuses(object, layout);

    engine::GameObject& piece = layout.AddPiece(templatePath, layout.TilePosition(tile, POT_Y), "Pot", object);
    auto* pot = piece.GetComponent<PotObject>();
    if (!pot) layout.Fail(object, "\"" + templatePath + "\" is not a pot template (it has no PotObject)");
    if (!bonuses.empty()) pot->SetBonuses(std::move(bonuses));
    if (pot->Bonuses().empty()) layout.Fail(object, "the pot has no bonuses to drop; list them in \"bonuses\"");
}

} // namespace

TW_REGISTER_MARKER(Pot, "pot", BuildPot)

} // namespace game
