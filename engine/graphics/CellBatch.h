#pragma once
// Character cells queued for one draw call. Each cell becomes a background quad and a glyph quad,
// in the order the cells were queued, in one vertex array over the font's glyph texture.
#include <vector>

#include <SFML/Graphics.hpp>

#include "graphics/CharacterCell.h"

namespace tq {

class CellBatch {
public:
  // Every cell copies the background rectangle (placed relative to the cell's corner) and the
  // text's font and character size, bold. Glyphs wider than the space between the background's
  // left edge and the next cell's background are narrowed to fit it.
  void setTemplates(const sf::RectangleShape &background, const sf::Text &text, float cell_width);
  // The horizontal scale that keeps every printable character's glyph whole in its cell.
  float getGlyphScale() const { return glyph_scale; }

  void add(const CharacterCell &cell) { cells.push_back(cell); }
  const std::vector<CharacterCell> &getCells() const { return cells; }
  // Draws the queued cells in one call and empties the queue; the memory is kept for the next.
  void draw(sf::RenderTarget &target);
  void clear() { cells.clear(); }

private:
  struct Corners {
    sf::Vector2f top_left;
    sf::Vector2f bottom_right;
  };
  float fitGlyphs(float left_limit, float right_limit) const;
  void addCellQuads(const CharacterCell &cell);
  void addQuad(Corners area, Corners texture_area, sf::Color color);

  std::vector<CharacterCell> cells;
  std::vector<sf::Vertex> vertices;
  const sf::Font *p_font = nullptr;
  unsigned int character_size = 0;
  float glyph_scale = 1.0f;
  sf::Vector2f background_size;
  sf::Vector2f background_offset;
  sf::Color background_color;
};

} // namespace tq
