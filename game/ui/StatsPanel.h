#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

// One block of statistics: time spent, mobs killed, money earned.
class StatsPanel final : public engine::Component {
    TW_COMPONENT(StatsPanel)

public:
    void UpdateStats(const std::string& time, const std::string& count, const std::string& money);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Text> _timeSpentText;
    engine::Ref<engine::Text> _countKilledText;
    engine::Ref<engine::Text> _moneyEarnedText;
};

} // namespace game
