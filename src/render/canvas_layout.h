#pragma once
// The UI model's layout as the window uses it; the engine keeps the one definition, so the
// scenario runner and the layout tests see what the window shows.
#include "engine/ui_layout.h"

namespace render {

using engine::button_at;
using engine::CanvasView;
using engine::collect_ui;
using engine::control_at;
using engine::layout;
using engine::PixelRect;
using engine::place;
using engine::UiItem;

}  // namespace render
