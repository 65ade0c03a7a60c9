#pragma once
// The legacy level menu: a main panel, a level grid with one button per level, a loading panel
// and two links. It keeps its own record of the furthest level reached ("levelCount"), makes the
// buttons up to it pressable and paints that one green; after the level-complete panel's next it
// opens straight on the level grid.
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
}  // namespace engine

class ui : public engine::Component {
 public:
  // --- Set by the scene --------------------------------------------------------------------------
  engine::GameObject* mainpanel = nullptr;
  engine::GameObject* levelselection = nullptr;
  engine::GameObject* lodingpanel = nullptr;
  // One button per level, index = level index; each carries an image whose colour is set.
  std::vector<engine::Button*> Levelbtn;
  // Restarted by every button operation.
  engine::AudioSource* click = nullptr;
  // Settings: the privacy-policy page and the store listing.
  std::string privacy_url;
  std::string store_url;
  // The level-complete panel's "next was pressed" flag, bound by the scene that knows where it
  // lives; unbound, the menu opens on its main panel.
  const bool* isnextclick = nullptr;

  std::string_view class_name() const override { return "ui"; }
  void reflect(engine::Reflector& r) override;
  // Runs when the scene is made live, before any component's start.
  void awake() override;

  void select(int num);
  void play();
  void back();
  void privcy();
  void rateus();
  void OpenUrl(std::string url);

  // Indices of the level buttons whose image is opaque green, for checks ("[5]").
  std::string green_levels() const;

 private:
  void play_click();
  engine::Routine LoadingScene();
};
