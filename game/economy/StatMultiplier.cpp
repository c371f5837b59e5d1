/*
 * Keeps a stored value apart from the one in memory: IncreaseBy writes only to the store, and Load
 * brings the stored value into memory.
 */
#include "game/economy/StatMultiplier.h"

#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(StatMultiplier)

void StatMultiplier::Reflect(engine::Fields& f) { f("multiplier", multiplier).Min(0); }

std::string StatMultiplier::GetTypeName() const { return ComponentType().Name; }

void StatMultiplier::IncreaseBy(float amount, const std::string& name)
{
    if (engine::Runtime::Instance().HasStore()) {
        engine::SettingsStore& store = engine::Runtime::Instance().Store();
        // With 1 in memory and 1.5 stored, an increase of 0.25 stores 1.75, so repeated purchases
        // add up.
        store.SetFloat(name, store.GetFloat(name, multiplier) + amount);
    }
    // Listeners are told even without a store, when nothing was written.
    OnMultiplierChanged.Invoke(this);
}

void StatMultiplier::Load(const std::string& name)
{
    // Without a progress store (the map tools) nothing is stored.
    if (engine::Runtime::Instance().HasStore()) multiplier = engine::Runtime::Instance().Store().GetFloat(name, multiplier);
}

} // namespace game
