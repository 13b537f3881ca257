/*
 * Turns a menu screen and its caption into one SVG document and hands it to the sink. Each row is
 * taken in runs of cells that share an attribute, so a run needs one background rect and one text
 * element at most. The caption's title is used twice, as the document's title and as the first
 * line under the screen; a line for each off-screen option follows. The number of those lines must
 * be known before any output, since the opening tag carries the picture's height.
 */
#include <string>

#include "swlmenu/menu_picture.h"

namespace {

constexpr int kScreenWidth = kHostColumns * kCellWidth;
constexpr int kScreenHeight = kHostRows * kCellHeight;
// The caption's lines, under the screen with a gap of half a line.
constexpr int kCaptionTop = kScreenHeight + kCellHeight / 2;

std::string Number(int value) { return std::to_string(value); }

// A background run of cells [first, end) of `row`, where it is not black.
void AppendBackground(int row, int first, int end, uint8_t attribute, std::string& out) {
  // The shift turns the background bits into a colour number: attribute 0x1E gives 1, its low four
  // bits being the foreground 14.
  const int background = (attribute & kBackgroundBits) >> 4;
  // The whole screen already lies on a black rect, so a black run needs none of its own.
  if (background == 0) return;
  out += "<rect x=\"" + Number(first * kCellWidth) + "\" y=\"" + Number(row * kCellHeight) +
         "\" width=\"" + Number((end - first) * kCellWidth) + "\" height=\"" + Number(kCellHeight) +
         "\" fill=\"";
  out += PcColorCss(background);
  out += "\"/>\n";
}

// The glyphs of cells [first, end) of `row`, blanks at either end left to
// the background, stretched to their cells so that each glyph stands in its
// own whatever the font.
void AppendGlyphs(const MenuScreen& screen, int row, int first, int end, uint8_t attribute,
                  std::string& out) {
  const std::span<const Cell, kHostColumns> cells = screen.Row(row);
  while (first < end && IsBlankGlyph(cells[first].character)) ++first;
  while (end > first && IsBlankGlyph(cells[end - 1].character)) --end;
  // A run of blanks alone writes no element. Otherwise the run has shrunk to its glyphs: cells
  // [10, 20) with blanks at 10, 11 and 19 become [12, 19), so x is 12 cells and textLength 7.
  if (first == end) return;
  // An SVG text's y is its baseline, not its top, hence the offset added to the row's top.
  out += "<text x=\"" + Number(first * kCellWidth) + "\" y=\"" +
         Number(row * kCellHeight + kBaseline) + "\" fill=\"";
  out += PcColorCss(attribute & kForegroundBits);
  out += "\" textLength=\"" + Number((end - first) * kCellWidth) +
         "\" lengthAdjust=\"spacingAndGlyphs\"";
  if (attribute & kBlinkBit) out += " class=\"blink\"";
  out += ">";
  // Characters alternate with attributes in the cells, so there is no unbroken span of them to
  // pass; each goes as a span of one.
  for (int column = first; column < end; ++column) {
    AppendEscapedGlyphs(std::span<const uint8_t>(&cells[column].character, 1), out);
  }
  out += "</text>\n";
}

void BeginCaptionLine(int line, std::string& out) {
  out += "<text class=\"caption\" x=\"0\" y=\"" +
         Number(kCaptionTop + line * kCellHeight + kBaseline) + "\">";
}

}  // namespace

void WriteMenuSvg(const MenuScreen& screen, const MenuCaption& caption, const PictureSink& sink) {
  const int lines = 1 + static_cast<int>(caption.off_screen.size());
  // Half a line is left above and below the caption. With two off-screen options there are 3
  // lines, so an even cell height adds 4 cell heights to the screen's.
  const int height = kCaptionTop + lines * kCellHeight + kCellHeight / 2;
  // clang-format off
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kScreenWidth) +
      "\" height=\"" + Number(height) + "\" viewBox=\"0 0 " + Number(kScreenWidth) + " " +
      Number(height) +
      "\" font-family=\"'DejaVu Sans Mono', 'Liberation Mono', monospace\" font-size=\"15\">\n"
      "<title>";
  // clang-format on
  AppendCaptionTitle(caption, out);
  out +=
      "</title>\n"
      "<style>text { white-space: pre; }"
      " .blink { animation: blink 1s step-end infinite; }"
      " @keyframes blink { 50% { opacity: 0; } }</style>\n"
      "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n"
      "<rect width=\"" +
      Number(kScreenWidth) + "\" height=\"" + Number(kScreenHeight) + "\" fill=\"#000000\"/>\n";
  // SVG paints in document order, so all backgrounds go before the first glyph; otherwise a later
  // rect could cover the part of a glyph that reaches beyond its cell.
  for (int row = 0; row < kHostRows; ++row) {
    ForEachAttributeRun(screen.Row(row), [&](int first, int end, uint8_t attribute) {
      AppendBackground(row, first, end, attribute, out);
    });
  }
  for (int row = 0; row < kHostRows; ++row) {
    ForEachAttributeRun(screen.Row(row), [&](int first, int end, uint8_t attribute) {
      AppendGlyphs(screen, row, first, end, attribute, out);
    });
  }
  BeginCaptionLine(0, out);
  AppendCaptionTitle(caption, out);
  out += "</text>\n";
  for (size_t line = 0; line < caption.off_screen.size(); ++line) {
    BeginCaptionLine(static_cast<int>(line) + 1, out);
    AppendEscapedGlyphs(DescribeOffScreen(caption.off_screen[line]), out);
    out += "</text>\n";
    // The number of off-screen options has no limit here, so the sink gets its chance after each
    // line rather than only at the end.
    SendWhenFull(out, sink);
  }
  out += "</svg>\n";
  sink(out);
}
