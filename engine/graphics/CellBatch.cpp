#include "graphics/CellBatch.h"

#include <algorithm>

namespace tq {

namespace {

// The font keeps an opaque white square at the corner of every glyph texture; a quad whose
// texture coordinates all point into it is drawn in its vertex colour, like an untextured one.
const sf::Vector2f OPAQUE_TEXEL(1, 1);

// Each glyph quad reaches one pixel beyond the glyph's bounds and its texture rectangle, so that
// filtering fades its edges out, as the font's own text drawing does.
const float GLYPH_PADDING = 1;

const sf::Uint32 FIRST_PRINTABLE = ' ';
const sf::Uint32 LAST_PRINTABLE = '~';

// Characters that advance the pen without a glyph.
bool isBlank(sf::Uint32 codepoint) {
  return codepoint == ' ' || codepoint == '\t' || codepoint == '\n' || codepoint == '\r';
}

} // namespace

void CellBatch::setTemplates(const sf::RectangleShape &background, const sf::Text &text,
                             float cell_width) {
  background_offset = background.getPosition();
  background_size = background.getSize();
  background_color = background.getFillColor();
  p_font = text.getFont();
  character_size = text.getCharacterSize();
  glyph_scale = fitGlyphs(background_offset.x, cell_width + background_offset.x);
}

float CellBatch::fitGlyphs(float left_limit, float right_limit) const {
  if (!p_font)
    return 1.0f;
  // Measured on a copy of the font: the texture drawn from then holds only glyphs in use.
  sf::Font measured(*p_font);
  float left = 0;
  float right = 0;
  for (sf::Uint32 codepoint = FIRST_PRINTABLE; codepoint <= LAST_PRINTABLE; codepoint++) {
    if (isBlank(codepoint))
      continue;
    const sf::Glyph &glyph = measured.getGlyph(codepoint, character_size, true);
    left = std::min(left, glyph.bounds.left - GLYPH_PADDING);
    right = std::max(right, glyph.bounds.left + glyph.bounds.width + GLYPH_PADDING);
  }
  float scale = 1.0f;
  if (right > right_limit && right_limit > 0)
    scale = right_limit / right;
  if (left * scale < left_limit && left_limit < 0)
    scale = left_limit / left;
  return scale;
}

void CellBatch::draw(sf::RenderTarget &target) {
  if (cells.empty())
    return;
  if (!p_font) {
    cells.clear();
    return;
  }
  // Glyphs are looked up only now, and the texture afterwards: loading a new glyph may grow the
  // font's texture, and every quad is then built against the texture as it is drawn.
  vertices.clear();
  for (const CharacterCell &cell : cells)
    addCellQuads(cell);
  sf::RenderStates states(&p_font->getTexture(character_size));
  target.draw(vertices.data(), vertices.size(), sf::Triangles, states);
  cells.clear();
}

void CellBatch::addCellQuads(const CharacterCell &cell) {
  sf::Vector2f background_corner = cell.pixel + background_offset;
  addQuad({background_corner, background_corner + background_size}, {OPAQUE_TEXEL, OPAQUE_TEXEL},
          background_color);
  if (isBlank(cell.codepoint))
    return;

  const sf::Glyph &glyph = p_font->getGlyph(cell.codepoint, character_size, true);
  float baseline = static_cast<float>(character_size);
  float left = glyph.bounds.left - GLYPH_PADDING;
  float right = glyph.bounds.left + glyph.bounds.width + GLYPH_PADDING;
  float top = baseline + (glyph.bounds.top - GLYPH_PADDING);
  float bottom = baseline + (glyph.bounds.top + glyph.bounds.height + GLYPH_PADDING);
  Corners area{{cell.pixel.x + left * glyph_scale, cell.pixel.y + top},
               {cell.pixel.x + right * glyph_scale, cell.pixel.y + bottom}};
  const sf::IntRect &texels = glyph.textureRect;
  Corners texture_area{{static_cast<float>(texels.left) - GLYPH_PADDING,
                        static_cast<float>(texels.top) - GLYPH_PADDING},
                       {static_cast<float>(texels.left + texels.width) + GLYPH_PADDING,
                        static_cast<float>(texels.top + texels.height) + GLYPH_PADDING}};
  addQuad(area, texture_area, cell.color);
}

void CellBatch::addQuad(Corners area, Corners texture_area, sf::Color color) {
  sf::Vector2f top_right(area.bottom_right.x, area.top_left.y);
  sf::Vector2f bottom_left(area.top_left.x, area.bottom_right.y);
  sf::Vector2f texture_top_right(texture_area.bottom_right.x, texture_area.top_left.y);
  sf::Vector2f texture_bottom_left(texture_area.top_left.x, texture_area.bottom_right.y);
  // Two triangles: top-left, top-right, bottom-left, then bottom-left, top-right, bottom-right.
  vertices.emplace_back(area.top_left, color, texture_area.top_left);
  vertices.emplace_back(top_right, color, texture_top_right);
  vertices.emplace_back(bottom_left, color, texture_bottom_left);
  vertices.emplace_back(bottom_left, color, texture_bottom_left);
  vertices.emplace_back(top_right, color, texture_top_right);
  vertices.emplace_back(area.bottom_right, color, texture_area.bottom_right);
}

} // namespace tq
