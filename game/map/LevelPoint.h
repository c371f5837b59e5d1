#pragma once

#include "engine/core/Rgba.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"

namespace game {

enum class LevelTypePoint : int32_t { START_POINT = 0, END_POINT = 1 };

inline const engine::EnumTable& ReflectEnum(LevelTypePoint*)
{
    static const engine::EnumTable table{{"START_POINT", 0}, {"END_POINT", 1}};
    return table;
}

// Where the player starts a stage, or where its exit portal stands.
class LevelPoint final : public engine::Component {
    TW_COMPONENT(LevelPoint)

public:
    LevelTypePoint PointType() const { return _pointType; }
    void Reflect(engine::Fields& f) override;

private:
    LevelTypePoint _pointType = LevelTypePoint::START_POINT;
    engine::Rgba _gizmosColor = engine::Rgba::White();
};

} // namespace game
