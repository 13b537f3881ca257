// The menu's pictures read back by an XML and an HTML parser: every cell of
// the screen at its place, with its glyph and its colours, and the caption.
#include "swlmenu/menu_picture.h"

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "services/text/cp437.h"
#include "support/utf8_oracle.h"

namespace {

// One cell of a picture as read back: its glyph (UTF-8) and CSS colours.
struct PictureCell {
  std::string glyph = " ";
  std::string foreground;  // Empty for a blank, which shows none.
  std::string background = "#000000";
};
using PictureGrid = std::array<std::array<PictureCell, kHostColumns>, kHostRows>;

struct Document {
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc{nullptr, xmlFreeDoc};
};

std::string Attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (value == nullptr) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

std::string Content(xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool Named(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Every element named `name` under `node`, in document order.
void Collect(xmlNode* node, const char* name, std::vector<xmlNode*>& found) {
  for (xmlNode* child = node; child != nullptr; child = child->next) {
    if (Named(child, name)) found.push_back(child);
    Collect(child->children, name, found);
  }
}

std::vector<xmlNode*> Elements(xmlDoc* doc, const char* name) {
  std::vector<xmlNode*> found;
  Collect(xmlDocGetRootElement(doc), name, found);
  return found;
}

// The SVG's screen, cell by cell: the rectangles paint backgrounds, each
// text its glyphs from its cell on; also the caption's lines.
PictureGrid SvgGrid(xmlDoc* doc, std::vector<std::string>& caption) {
  PictureGrid grid;
  for (xmlNode* rect : Elements(doc, "rect")) {
    if (Attribute(rect, "x").empty()) continue;  // The picture's own ground.
    const int column = std::stoi(Attribute(rect, "x")) / kCellWidth;
    const int row = std::stoi(Attribute(rect, "y")) / kCellHeight;
    const int width = std::stoi(Attribute(rect, "width")) / kCellWidth;
    EXPECT_EQ(std::stoi(Attribute(rect, "height")), kCellHeight);
    for (int cell = column; cell < column + width; ++cell) {
      grid[row][cell].background = Attribute(rect, "fill");
    }
  }
  for (xmlNode* text : Elements(doc, "text")) {
    if (Attribute(text, "class") == "caption") {
      caption.push_back(Content(text));
      continue;
    }
    const int x = std::stoi(Attribute(text, "x"));
    const int y = std::stoi(Attribute(text, "y"));
    EXPECT_EQ(x % kCellWidth, 0);
    EXPECT_EQ(y % kCellHeight, kBaseline);
    const std::vector<std::string> glyphs = Utf8Characters(Content(text));
    // Stretched to exactly its cells, whatever the font's width.
    EXPECT_EQ(Attribute(text, "textLength"), std::to_string(glyphs.size() * kCellWidth));
    const int row = y / kCellHeight;
    for (size_t index = 0; index < glyphs.size(); ++index) {
      PictureCell& cell = grid[row][x / kCellWidth + index];
      cell.glyph = glyphs[index];
      if (glyphs[index] != " ") cell.foreground = Attribute(text, "fill");
    }
  }
  return grid;
}

// A CSS declaration's value in a style="..." attribute.
std::string StyleValue(const std::string& style, const std::string& property) {
  const size_t start = style.find(property + ":");
  if (start == std::string::npos) return "";
  const size_t value = start + property.size() + 1;
  return style.substr(value, style.find(';', value) - value);
}

// The HTML page's screen: the rows of its <pre>, each cell's colours from
// the span around it, light grey on black outside any; also the caption's
// paragraph and items.
PictureGrid HtmlGrid(xmlDoc* doc, std::vector<std::string>& caption) {
  PictureGrid grid;
  const std::vector<xmlNode*> pres = Elements(doc, "pre");
  EXPECT_EQ(pres.size(), 1u);
  if (pres.empty()) return grid;
  int row = 0;
  int column = 0;
  for (xmlNode* child = pres[0]->children; child != nullptr; child = child->next) {
    const bool span = Named(child, "span");
    const std::string style = span ? Attribute(child, "style") : "";
    for (const std::string& glyph : Utf8Characters(Content(child))) {
      if (glyph == "\n") {
        EXPECT_EQ(column, kHostColumns) << "row " << row;
        ++row;
        column = 0;
        continue;
      }
      EXPECT_LT(row, kHostRows);
      EXPECT_LT(column, kHostColumns) << "row " << row;
      if (row >= kHostRows || column >= kHostColumns) return grid;
      PictureCell& cell = grid[row][column++];
      cell.glyph = glyph;
      if (glyph != " ") cell.foreground = span ? StyleValue(style, "color") : "#AAAAAA";
      cell.background = span ? StyleValue(style, "background") : "#000000";
    }
  }
  EXPECT_EQ(row, kHostRows - 1);
  EXPECT_EQ(column, kHostColumns);
  for (xmlNode* line : Elements(doc, "p")) caption.push_back(Content(line));
  for (xmlNode* line : Elements(doc, "li")) caption.push_back(Content(line));
  return grid;
}

// Where the picture differs from `screen`, one line per cell.
std::string Differences(const PictureGrid& grid, const MenuScreen& screen) {
  std::string differences;
  for (int row = 0; row < kHostRows; ++row) {
    for (int column = 0; column < kHostColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      const PictureCell& shown = grid[row][column];
      const bool blank = cell.character == ' ' || cell.character == 0x00;
      const PictureCell wanted{std::string(Cp437Glyph(cell.character)),
                               blank ? "" : std::string(PcColorCss(cell.Foreground())),
                               std::string(PcColorCss(cell.Background()))};
      if (shown.glyph != wanted.glyph || shown.foreground != wanted.foreground ||
          shown.background != wanted.background) {
        differences += "(" + std::to_string(column) + "," + std::to_string(row) + ") shows \"" +
                       shown.glyph + "\" " + shown.foreground + " on " + shown.background +
                       ", wanted \"" + wanted.glyph + "\" " + wanted.foreground + " on " +
                       wanted.background + "\n";
      }
    }
  }
  return differences;
}

MenuOption Option(int16_t x, int16_t y, std::string_view text, uint8_t inactive) {
  MenuOption option;
  option.X = x;
  option.Y = y;
  option.OptionText.Assign(text);
  option.InactiveColor = inactive;
  return option;
}

// A screen with what a picture must get right: colours on backgrounds and
// on black, brown, blink, the characters markup gives a meaning, control
// bytes and box drawing as their glyphs, 0x00 and blanks inside a text, the
// last column and the last row.
MenuScreen Fixture() {
  MenuScreen screen;
  screen.Draw(Option(10, 2, "Main Menu", 0x1F), 0x1F);
  screen.Draw(Option(10, 5, "[M]essages & <mail> \"now\"", 0x0B), 0x0B);
  screen.Draw(Option(10, 6, std::string("\x01\xC9\xCD\xBB\x00 x", 7), 0x8C), 0x8C);
  screen.Draw(Option(0, 24, "brown", 0x06), 0x06);
  screen.Draw(Option(70, 24, "    end of", 0x70), 0x70);
  screen.Draw(Option(76, 8, "edge", 0x4E), 0x4E);
  return screen;
}

OffScreenOption OffScreen(int32_t number, int16_t x, std::string_view key) {
  OffScreenOption off_screen{number, x, 3, {}, Coverage{5, 0, false}};
  off_screen.key.Assign(key);
  return off_screen;
}

const OffScreenOption kOffScreen[] = {OffScreen(7, 90, "<&")};
const MenuCaption kCaption{"MENU.SWL", "active option #0 of 6", kOffScreen};
const std::string kTitle = "MENU.SWL: active option #0 of 6";
const std::string kOffScreenLine = "Option #7, key \"<&\", at X 90, Y 3: outside the screen";

// The picture as one text, from its pieces; how many pieces in `pieces`.
std::string Picture(bool svg, const MenuScreen& screen, const MenuCaption& caption,
                    int* pieces = nullptr) {
  std::string picture;
  int count = 0;
  const PictureSink sink = [&](std::string_view piece) {
    picture += piece;
    ++count;
  };
  if (svg) {
    WriteMenuSvg(screen, caption, sink);
  } else {
    WriteMenuHtml(screen, caption, sink);
  }
  if (pieces != nullptr) *pieces = count;
  return picture;
}

xmlDoc* Parse(bool svg, const std::string& picture) {
  const int size = static_cast<int>(picture.size());
  return svg ? xmlReadMemory(picture.data(), size, "menu.svg", "UTF-8",
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING)
             : htmlReadMemory(picture.data(), size, "menu.html", "UTF-8",
                              HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
}

TEST(MenuPicture, SvgShowsEveryCellAtItsPlaceInItsColours) {
  const MenuScreen screen = Fixture();
  const std::string svg = Picture(true, screen, kCaption);
  Document document{{Parse(true, svg), xmlFreeDoc}};
  ASSERT_NE(document.doc, nullptr) << svg;
  xmlNode* root = xmlDocGetRootElement(document.doc.get());
  ASSERT_TRUE(Named(root, "svg"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(root->ns->href)),
            "http://www.w3.org/2000/svg");
  EXPECT_NE(Attribute(root, "font-family").find("monospace"), std::string::npos);
  std::vector<std::string> caption;
  const PictureGrid grid = SvgGrid(document.doc.get(), caption);
  EXPECT_EQ(Differences(grid, screen), "");
  EXPECT_EQ(caption, std::vector<std::string>({kTitle, kOffScreenLine}));
  EXPECT_EQ(Content(Elements(document.doc.get(), "title").at(0)), kTitle);

  // The one text that blinks is the one with the blink bit.
  for (xmlNode* text : Elements(document.doc.get(), "text")) {
    const bool blinks = Attribute(text, "class") == "blink";
    EXPECT_EQ(blinks, Content(text) == "\u263A\u2554\u2550\u2557  x") << Content(text);
  }
}

TEST(MenuPicture, HtmlShowsEveryCellAtItsPlaceInItsColours) {
  const MenuScreen screen = Fixture();
  const std::string html = Picture(false, screen, kCaption);
  EXPECT_TRUE(html.starts_with("<!DOCTYPE html>\n"));
  // Self-contained: nothing fetched from elsewhere.
  for (const char* reference : {"src=", "href=", "url(", "@import"}) {
    EXPECT_EQ(html.find(reference), std::string::npos) << reference;
  }
  Document document{{Parse(false, html), xmlFreeDoc}};
  ASSERT_NE(document.doc, nullptr);
  std::vector<std::string> caption;
  const PictureGrid grid = HtmlGrid(document.doc.get(), caption);
  EXPECT_EQ(Differences(grid, screen), "");
  EXPECT_EQ(caption, std::vector<std::string>({kTitle, kOffScreenLine}));
  const std::vector<xmlNode*> blinking = [&] {
    std::vector<xmlNode*> spans;
    for (xmlNode* span : Elements(document.doc.get(), "span")) {
      if (Attribute(span, "class") == "blink") spans.push_back(span);
    }
    return spans;
  }();
  ASSERT_EQ(blinking.size(), 1u);
  EXPECT_EQ(Content(blinking[0]), "\u263A\u2554\u2550\u2557  x");
}

TEST(MenuPicture, APictureOfABlankScreenIsAllBlack) {
  const MenuScreen screen;
  for (const bool svg : {true, false}) {
    SCOPED_TRACE(svg ? "svg" : "html");
    const std::string picture = Picture(svg, screen, {"EMPTY.SWL", "no option", {}});
    Document document{{Parse(svg, picture), xmlFreeDoc}};
    ASSERT_NE(document.doc, nullptr);
    std::vector<std::string> caption;
    const PictureGrid grid =
        svg ? SvgGrid(document.doc.get(), caption) : HtmlGrid(document.doc.get(), caption);
    EXPECT_EQ(Differences(grid, screen), "");
    EXPECT_EQ(caption, std::vector<std::string>({"EMPTY.SWL: no option"}));
  }
}

// The menu's name in the title as its own characters where it is UTF-8 text,
// else as code page 437 glyphs, so that any name makes a picture that parses.
TEST(MenuPicture, TheTitleNamesTheMenuInWhateverBytesItsNameHas) {
  // clang-format off
  const struct {
    std::string name;
    std::string shown;
  } kCases[] = {
      {"MEN\u00DC.SWL", "MEN\u00DC.SWL"},
      {"a&b<c>\".SWL", "a&b<c>\".SWL"},
      {"MEN\xDC.SWL", "MEN\u2584.SWL"},          // Not UTF-8: 0xDC is a half block.
      {"A\x01\x7F.SWL", "A\u263A\u2302.SWL"},   // Controls.
      {"\xC2\x85.SWL", "\u252C\u00E0.SWL"},     // U+0085, a control in UTF-8.
      {"\xE2\x82.SWL", "\u0393\u00E9.SWL"},     // A character cut short.
  };
  // clang-format on
  const MenuScreen screen;
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.shown);
    for (const bool svg : {true, false}) {
      Document document{
          {Parse(svg, Picture(svg, screen, {test.name, "no option", {}})), xmlFreeDoc}};
      ASSERT_NE(document.doc, nullptr);
      EXPECT_EQ(Content(Elements(document.doc.get(), "title").at(0)), test.shown + ": no option");
    }
  }
}

// A caption of thousands of lines comes in several pieces, every line once
// and in order.
TEST(MenuPicture, ALongCaptionComesInPiecesEveryLineInOrder) {
  std::vector<OffScreenOption> off_screen;
  std::vector<std::string> expected = {"MANY.SWL: "};
  for (int32_t number = 0; number < 5000; ++number) {
    off_screen.push_back(OffScreen(number, static_cast<int16_t>(100 + number), "K"));
    expected.push_back(DescribeOffScreen(off_screen.back()));
  }
  const MenuScreen screen;
  for (const bool svg : {true, false}) {
    SCOPED_TRACE(svg ? "svg" : "html");
    int pieces = 0;
    const std::string picture = Picture(svg, screen, {"MANY.SWL", "", off_screen}, &pieces);
    EXPECT_GT(pieces, 3);
    Document document{{Parse(svg, picture), xmlFreeDoc}};
    ASSERT_NE(document.doc, nullptr);
    std::vector<std::string> caption;
    svg ? SvgGrid(document.doc.get(), caption) : HtmlGrid(document.doc.get(), caption);
    EXPECT_EQ(caption, expected);
    if (svg) {
      // Tall enough for every line, with half a line under the last.
      const int last_baseline =
          kHostRows * kCellHeight + kCellHeight / 2 + 5000 * kCellHeight + kBaseline;
      EXPECT_EQ(Attribute(xmlDocGetRootElement(document.doc.get()), "height"),
                std::to_string(last_baseline - kBaseline + kCellHeight + kCellHeight / 2));
    }
  }
}

}  // namespace
