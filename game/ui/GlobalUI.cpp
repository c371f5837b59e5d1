/*
 * Writes the values its callers hand over into the HUD's texts, toggle and panels, skipping
 * widgets that are not set. Awake makes this HUD the shared `instance` and subscribes it to the
 * vibration setting and the shown balance; OnDestroy takes both subscriptions back.
 * UpdateInventory rebuilds the item panels and records them by slot in `_itemsUI`, which
 * ActivateItemMode then reads, so an index is only meaningful for the latest list. SetNextWaveTime
 * also remembers the last second it announced, so listeners hear changes rather than every call.
 */
#include "game/ui/GlobalUI.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "game/economy/CurrencySystem.h"
#include "game/services/GameConfig.h"
#include "game/services/VibratorWrapper.h"
#include "game/placeable/WorldObject.h"
#include "game/ui/NoticePlacement.h"
#include "game/util/WhileAlive.h"

#include <cmath>
#include <cstdio>

namespace game {

TW_REGISTER_COMPONENT(GlobalUI)

namespace {
constexpr int64_t COMPLETE_PANEL_PULSE_MS = 120;
}

void GlobalUI::Reflect(engine::Fields& f)
{
    f("_inventoryPanel", _inventoryPanel);
    f("_tutorialArrow", _tutorialArrow);
    f("_itemUIPrefab", _itemUIPrefab);
    f("_gemsCount", _gemsCount);
    f("VibrationToggle", VibrationToggle);
    f("SoundToggle", SoundToggle);
    f("_moneyText", _moneyText);
    f("_timerNextWaveText", _timerNextWaveText);
    f("_fader", _fader);
    f("_towersPanel", _towersPanel);
    f("_nextWavePanel", _nextWavePanel);
    f("_protectPanel", _protectPanel);
    f("_levelTexts", _levelTexts);
    f("_checkObjects", _checkObjects);
    f("_completePanel", _completePanel);
    f("_losePanel", _losePanel);
    f("_winPanel", _winPanel);
    f("_statsPanel", _statsPanel);
    f("_skinfill", _skinfill);
    f("_endlessPanel", _endlessPanel);
    f("_bestStatsPanel", _bestStatsPanel);
    f("_endlessTimerText", _endlessTimerText);
}

void GlobalUI::Methods(engine::MethodTable& m)
{
    m("SetEndless", &GlobalUI::SetEndless);
    m("SetActiveEndlessPanel", &GlobalUI::SetActiveEndlessPanel);
    m("SetActiveTowersPanel", &GlobalUI::SetActiveTowersPanel);
    m("SetActiveTutorialArrow", &GlobalUI::SetActiveTutorialArrow);
}

void GlobalUI::Awake()
{
    // Claimed before subscribing because both callbacks compare themselves with `instance`; an
    // announcement that came while another HUD held it would be dropped.
    engine::ClaimInstance(instance, *this);
    Subscribe();
}

void GlobalUI::Subscribe()
{
    // Only the scene's current HUD shows them (an older one is on its way out).
    _vibrationToken = GameConfig::OnVibrationRead.Add(WhileAlive(*this, [](GlobalUI& hud, bool on) {
        if (instance.Get() == &hud) hud.ShowVibration(on);
    }));
    _balanceToken = CurrencySystem::OnBalanceShown.Add(WhileAlive(*this, [](GlobalUI& hud, float money) {
        if (instance.Get() == &hud) hud.UpdateMoneyText(money);
    }));
}

void GlobalUI::OnDestroy()
{
    // The callback lists do not belong to this HUD, so each registration is taken back with the
    // token Subscribe kept for it.
    GameConfig::OnVibrationRead.Remove(_vibrationToken);
    CurrencySystem::OnBalanceShown.Remove(_balanceToken);
}

void GlobalUI::ShowVibration(bool on)
{
    if (VibrationToggle) VibrationToggle->SetIsOn(on, false);
}

void GlobalUI::SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (object) object->SetActive(active);
}

void GlobalUI::InitTower(int32_t level, int32_t stage, int32_t maxStage, const std::shared_ptr<engine::Sprite>& sprite)
{
    if (_skinfill) _skinfill->Init(level, stage, maxStage, sprite);
}

void GlobalUI::SetLevel(int32_t level, int32_t stage)
{
    // Level 2, stage 3 reads "Level 2-3". SetEndless writes to the same texts, so whichever of the
    // two is called last is what shows.
    const std::string caption = "Level " + std::to_string(level) + "-" + std::to_string(stage);
    for (const auto& text : _levelTexts) {
        if (text) text->SetText(caption);
    }
}

void GlobalUI::SetEndless()
{
    for (const auto& text : _levelTexts) {
        if (text) text->SetText("Endless Mode");
    }
}

void GlobalUI::UpdateMoneyText(float money)
{
    // The cast drops the fraction: 99.9 reads "99 @", so a positive balance never looks larger
    // than it is.
    if (_moneyText) _moneyText->SetText(std::to_string(static_cast<int32_t>(money)) + " @");
}

void GlobalUI::UpdateGemsText(int32_t gems)
{
    if (_gemsCount) _gemsCount->SetText(std::to_string(gems));
}

void GlobalUI::UpdateStagePanel(int32_t stage)
{
    // Marks are only switched on here: stage 2 lights entries 0 and 1, and a later call with a
    // smaller stage does not turn any off. A stage beyond the list lights all of it, and zero or
    // less lights none.
    for (int32_t i = 0; i < stage && i < static_cast<int32_t>(_checkObjects.size()); ++i)
        SetActive(_checkObjects[static_cast<size_t>(i)], true);
}

void GlobalUI::UpdateStatistics(const std::string& time, const std::string& count, const std::string& money)
{
    if (_statsPanel) _statsPanel->UpdateStats(time, count, money);
}

void GlobalUI::UpdateBestStatistics(const std::string& time, const std::string& count, const std::string& money)
{
    if (_bestStatsPanel) _bestStatsPanel->UpdateStats(time, count, money);
}

void GlobalUI::UpdateEndlessTimer(float timer)
{
    if (_endlessTimerText) _endlessTimerText->SetText(FloatToStringTime(timer));
}

void GlobalUI::ShowProtectPanel(const std::vector<engine::Transform*>& keepClearOf)
{
    // Shown before it is placed, since KeepClearOf chooses a place at once only while the notice
    // is active; otherwise it just stores the objects.
    SetActive(_protectPanel, true);
    if (!_protectPanel) return;
    // An empty list is passed on too: it replaces the objects of the previous showing, so the
    // notice no longer avoids those.
    if (auto* placement = _protectPanel->GetComponent<NoticePlacement>()) placement->KeepClearOf(keepClearOf);
}

void GlobalUI::ShowCompletePanel(bool isWin)
{
    SetActive(_completePanel, true);
    if (GameConfig::HasVibration()) VibratorWrapper::Vibrate(COMPLETE_PANEL_PULSE_MS);
    // Only the panel of this outcome is switched on; the other keeps the state it had.
    SetActive(isWin ? _winPanel : _losePanel, true);
}

void GlobalUI::SetActiveTowersPanel(bool active) { SetActive(_towersPanel, active); }
void GlobalUI::SetActiveEndlessPanel(bool active) { SetActive(_endlessPanel, active); }
void GlobalUI::SetActiveTutorialArrow(bool active) { SetActive(_tutorialArrow, active); }
void GlobalUI::SetActiveNextWavePanel(bool active) { SetActive(_nextWavePanel, active); }

void GlobalUI::SetNextWaveTime(float time)
{
    if (_timerNextWaveText) _timerNextWaveText->SetText(FloatToStringTime(time));
    // Rounded up, so calls with 4.2, 4.0 and 3.9 give 5, 4 and 4, and listeners are told twice.
    const auto second = static_cast<int32_t>(std::ceil(time));
    if (second != _countdownSecond) {
        // Stored before the listeners run, so one that calls back with the same second does not
        // set off another round. The starting value of -1 lets a first time of 0 be announced as
        // well.
        _countdownSecond = second;
        OnCountdownSecond.Invoke(second);
    }
}

void GlobalUI::UpdateInventory(const std::vector<InventoryItem>& items, const std::function<void(int32_t)>& listener)
{
    // Sized before the early returns, so there is one slot per item even when no panel can be
    // built; those slots stay null.
    _itemsUI.assign(items.size(), nullptr);
    if (!_inventoryPanel) return;
    engine::Transform& strip = _inventoryPanel->GetTransform();
    // A copy of the child list, so the loop does not walk the strip's own list while its children
    // are being removed.
    const std::vector<engine::Transform*> old = strip.Children();
    for (engine::Transform* child : old) {
        // Off at once, so the strip's layout this frame counts only the new panels.
        child->GetGameObject().SetActive(false);
        engine::Destroy(child->GetGameObject());
    }
    if (!_itemUIPrefab) return;
    for (size_t i = 0; i < items.size(); ++i) {
        const InventoryItem& item = items[i];
        const auto index = static_cast<int32_t>(i);
        InventoryItemUI& panel = engine::Instantiate(*_itemUIPrefab, &strip);
        panel.GetGameObject().SetName(item.ItemName());
        panel.Initialize(item.ItemSprite(), item.ItemName(), index);
        // The panel stores its own copy of the item, so it does not depend on `items` after this
        // call.
        panel.SetItem(item);
        // The level is passed as saved, counting from 0, and the panel adds 1. The other two
        // arguments are an upgrade price of 0 and a top level that is not displayed.
        panel.UpdatePanel(item.UpgradeLevel(), 0, 1);
        if (const WorldObject* prefab = item.ItemWorldObject()) panel.SetGemCost(prefab->Cost());
        // Emptied first so that `listener` is the only one and hears each click once.
        panel.OnClicked.Clear();
        panel.OnClicked.Add(listener);
        _itemsUI[i] = &panel;
    }
}

void GlobalUI::ActivateItemMode(int32_t index, bool active)
{
    // An index outside the last list is ignored, as is a slot whose panel was never built or is
    // gone.
    if (index < 0 || index >= static_cast<int32_t>(_itemsUI.size())) return;
    if (InventoryItemUI* panel = _itemsUI[static_cast<size_t>(index)].Get()) panel->SetActive(active);
}

std::string GlobalUI::FloatToStringTime(float time)
{
    // Both parts are cut, not rounded, and minutes run on past an hour: 3725 gives 62 and 5,
    // "62:05". For negative times both parts keep the sign, so -65 gives -1 and -5.
    const auto minutes = static_cast<int32_t>(time / 60.0f);
    const int32_t seconds = static_cast<int32_t>(time) % 60;
    // "00" formats keep the sign in front of the padded digits (-5 reads -05).
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%02d:%s%02d", minutes < 0 ? "-" : "", minutes < 0 ? -minutes : minutes,
                  seconds < 0 ? "-" : "", seconds < 0 ? -seconds : seconds);
    return buffer;
}

} // namespace game
