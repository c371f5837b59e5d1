#pragma once

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"
#include "game/player/CameraController.h"

namespace game {

// A hub zone with a trigger volume: while the player stands in it the camera rig follows the
// zone's own object; leaving it gives the rig back to what it followed at the start.
class HubCameraChanger final : public engine::Component {
    TW_COMPONENT(HubCameraChanger)

public:
    static constexpr const char* PLAYER_TAG = "Player";

    // The rig follows the object it followed before the first frame.
    void SetStartpos();
    // The rig follows this zone.
    void SetExitpos();

    static void Methods(engine::MethodTable& m);
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Ref<CameraController> cam;
    engine::Ref<engine::Transform> player;
};

} // namespace game
