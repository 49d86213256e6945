#include "ve/render/Renderer.h"

namespace ve {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;
void Renderer::beginFrame() {}
void Renderer::render() {}

} // namespace ve
