// RendererInfo: what the current GL context says about the driver behind it, and the choices the front
// end makes from that. Software renderers (Mesa's llvmpipe, softpipe and swrast, SwiftShader, Windows'
// GDI fallback) draw every sample on the CPU, so 4x multisampling costs about half of each frame there
// (Xvfb, screenshots, --frame-stats); on a GPU it is almost free and smooths the board's edges.
#pragma once

#include <string>
#include <string_view>

namespace render {

// The GL_RENDERER string of the current context ("" when there is none).
std::string CurrentRendererName();
// True when `rendererName` names a renderer that runs on the CPU.
bool IsSoftwareRenderer(std::string_view rendererName);
// Samples per pixel to ask for: 0 on a software renderer, 4 otherwise.
int MultisampleSamplesFor(std::string_view rendererName);

}  // namespace render
