#include "game/flow/GameSetup.h"

#include "engine/reflect/AssetDatabase.h"
#include "game/map/LayoutBuilder.h"

namespace game {

void RegisterGameFormats(engine::AssetDatabase& assets)
{
    // Stage layouts are Tiled maps: "maps/Level1-1.tmj" loads as a layout template.
    assets.RegisterTemplateLoader(".tmj", &LayoutBuilder::LoadAsset);
}

} // namespace game
