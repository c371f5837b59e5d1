#pragma once

#include <string>
#include <string_view>

namespace app::web {

// What the page's tests ask the running game, answered as JSON:
//   "scene"            {"scene":"Name"}
//   "player"           {"x":..,"y":..,"z":..} of the object named Player
//   "rect Root/Path"   {"active":bool,"x0":..,"y0":..,"x1":..,"y1":..}: a UI element's
//                      rectangle in drawable pixels from the top-left
//   "children Root/Path" {"children":[names]}: the element's shown children
//   "pointers"         {"held":"10000"}: which pointers are down
//   "time"             {"frozen":bool,"speed":N}: the player's pause, the speed control's speed
//   "store Key"        {"value":N}: a number in the progress store
// Anything not found is {"found":false}.
class WebProbe {
public:
    static std::string Answer(std::string_view query);
};

} // namespace app::web
