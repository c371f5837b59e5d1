#pragma once

#include "engine/core/CallbackList.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/services/Progress.h"
#include "engine/object/Ref.h"

namespace game {

// The player's money balance, one per scene that earns or spends it. The balance lives in the
// progress store under "Money" and is written at every change; a gain also asks the saving
// routine to write it (and show it) again at its next turn, at most 0.3 seconds later.
class CurrencySystem final : public engine::Component {
    TW_COMPONENT(CurrencySystem)

public:
    static constexpr const char* MONEY = Progress::MONEY;
    // Seconds of game time between the saving routine's turns.
    static constexpr float SAVE_INTERVAL = 0.3f;

    // After every successful spending.
    engine::CallbackList<> OnMoneyDecreased;
    // After every gain, with the amount gained.
    engine::CallbackList<float> OnMoneyCollected;
    // With the balance, whenever any balance is to be shown: at its start, after every change
    // and at the saving routine's turns after a gain. The HUD shows it.
    static inline engine::CallbackList<float> OnBalanceShown;

    void AddMoney(float moneyAmount);
    // Spends `amount` when the balance covers it (the whole balance may be spent); a negative
    // amount, a NaN or a short balance changes nothing and gives false.
    bool DecreaseMoney(float amount);
    bool HasMoney(float amount) const { return amount <= money; }
    // Money gained since this scene started.
    float GetMoneyCollected() const { return levelMoneyCollected; }
    float Money() const { return money; }

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

private:
    engine::Routine MoneySaving(float interval);
    void Store() const;
    void ShowBalance() const;

    // Authored: the starting balance of a new player.
    float money = 0.0f;
    float levelMoneyCollected = 0.0f;
    bool moneySaveRequest = false;
};

} // namespace game
