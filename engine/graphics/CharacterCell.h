#pragma once
// One character queued for the window: the top-left pixel of its cell, its character and colour.
#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

namespace tq {

struct CharacterCell {
  sf::Vector2f pixel;
  sf::Uint32 codepoint;
  sf::Color color;
};

} // namespace tq
