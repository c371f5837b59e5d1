/*
 * Fills a card from a name and a picture, each skipped if its widget is not assigned.
 */
#include "game/ui/MobPanelUI.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(MobPanelUI)

void MobPanelUI::Reflect(engine::Fields& f)
{
    f("_nameText", _nameText);
    f("_spriteImage", _spriteImage);
}

void MobPanelUI::Initialize(const std::string& name, const std::shared_ptr<engine::Sprite>& sprite)
{
    if (_nameText) _nameText->SetText(name);
    // A null sprite is stored too; the image object stays on.
    if (_spriteImage) _spriteImage->Picture = sprite;
}

} // namespace game
