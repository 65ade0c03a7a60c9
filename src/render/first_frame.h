#pragma once
// Whether the window keeps its last picture for one step instead of drawing. A step that ended in
// a scene load leaves the new scene as it was built: no physics step has placed its bodies and no
// update has filled its readouts, so its picture would be a flash of empty sky under a blank HUD
// between the loading panel and the level. The next step draws it set up. A paused application
// (an ad on screen) and a picture asked for are always drawn.
namespace render {

constexpr bool keeps_last_picture(bool step_loaded_a_scene, bool paused, bool capturing) {
  return step_loaded_a_scene && !paused && !capturing;
}

}  // namespace render
