#pragma once

#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/ui/OrientedRect.h"

#include <vector>

namespace game {

// Keeps a notice off the world objects it talks about. Of its authored places (one list for a
// landscape canvas, one for a portrait one) the notice stands at the first that covers none of
// those objects on screen with a margin, judged after every frame's updates while it shows; it
// keeps its place while that stays clear, so it moves only when the view brings an object under
// it. When every place covers one, it stays put. An object's screen box is that of a block `_objectRadius`
// metres each way round its position and `_objectHeight` metres up.
class NoticePlacement final : public engine::Component {
    TW_COMPONENT(NoticePlacement)

public:
    // The objects to keep clear of from now on.
    void KeepClearOf(const std::vector<engine::Transform*>& objects);

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    using Place = engine::OrientedRect::Placement;
    const std::vector<Place>& Places() const;
    void Apply(const Place& place);
    // Whether the notice where it now stands, grown by `margin` pixels, covers one of the
    // objects.
    bool CoversAny(float margin) const;

    std::vector<Place> _landscapePlaces;
    std::vector<Place> _portraitPlaces;
    float _objectRadius = 0.7f;
    float _objectHeight = 2.0f;
    // Pixels, on a screen 720 high, by which a new place must clear the objects.
    float _margin = 24.0f;
    std::vector<engine::Ref<engine::Transform>> _clearOf;
    int _place = -1;    // none applied yet
    int _portrait = -1; // which list `_place` is of
    size_t _frozenToken = 0;
};

} // namespace game
