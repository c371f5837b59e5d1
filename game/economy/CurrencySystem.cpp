/*
 * Keeps the balance in memory and in the progress store in step. Each change runs in one order:
 * memory, store, balance display, MoneyChanged event, then the instance's own callbacks, so those
 * listeners already find the new balance in both places.
 */
#include "game/economy/CurrencySystem.h"

#include "engine/platform/Runtime.h"
#include "engine/reflect/Fields.h"
#include "game/services/GameEvents.h"

namespace game {

TW_REGISTER_COMPONENT(CurrencySystem)

void CurrencySystem::Reflect(engine::Fields& f) { f("money", money).Min(0); }

// The authored balance is only the fallback: once a value is stored under the key, that value
// replaces it.
void CurrencySystem::Awake() { money = engine::Runtime::Instance().Store().GetFloat(MONEY, money); }

void CurrencySystem::Start()
{
    ShowBalance();
    StartRoutine(MoneySaving(SAVE_INTERVAL));
}

void CurrencySystem::AddMoney(float moneyAmount)
{
    money += moneyAmount;
    levelMoneyCollected += moneyAmount;
    Store();
    ShowBalance();
    GameEvents::MoneyChanged(money);
    moneySaveRequest = true;
    OnMoneyCollected.Invoke(moneyAmount);
}

bool CurrencySystem::DecreaseMoney(float amount)
{
    // Written so that a NaN, which every comparison fails, is refused too.
    if (!(amount >= 0.0f)) return false;
    // An equal amount passes, so spending 5 from 5 leaves exactly 0.
    if (!(amount <= money)) return false;
    money -= amount;
    Store();
    ShowBalance();
    GameEvents::MoneyChanged(money);
    OnMoneyDecreased.Invoke();
    return true;
}

void CurrencySystem::Store() const { engine::Runtime::Instance().Store().SetFloat(MONEY, money); }

void CurrencySystem::ShowBalance() const
{
    OnBalanceShown.Invoke(money);
}

engine::Routine CurrencySystem::MoneySaving(float interval)
{
    while (true) {
        if (moneySaveRequest) {
            ShowBalance();
            Store();
            moneySaveRequest = false;
        }
        // The wait stands outside the test, so a turn with nothing to save also gives control
        // back.
        co_await engine::Seconds{interval};
    }
}

} // namespace game
