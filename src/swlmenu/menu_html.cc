/*
 * Writes a menu's screen as one HTML page with its styles inside, the screen as preformatted text
 * and a caption below. WriteMenuHtml gathers the markup in one string, to which AppendRun adds
 * each stretch of equally coloured cells. The sink gets that string in pieces while the list of
 * off-screen options grows, and the remainder at the end.
 */
#include <string>

#include "swlmenu/menu_picture.h"

namespace {

// Cells [first, end) of `row` in their colours: the screen's own light grey
// on black goes as it is, any other in a span of its colours.
void AppendRun(const MenuScreen& screen, int row, int first, int end, uint8_t attribute,
               std::string& out) {
  // A plain run carries no colours of its own, so the pre.screen rule in the page's styles has to
  // keep matching kDefaultAttribute.
  const bool plain = attribute == kDefaultAttribute;
  if (!plain) {
    out += "<span style=\"color:";
    out += PcColorCss(attribute & kForegroundBits);
    out += ";background:";
    out += PcColorCss((attribute & kBackgroundBits) >> 4);
    out += (attribute & kBlinkBit) ? "\" class=\"blink\">" : "\">";
  }
  const std::span<const Cell, kHostColumns> cells = screen.Row(row);
  for (int column = first; column < end; ++column) {
    // A cell holds its attribute beside its character, so a run's characters are not adjacent
    // bytes and are passed one by one.
    AppendEscapedGlyphs(std::span<const uint8_t>(&cells[column].character, 1), out);
  }
  if (!plain) out += "</span>";
}

}  // namespace

void WriteMenuHtml(const MenuScreen& screen, const MenuCaption& caption, const PictureSink& sink) {
  std::string out =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      "<title>";
  AppendCaptionTitle(caption, out);
  out +=
      "</title>\n"
      "<style>\n"
      "pre.screen { display: inline-block; margin: 0; padding: 0; background: #000000;"
      " color: #AAAAAA; font: 16px/1 'DejaVu Sans Mono', 'Liberation Mono', monospace; }\n"
      ".blink { animation: blink 1s step-end infinite; }\n"
      "@keyframes blink { 50% { color: transparent; } }\n"
      "</style>\n"
      "</head>\n"
      "<body>\n"
      "<figure>\n"
      "<pre class=\"screen\">";
  for (int row = 0; row < kHostRows; ++row) {
    ForEachAttributeRun(screen.Row(row), [&](int first, int end, uint8_t attribute) {
      AppendRun(screen, row, first, end, attribute, out);
    });
    // A newline breaks the line inside pre, so it stands only between rows; one after the last
    // would be surplus.
    if (row + 1 < kHostRows) out += '\n';
  }
  out += "</pre>\n<figcaption>\n<p>";
  AppendCaptionTitle(caption, out);
  out += "</p>\n";
  if (!caption.off_screen.empty()) {
    out += "<ul>\n";
    for (const OffScreenOption& off_screen : caption.off_screen) {
      out += "<li>";
      AppendEscapedGlyphs(DescribeOffScreen(off_screen), out);
      out += "</li>\n";
      // Empties the string whenever it hands it over, so no piece is sent twice.
      SendWhenFull(out, sink);
    }
    out += "</ul>\n";
  }
  out += "</figcaption>\n</figure>\n</body>\n</html>\n";
  sink(out);
}
