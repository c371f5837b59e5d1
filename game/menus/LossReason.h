#pragma once

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class WorldObject;

// Says on the loss panel why the stage was lost: the player was defeated, or which essential
// was destroyed. It hears the player's death and every essential's destruction from the start
// of the scene; the first of them is the reason (either one stops the stage).
class LossReason final : public engine::Component {
    TW_COMPONENT(LossReason)

public:
    // The text shown for the essential of that name (its WorldObjectData's): `_essentialLost`
    // with "{0}" replaced by the name in lower case ("Lighthouse" -> "The lighthouse was
    // destroyed").
    std::string EssentialText(const std::string& objectName) const;
    // The reason shown, empty while there is none.
    const std::string& Reason() const { return _reason; }

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    void Tell(std::string reason);

    engine::Ref<engine::Text> _text;
    std::string _defeated;
    std::string _essentialLost;
    std::string _reason;
};

} // namespace game
