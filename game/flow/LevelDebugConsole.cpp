/*
 * Holds the chosen stage as one index over the whole campaign. Start builds it from the saved
 * progress, ChangeLevel and SetLevel change it, and Load splits it into level and stage again; the
 * slider and the text just show it. Both directions use STAGES_PER_LEVEL, so they have to stay in
 * step.
 */
#include "game/flow/LevelDebugConsole.h"

#include "engine/platform/Runtime.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "engine/scene/GameObject.h"
#include "game/flow/BootManager.h"
#include "game/services/Progress.h"
#include "game/flow/StageManager.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(LevelDebugConsole)

namespace {
constexpr int32_t STAGES_PER_LEVEL = StageManager::STAGES_PER_LEVEL;
} // namespace

void LevelDebugConsole::Reflect(engine::Fields& f)
{
    f("_levelData", _levelData);
    f("_slider", _slider);
    f("_levelText", _levelText);
    f("_currentIndex", _currentIndex);
}

void LevelDebugConsole::Methods(engine::MethodTable& m)
{
    m("ChangeLevel", &LevelDebugConsole::ChangeLevel);
    m("SetLevel", &LevelDebugConsole::SetLevel);
    m("Load", &LevelDebugConsole::Load);
}

void LevelDebugConsole::Awake()
{
    // The flag is read here, so SetEnabled has to be called before the object wakes.
    if (!_enabled) GetGameObject().SetActive(false);
}

int32_t LevelDebugConsole::LastIndex() const
{
    // Gives -1 without a list or with an empty one; ChangeLevel guards against that.
    return (_levelData ? _levelData->CountAllPacks() : 0) - 1;
}

void LevelDebugConsole::Start()
{
    // Replaces the value loaded with the scene. With five stages a level, level 2 and stage 3,
    // both from 0, give 3 + 5 x 2 = 13.
    _currentIndex = Progress::CurrentStage() + STAGES_PER_LEVEL * Progress::CurrentLevel();
    if (_slider) {
        // The maximum is set first, so that the value is placed on the new range.
        _slider->MaxValue = static_cast<float>(LastIndex());
        _slider->SetValue(static_cast<float>(_currentIndex));
    }
    UpdateText();
}

std::string LevelDebugConsole::Text(int32_t index)
{
    // Index 13 reads "3-4 -- 14".
    return std::to_string(index / STAGES_PER_LEVEL + 1) + "-" + std::to_string(index % STAGES_PER_LEVEL + 1) + " -- " +
           std::to_string(index + 1);
}

void LevelDebugConsole::UpdateText()
{
    if (_levelText) _levelText->SetText(Text(_currentIndex));
}

void LevelDebugConsole::ChangeLevel(int32_t step)
{
    // In 64 bits, so a huge step cannot wrap past the clamp.
    const int64_t wanted = static_cast<int64_t>(_currentIndex) + step;
    // std::clamp needs its upper bound to be no less than its lower one, so a last index of -1 is
    // raised to 0.
    _currentIndex = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, std::max(LastIndex(), 0)));
    if (_slider) _slider->SetValue(static_cast<float>(_currentIndex));
    UpdateText();
}

void LevelDebugConsole::SetLevel(int32_t /*level*/)
{
    // The slider's fraction is cut off: 6.9 picks index 6. Without a slider the choice stays as it
    // was.
    if (_slider) _currentIndex = static_cast<int32_t>(_slider->Value());
    UpdateText();
}

void LevelDebugConsole::Load()
{
    engine::Runtime::Instance().Store().DeleteKey(Progress::INVENTORY);
    // Index 13 is stored as level 2 and stage 3. Both are written before the scene is asked for,
    // so it finds the new place.
    Progress::SetCurrentLevel(_currentIndex / STAGES_PER_LEVEL);
    Progress::SetCurrentStage(_currentIndex % STAGES_PER_LEVEL);
    if (BootManager::instance) BootManager::instance->LoadLevel(false);
}

} // namespace game
