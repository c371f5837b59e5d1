#pragma once

#include "engine/core/Vec3.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>

namespace game {

// On the root of a stage layout: the map picture of the tower selection and a shift of the
// layout after its grid is built. A map without a picture of its own shows the one
// `tidewell icons` rendered from its layout, "sprites/maps/" + the map's name + ".png".
class LevelIcon final : public engine::Component {
    TW_COMPONENT(LevelIcon)

public:
    static constexpr const char* RENDERED_PICTURES = "sprites/maps/";
    // The farthest Offset may shift a level along each axis, in world units: out to there a
    // level's coordinates keep steps of under 0.01 as floats, so its cells, its decoration
    // lattice and the physics stay apart and exact enough.
    static constexpr float MAX_OFFSET = 100000.0f;

    // Where the rendered picture of the map named `mapName` ("Level1-1") lies under assets/.
    static std::string RenderedPicturePath(const std::string& mapName) { return RENDERED_PICTURES + mapName + ".png"; }

    std::shared_ptr<engine::Sprite> LevelSprite;
    engine::Vec3 Offset;

    void Reflect(engine::Fields& f) override;
};

} // namespace game
