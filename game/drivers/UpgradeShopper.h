#pragma once

namespace engine {
class GameObject;
} // namespace engine

namespace game {

class TowerSelectionManager;

// The autoplayer's shopping on the towers panel before a stage, one tap at a time as a person
// buys: it opens the upgrade list when the marker on the panel's upgrades button says that
// something can be bought, taps the purchase button of the first upgrade the balance pays for
// until none is left, and closes the list. Once closed, the list is not opened again on the
// same panel (an upgrade hidden for a later level also lights the marker).
class UpgradeShopper {
public:
    // The control to tap next on `panel`; null when the shopping is over.
    const engine::GameObject* NextTap(const TowerSelectionManager& panel);
    // A new scene: the next panel is shopped at again.
    void Reset() { _done = false; }

private:
    bool _done = false;
};

} // namespace game
