// RendererInfo: the renderer string, matched case-insensitively against the software renderers' names.
#include "render/RendererInfo.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cctype>

namespace render {

std::string CurrentRendererName() {
  const GLubyte* name = glGetString(GL_RENDERER);
  // GL gives null when no context is current, and a std::string built from null is undefined, so
  // null becomes the empty string.
  return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

bool IsSoftwareRenderer(std::string_view rendererName) {
  std::string lower(rendererName);
  // The lambda takes unsigned char because tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (std::string_view mark : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "gdi generic"})
    if (lower.find(mark) != std::string::npos) return true;
  return false;
}

// An empty name matches none of the marks, so it gets 4.
int MultisampleSamplesFor(std::string_view rendererName) { return IsSoftwareRenderer(rendererName) ? 0 : 4; }

}  // namespace render
