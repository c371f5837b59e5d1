#pragma once

namespace engine {

// The size of the drawing surface in pixels. The windowed client sets it on every resize;
// headless runs keep the default 1280 x 720.
class Screen {
public:
    // Pixels, at least 1.
    static int Width() { return _width; }
    // Pixels, at least 1.
    static int Height() { return _height; }
    // Sizes below 1 count as 1. Canvases fit themselves to it at their next LateUpdate.
    static void SetSize(int width, int height)
    {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
    }

private:
    static inline int _width = 1280;
    static inline int _height = 720;
};

} // namespace engine
