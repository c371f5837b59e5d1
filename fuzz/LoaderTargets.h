#pragma once

#include <string>
#include <string_view>

namespace engine {
class AssetDatabase;
}

// One input fed to a loader the way the game feeds it a file; the fuzz harnesses and the
// regression test over tests/data/fuzz share them. A refusal (a LoadError) is what bad input
// must get; a crash, a sanitizer report, any other exception or a Fault is a finding.
namespace fuzz {

struct Outcome {
    bool Loaded = false;
    std::string Refusal; // the LoadError's message, when refused
    std::string Fault;   // what the loader got wrong although it did not crash
};

// A stage map: the Tiled reader, then (for maps up to 64 x 64 tiles) the layout builder
// with its markers over the game's templates; the built layout is removed again.
Outcome LoadMap(engine::AssetDatabase& assets, std::string_view text);
// A scene file (a document with "objects") with the game's scene checks, else a typed asset.
Outcome LoadTree(engine::AssetDatabase& assets, std::string_view text);
Outcome LoadInputScript(std::string_view text);

// An asset database over the game's assets with the game's formats, made once and kept
// (templates that inputs refer to stay cached); log lines are dropped.
engine::AssetDatabase& GameAssets(const std::string& assetsDir);

} // namespace fuzz
