/*
 * Registers the sea component and lists its authored fields with limits; reach and wave length
 * must exceed zero, wave height and speed may be zero.
 */
#include "engine/render/SeaRenderer.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(SeaRenderer)

void SeaRenderer::Reflect(Fields& f)
{
    f("level", Level);
    f("reach", Reach).Above(0).Max(10000);
    f("waveHeight", WaveHeight).Range(0, 10);
    f("waveLength", WaveLength).Above(0).Max(1000);
    f("waveSpeed", WaveSpeed).Range(0, 100);
    f("deep", Deep);
    f("shallow", Shallow);
    f("glint", Glint);
}

} // namespace engine
