/*
 * Turns the event that lost the stage into one line of text. Start subscribes to the player's
 * death and to the destruction of each essential it finds at that moment. The handlers pick or
 * build a sentence and hand it to Tell, which keeps the first one.
 */
#include "game/menus/LossReason.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/world/EssentialObject.h"
#include "game/placeable/WorldObjectData.h"
#include "game/util/WhileAlive.h"

#include <cctype>
#include <vector>

namespace game {

TW_REGISTER_COMPONENT(LossReason)

namespace {
// The essential's authored name, or its object's name when it has none.
std::string NameOf(const WorldObject& object)
{
    const auto* data = object.GetComponent<WorldObjectData>();
    return data && !data->ItemName().empty() ? data->ItemName() : object.GetGameObject().Name();
}
} // namespace

void LossReason::Reflect(engine::Fields& f)
{
    f("_text", _text);
    f("_defeated", _defeated);
    f("_essentialLost", _essentialLost);
}

void LossReason::Start()
{
    engine::Scene& scene = GetGameObject().GetScene();
    if (auto* player = scene.FindObjectOfType<PlayerHealthHandler>())
        player->OnPlayerDead.Add(WhileAlive(*this, [](LossReason& reason) { reason.Tell(reason._defeated); }));
    std::vector<EssentialObject*> essentials;
    scene.FindObjectsOfType(essentials);
    for (EssentialObject* essential : essentials) {
        essential->OnObjectDestroyed.Add(WhileAlive(*this, [](LossReason& reason, WorldObject* object, GroundObject*) {
            // The name is read while the handler runs, so no pointer to the destroyed object is
            // kept.
            if (object) reason.Tell(reason.EssentialText(NameOf(*object)));
        }));
    }
}

std::string LossReason::EssentialText(const std::string& objectName) const
{
    std::string name = objectName;
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string text = _essentialLost;
    const size_t at = text.find("{0}");
    // Only the first "{0}" is filled in; a text without one is shown as authored.
    if (at != std::string::npos) text.replace(at, 3, name);
    return text;
}

void LossReason::Tell(std::string reason)
{
    // An empty string does not count as a reason, so a later event can still set one after it.
    if (!_reason.empty()) return;
    _reason = std::move(reason);
    if (_text) _text->Value = _reason;
}

} // namespace game
