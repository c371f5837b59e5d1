/*
 * Shows a text at a world position and, through a routine started by each Show, hands the
 * component back to the shared TextPool a second later, if a pool exists then.
 */
#include "game/widgets/PopupText.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/Transform.h"
#include "game/widgets/TextPool.h"

namespace game {

TW_REGISTER_COMPONENT(PopupText)

namespace {
constexpr float SHOW_SECONDS = 1.0f;
}

void PopupText::Reflect(engine::Fields& f) { f("Text", Text); }

void PopupText::Show(const std::string& text, engine::Vec3 position)
{
    GetTransform().SetPosition(position);
    if (Text) Text->SetText(text);
    StartRoutine(Returning());
}

engine::Routine PopupText::Returning()
{
    co_await engine::Seconds{SHOW_SECONDS};
    if (TextPool::instance) TextPool::instance->Push(this);
}

} // namespace game
