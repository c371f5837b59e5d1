/*
 * At start, gathers the floor pieces around the generator, measures the area they span and passes
 * that area, with the rectangles of the top layer alone, to Scatter.
 */
#include "game/map/EnvironmentGenerator.h"

#include "engine/scene/Scene.h"

namespace game {

TW_REGISTER_COMPONENT(EnvironmentGenerator)

void EnvironmentGenerator::CollectFloor(std::vector<FloorObject*>& pieces) const
{
    if (const engine::Transform* parent = GetTransform().Parent()) {
        for (const engine::Transform* sibling : parent->Children())
            sibling->GetGameObject().GetComponentsInChildren<FloorObject>(pieces);
        return;
    }
    // A generator at the top of the scene: its siblings are the scene's other roots.
    GetGameObject().GetScene().FindObjectsOfType<FloorObject>(pieces);
}

void EnvironmentGenerator::Start()
{
    if (_objectsToSpawn.empty()) return;
    std::vector<FloorObject*> pieces;
    CollectFloor(pieces);
    std::vector<Rect> rects;
    rects.reserve(pieces.size());
    for (const FloorObject* piece : pieces) rects.push_back(Rect::Of(piece->GetTransform()));
    const Area area = Area::Around(rects);

    std::vector<Rect> upper;
    _upperObjects.clear();
    for (size_t i = 0; i < pieces.size(); ++i) {
        // With a top at 0.5, a piece of height 1 needs its centre above -0.1: a centre at 0 is
        // kept, one at -1 is dropped. The rectangle and the piece are kept together, so both lists
        // stay in the same order.
        if (rects[i].Position.y + TOP_LAYER_TOLERANCE > area.Top - rects[i].Scale.y * 0.5f) {
            _upperObjects.emplace_back(pieces[i]);
            upper.push_back(rects[i]);
        }
    }
    Scatter(area, upper);
}

} // namespace game
