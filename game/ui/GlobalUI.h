#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "game/economy/InventoryItem.h"
#include "game/ui/Skinfill.h"
#include "game/widgets/Fader.h"
#include "game/ui/InventoryItemUI.h"
#include "game/ui/StatsPanel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The heads-up display of a scene: counters, captions, panels, the inventory strip of carried
// towers and the fader. Every text is written when a manager calls; it keeps no game state of
// its own beyond the item panels it built last.
class GlobalUI final : public engine::Component {
    TW_COMPONENT(GlobalUI)

public:
    static inline engine::Ref<GlobalUI> instance;

    engine::Ref<engine::Toggle> VibrationToggle;
    // The HUD's sound switch, for the settings panel to keep it showing the stored setting.
    engine::Ref<engine::Toggle> SoundToggle;

    Fader* FadePanel() const { return _fader.Get(); }
    // The progress toward the next tower, shown after a won stage that has one to unlock:
    // hands all four to the stage-fill picture (Skinfill::Init), which fills once the
    // complete panel shows.
    void InitTower(int32_t level, int32_t stage, int32_t maxStage, const std::shared_ptr<engine::Sprite>& sprite);
    void SetLevel(int32_t level, int32_t stage);
    void SetEndless();
    void UpdateMoneyText(float money);
    void UpdateGemsText(int32_t gems);
    void UpdateStagePanel(int32_t stage);
    void UpdateStatistics(const std::string& time, const std::string& count, const std::string& money);
    void UpdateBestStatistics(const std::string& time, const std::string& count, const std::string& money);
    void UpdateEndlessTimer(float timer);
    // Shows the notice to protect the essentials, placed off `keepClearOf` (the essentials and
    // the exit portal) when it has a NoticePlacement.
    void ShowProtectPanel(const std::vector<engine::Transform*>& keepClearOf = {});
    void ShowCompletePanel(bool isWin);
    void SetActiveTowersPanel(bool active);
    void SetActiveEndlessPanel(bool active);
    void SetActiveTutorialArrow(bool active);
    void SetActiveNextWavePanel(bool active);
    void SetNextWaveTime(float time);
    // The whole seconds the countdown shows (rounded up), told each time the figure changes.
    engine::CallbackList<int32_t> OnCountdownSecond;
    // Rebuilds the inventory strip: one panel per item, in order, showing the item's picture,
    // name, upgrade level (from 1) and gem cost, named after the item (so a script taps it by
    // that name); a click on panel i calls `listener(i)`.
    void UpdateInventory(const std::vector<InventoryItem>& items, const std::function<void(int32_t)>& listener);
    // Panel `index` of the last UpdateInventory usable, or greyed out and unclickable.
    void ActivateItemMode(int32_t index, bool active);
    // The panels of the last UpdateInventory, by slot; an entry is null once its panel is gone.
    const std::vector<engine::Ref<InventoryItemUI>>& ItemsUI() const { return _itemsUI; }
    // Seconds as minutes and seconds, each at least two digits: 75.9 reads "01:15".
    static std::string FloatToStringTime(float time);

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;
    static void Methods(engine::MethodTable& m);

private:
    int32_t _countdownSecond = -1;
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
    // Shows the flag without notifying: the toggle's listener would store the shown state,
    // turning a stored value other than 0 or 1 into 0.
    void ShowVibration(bool on);
    // Listens to the announcements of the scene's services while this is the HUD.
    void Subscribe();

    size_t _vibrationToken = 0;
    size_t _balanceToken = 0;

    engine::Ref<engine::UiRect> _inventoryPanel;
    engine::Ref<engine::GameObject> _tutorialArrow;
    engine::Ref<InventoryItemUI> _itemUIPrefab;
    engine::Ref<engine::Text> _gemsCount;
    engine::Ref<engine::Text> _moneyText;
    engine::Ref<engine::Text> _timerNextWaveText;
    engine::Ref<Fader> _fader;
    engine::Ref<engine::GameObject> _towersPanel;
    engine::Ref<engine::GameObject> _nextWavePanel;
    engine::Ref<engine::GameObject> _protectPanel;
    std::vector<engine::Ref<engine::Text>> _levelTexts;
    std::vector<engine::Ref<engine::GameObject>> _checkObjects;
    engine::Ref<engine::GameObject> _completePanel;
    engine::Ref<engine::GameObject> _losePanel;
    engine::Ref<engine::GameObject> _winPanel;
    engine::Ref<StatsPanel> _statsPanel;
    engine::Ref<Skinfill> _skinfill;
    engine::Ref<engine::GameObject> _endlessPanel;
    engine::Ref<StatsPanel> _bestStatsPanel;
    engine::Ref<engine::Text> _endlessTimerText;
    std::vector<engine::Ref<InventoryItemUI>> _itemsUI;
};

} // namespace game
