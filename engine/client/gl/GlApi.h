#pragma once

// The one place the OpenGL ES 3.0 API comes in. Only the client's drawing code includes it;
// the rest of the engine and the game never see GL.
#include <GLES3/gl3.h>
