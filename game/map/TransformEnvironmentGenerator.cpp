/*
 * Turns the authored planes into rectangles at start, then scatters over them within the area
 * computed around them all.
 */
#include "game/map/TransformEnvironmentGenerator.h"

namespace game {

TW_REGISTER_COMPONENT(TransformEnvironmentGenerator)

void TransformEnvironmentGenerator::Reflect(engine::Fields& f)
{
    DecorationGenerator::Reflect(f);
    f("_planes", _planes);
}

void TransformEnvironmentGenerator::Start()
{
    std::vector<Rect> rects;
    rects.reserve(_planes.size());
    for (const auto& plane : _planes) {
        // Unset references are skipped, so rects can be shorter than _planes.
        if (plane) rects.push_back(Rect::Of(*plane));
    }
    Scatter(Area::Around(rects), rects);
}

} // namespace game
