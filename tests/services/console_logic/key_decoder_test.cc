#include "services/console_logic/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/latin1_codeset.h"

// Failing rows print keys as {character, scan code}.
static void PrintTo(const Key& key, std::ostream* out) {
  *out << "{" << int{key.character} << ", 0x" << std::hex << int{key.scan_code} << std::dec
       << (key.pasted ? ", pasted" : "") << "}";
}

namespace {

Key Char(uint8_t character) { return {character, 0}; }
Key Scan(uint8_t scan_code) { return {0, scan_code}; }
Key Pasted(uint8_t character) { return {character, 0, true}; }

// Feeds `bytes`; with `then_timeout` the escape timeout passes afterwards.
std::vector<Key> Decode(KeyDecoder& decoder, std::string_view bytes, bool then_timeout) {
  for (char byte : bytes) {
    decoder.Feed(static_cast<uint8_t>(byte));
  }
  if (then_timeout) {
    decoder.Timeout();
  }
  std::vector<Key> keys;
  while (decoder.HasKey()) {
    keys.push_back(decoder.PopKey());
  }
  return keys;
}

struct Case {
  std::string_view name;
  std::string_view bytes;
  std::vector<Key> keys;
  // The bytes end in an ambiguous place: only the timeout settles them.
  bool then_timeout = false;
  // The bytes are only reports the terminal sends on its own: they give no
  // key, and each shorter part of them waits for the rest.
  bool report = false;
};

Case Report(std::string_view name, std::string_view bytes) {
  return {.name = name, .bytes = bytes, .keys = {}, .then_timeout = false, .report = true};
}

const std::string kTooLong = "\x1b[" + std::string(40, '1') + "Ab";
// The parameters of a sequence the decoder still holds whole (32 bytes with
// its ESC [), and one byte more.
const std::string kLongestKept = "\x1b[1;" + std::string(27, '0') + "5A";
const std::string kOneTooLong = "\x1b[1;" + std::string(28, '0') + "5A";
const std::string kTooLongThenUp = "\x1b[" + std::string(40, '1') + "\x1b[A";
const std::string kTooLongThenControl = "\x1b[" + std::string(40, '1') + "\x04";
// A clipboard reply far longer than any sequence the decoder holds.
const std::string kLongStringReply = "\x1b]52;c;" + std::string(600, 'Q') + "\x07";

// clang-format off
const Case kCases[] = {
    // Plain bytes.
    {"letters and signs", "Az~ 5", {Char('A'), Char('z'), Char('~'), Char(' '), Char('5')}},
    {"delete is backspace", "\x7f", {Char(8)}},
    {"ctrl-h is backspace", "\x08", {Char(8)}},
    {"carriage return is enter", "\r", {Char(13)}},
    {"line feed stays character 10", "\n", {Char(10)}},
    {"control keys are themselves", "\x01\x03\x04\x06\x09\x13\x1a",
     {Char(1), Char(3), Char(4), Char(6), Char(9), Char(19), Char(26)}},
    {"ctrl-@ has no character", std::string_view("\0", 1), {Scan(0x03)}},
    // Esc alone and doubled.
    {"lone esc", "\x1b", {Char(27)}, true},
    {"esc pressed twice is esc twice", "\x1b\x1b", {Char(27), Char(27)}, true},
    {"esc then alt with a letter", "\x1b\x1b" "a", {Char(27), Scan(0x1E)}},
    {"three escs", "\x1b\x1b\x1b", {Char(27), Char(27), Char(27)}, true},
    {"esc then alt-p", "\x1b\x1bP", {Char(27), Scan(0x19)}, true},
    // CSI cursor and editing keys.
    {"up", "\x1b[A", {Scan(0x48)}},
    {"down", "\x1b[B", {Scan(0x50)}},
    {"right", "\x1b[C", {Scan(0x4D)}},
    {"left", "\x1b[D", {Scan(0x4B)}},
    {"home", "\x1b[H", {Scan(0x47)}},
    {"end", "\x1b[F", {Scan(0x4F)}},
    {"keypad centre E", "\x1b[E", {Scan(0x4C)}},
    {"keypad centre G", "\x1b[G", {Scan(0x4C)}},
    {"shift-tab", "\x1b[Z", {Scan(0x0F)}},
    {"tilde keys", "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~\x1b[7~\x1b[8~",
     {Scan(0x47), Scan(0x52), Scan(0x53), Scan(0x4F), Scan(0x49), Scan(0x51), Scan(0x47),
      Scan(0x4F)}},
    {"tilde function keys",
     "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~"
     "\x1b[23~\x1b[24~",
     {Scan(0x3B), Scan(0x3C), Scan(0x3D), Scan(0x3E), Scan(0x3F), Scan(0x40), Scan(0x41),
      Scan(0x42), Scan(0x43), Scan(0x44), Scan(0x85), Scan(0x86)}},
    // The xterm modifier parameter.
    {"shift-up keeps the code", "\x1b[1;2A", {Scan(0x48)}},
    {"ctrl cursor keys",
     "\x1b[1;5A\x1b[1;5B\x1b[1;5C\x1b[1;5D\x1b[1;5H\x1b[1;5F",
     {Scan(0x8D), Scan(0x91), Scan(0x74), Scan(0x73), Scan(0x77), Scan(0x75)}},
    {"alt cursor keys",
     "\x1b[1;3A\x1b[1;3B\x1b[1;3C\x1b[1;3D\x1b[1;3H\x1b[1;3F",
     {Scan(0x98), Scan(0xA0), Scan(0x9D), Scan(0x9B), Scan(0x97), Scan(0x9F)}},
    {"ctrl editing keys", "\x1b[2;5~\x1b[3;5~\x1b[5;5~\x1b[6;5~",
     {Scan(0x92), Scan(0x93), Scan(0x84), Scan(0x76)}},
    {"alt editing keys", "\x1b[2;3~\x1b[3;3~\x1b[5;3~\x1b[6;3~",
     {Scan(0xA2), Scan(0xA3), Scan(0x99), Scan(0xA1)}},
    {"shift-page up keeps the code", "\x1b[5;2~", {Scan(0x49)}},
    {"ctrl-shift is ctrl, ctrl-alt is alt", "\x1b[1;6A\x1b[1;7A", {Scan(0x8D), Scan(0x98)}},
    {"modifier bits past ctrl are ignored", "\x1b[1;9A\x1b[1;13A\x1b[1;99999A",
     {Scan(0x48), Scan(0x8D), Scan(0x98)}},
    {"empty and zero-led numbers", "\x1b[;5A\x1b[1;A\x1b[05;05~\x1b[~\x1b[5;~",
     {Scan(0x8D), Scan(0x48), Scan(0x84), Scan(0x47), Scan(0x49)}},
    {"huge and zero numbers are no keys", "\x1b[99999999~\x1b[0~\x1b[0Ax", {Char('x')}},
    {"esc esc with a modifier is alt", "\x1b\x1b[1;5A\x1b\x1b[5;5~", {Scan(0x98), Scan(0x99)}},
    {"modified function keys",
     "\x1b[15;2~\x1b[21;5~\x1b[17;3~\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;5~\x1b[23;3~"
     "\x1b[24;3~",
     {Scan(0x58), Scan(0x67), Scan(0x6D), Scan(0x87), Scan(0x88), Scan(0x89), Scan(0x8A),
      Scan(0x8B), Scan(0x8C)}},
    {"modified csi f1-f4", "\x1b[1;2P\x1b[1;5Q\x1b[1;3S", {Scan(0x54), Scan(0x5F), Scan(0x6B)}},
    {"alt with the keypad centre has no code", "\x1b[1;3Ex", {Char('x')}},
    // SS3.
    {"ss3 function keys", "\x1bOP\x1bOQ\x1bOR\x1bOS",
     {Scan(0x3B), Scan(0x3C), Scan(0x3D), Scan(0x3E)}},
    {"ss3 cursor keys", "\x1bOA\x1bOB\x1bOC\x1bOD\x1bOH\x1bOF\x1bOE",
     {Scan(0x48), Scan(0x50), Scan(0x4D), Scan(0x4B), Scan(0x47), Scan(0x4F), Scan(0x4C)}},
    {"ss3 with a modifier", "\x1bO5A\x1bO1;2P", {Scan(0x8D), Scan(0x54)}},
    {"ss3 application keypad", "\x1bOM\x1bOp\x1bOy\x1bOk",
     {Char(13), Char('0'), Char('9'), Char('+')}},
    {"keypad characters ignore modifiers and alt", "\x1bO5M\x1b\x1bOp\x1bO1;3q",
     {Char(13), Char('0'), Char('1')}},
    {"ss3 modifier alone or last", "\x1bO3P\x1bO1;5Q\x1bO;2R", {Scan(0x68), Scan(0x5F), Scan(0x56)}},
    // The Linux console.
    {"linux function keys", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
     {Scan(0x3B), Scan(0x3C), Scan(0x3D), Scan(0x3E), Scan(0x3F)}},
    // Alt as ESC and a character.
    {"alt letters either case", "\x1b" "a\x1b" "A\x1bq\x1bp\x1bl\x1bz\x1bm",
     {Scan(0x1E), Scan(0x1E), Scan(0x10), Scan(0x19), Scan(0x26), Scan(0x2C), Scan(0x32)}},
    {"alt digits", "\x1b" "1\x1b" "9\x1b" "0\x1b-\x1b=",
     {Scan(0x78), Scan(0x80), Scan(0x81), Scan(0x82), Scan(0x83)}},
    {"alt signs", "\x1b;\x1b'\x1b`\x1b\\\x1b,\x1b.\x1b/",
     {Scan(0x27), Scan(0x28), Scan(0x29), Scan(0x2B), Scan(0x33), Scan(0x34), Scan(0x35)}},
    {"alt with shifted signs is alt with their keys",
     "\x1b!\x1b)\x1b+\x1b{\x1b}\x1b:\x1b\"\x1b~\x1b|\x1b<\x1b?",
     {Scan(0x78), Scan(0x81), Scan(0x83), Scan(0x1A), Scan(0x1B), Scan(0x27), Scan(0x28),
      Scan(0x29), Scan(0x2B), Scan(0x33), Scan(0x35)}},
    {"alt control keys", "\x1b\x7f\x1b\x08\x1b\r\x1b\t",
     {Scan(0x0E), Scan(0x0E), Scan(0x1C), Scan(0xA5)}},
    {"alt-[ alone", "\x1b[", {Scan(0x1A)}, true},
    {"alt-o alone", "\x1bO", {Scan(0x18)}, true},
    {"alt with other characters is swallowed", "\x1b \x1b\x03x", {Char('x')}},
    {"alt with a utf-8 character is swallowed", "\x1b\xc3\xa9x", {Char('x')}},
    // ESC in front of a sequence: the key with Alt.
    {"esc esc sequences", "\x1b\x1b[A\x1b\x1bOP\x1b\x1b[[A",
     {Scan(0x98), Scan(0x68), Scan(0x68)}},
    // Bracketed paste: the text as pasted characters, nothing else of it.
    {"bracketed paste", "\x1b[200~QID\x1b[201~", {Pasted('Q'), Pasted('I'), Pasted('D')}},
    {"a paste drops its control bytes and sequences",
     "\x1b[200~a\r\n\tb\x1b[A\x1bx\x1b[21~c\x7f\x08\x1b[201~",
     {Pasted('a'), Pasted('b'), Pasted('c')}},
    {"utf-8 in a paste", "\x1b[200~\xc3\xa9\xe2\x96\x91\x1b[201~", {Pasted(0x82), Pasted(0xB0)}},
    {"keys after a paste are keys", "\x1b[200~a\x1b[201~D\x1b[A",
     {Pasted('a'), Char('D'), Scan(0x48)}},
    {"an esc pasted before the end marker", "\x1b[200~a\x1b\x1b[201~b", {Pasted('a'), Char('b')}},
    {"a paste begun twice ends once", "\x1b[200~a\x1b[200~b\x1b[201~c",
     {Pasted('a'), Pasted('b'), Char('c')}},
    {"a paste ends at the timeout", "\x1b[200~ab", {Pasted('a'), Pasted('b')}, true},
    {"esc in a paste waits no less than the paste", "\x1b[200~a\x1b", {Pasted('a')}, true},
    // Unknown and broken sequences never type characters.
    {"unknown tilde number", "\x1b[99~x", {Char('x')}},
    {"unknown final", "\x1b[1;5Xx", {Char('x')}},
    {"mouse report", "\x1b[<0;10;5Mx", {Char('x')}},
    {"private reply", "\x1b[?1;2cx", {Char('x')}},
    {"intermediate byte", "\x1b[ 5qx", {Char('x')}},
    {"sub-parameters", "\x1b[1:2Ax", {Char('x')}},
    {"three parameters", "\x1b[1;2;3Ax", {Char('x')}},
    {"unknown ss3", "\x1bOzx", {Char('x')}},
    {"unknown linux letter", "\x1b[[Zx", {Char('x')}},
    {"a linux key takes no parameters", "\x1b[[1A", {Char('1'), Char('A')}},
    {"linux introducer dropped at the timeout", "\x1b[[", {}, true},
    {"esc bracket then a control byte", "\x1b[\x03\x1bO\x1b", {Char(3), Char(27)}, true},
    {"esc esc bracket alone is alt-[", "\x1b\x1b[", {Scan(0x1A)}, true},
    {"esc esc o alone is alt-o", "\x1b\x1bO", {Scan(0x18)}, true},
    {"control byte breaks a sequence", "\x1b[1\x03", {Char(3)}},
    {"esc restarts a sequence", "\x1b[1\x1b[A", {Scan(0x48)}},
    {"delete breaks ss3", "\x1bO\x7f", {Char(8)}},
    {"unfinished sequence dropped at the timeout", "\x1b[1;5", {}, true},
    {"too long", kTooLong, {Char('b')}},
    {"longest sequence kept", kLongestKept, {Scan(0x8D)}},
    {"one byte too long", kOneTooLong, {}},
    {"esc ends a sequence too long", kTooLongThenUp, {Scan(0x48)}},
    {"control byte ends a sequence too long", kTooLongThenControl, {Char(4)}},
    // Reports the terminal sends on its own. Read as keys their bytes would
    // delete ("D", and "d" upper-cased), quit, append and step.
    Report("x10 mouse report", "\x1b[MDQ]"),
    Report("x10 mouse report with alt", "\x1b\x1b[M I["),
    Report("x10 mouse report of raw high values", "\x1b[M\xff\xe0\xa0"),
    Report("utf-8 mouse report", "\x1b[M\xc2\xa0\xdf\xbf" "D"),
    Report("urxvt mouse report", "\x1b[32;68;81M"),
    Report("urxvt mouse report with alt", "\x1b\x1b[32;68;81M"),
    Report("sgr mouse press", "\x1b[<0;68;81M"),
    Report("sgr mouse release", "\x1b[<0;68;81m"),
    Report("sgr mouse report with alt", "\x1b\x1b[<64;1;1M"),
    Report("focus in", "\x1b[I"),
    Report("focus out", "\x1b[O"),
    Report("focus with alt", "\x1b\x1b[I"),
    Report("paste ends", "\x1b[201~"),
    Report("cursor position report", "\x1b[24;80R"),
    Report("cursor position report in column 1", "\x1b[2;1R"),
    Report("cursor position report with alt", "\x1b\x1b[24;80R"),
    Report("primary device attributes", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28;29c"),
    Report("secondary device attributes", "\x1b[>41;380;0c"),
    Report("private mode report", "\x1b[?2004;2$y"),
    Report("ansi mode report", "\x1b[4;1$y"),
    Report("window size report", "\x1b[8;25;80t"),
    Report("dcs setting reply", "\x1bP1$r0;1m\x1b\\"),
    Report("dcs capability reply", "\x1bP1+r6b6d6f7573=1b5b4d\x1b\\"),
    Report("dcs version reply", "\x1bP>|term 1.0\x1b\\"),
    Report("dcs reply goes on past bel", "\x1bP1$rD\x07Q\x1b\\"),
    Report("osc colour reply ended by bel", "\x1b]11;rgb:dddd/0000/0000\x07"),
    Report("osc colour reply ended by st", "\x1b]10;rgb:ffff/ffff/ffff\x1b\\"),
    Report("long string reply", kLongStringReply),
    // String sequences of any first byte: read as keys, their letters would
    // delete, and the "i" of the graphics reply append.
    Report("dcs of a letter", "\x1bPD\x1b\\"),
    Report("osc of a letter ended by bel", "\x1b]D\x07"),
    Report("apc", "\x1b_D\x1b\\"),
    Report("pm", "\x1b^D\x1b\\"),
    Report("sos", "\x1bXD\x1b\\"),
    Report("graphics reply", "\x1b_Gi=31;OK\x1b\\"),
    Report("empty dcs", "\x1bP\x1b\\"),
    Report("empty osc", "\x1b]\x07"),
    Report("a utf-8 title holding the byte of st", "\x1b]2;\xc5\x9c" "D\x07"),
    // C1 controls in their 8-bit and UTF-8 forms.
    Report("8-bit csi reply", "\x9b" "24;80R"),
    Report("utf-8 csi reply", "\xc2\x9b" "24;80R"),
    Report("8-bit csi mouse report", "\x9bM DQ"),
    Report("8-bit dcs ended by 8-bit st", "\x90" "1$r0mD\x9c"),
    Report("8-bit osc ended by bel", "\x9d" "11;rgb:0/0/0\x07"),
    Report("utf-8 apc ended by utf-8 st", "\xc2\x9f" "Gi=1;OK\xc2\x9c"),
    Report("8-bit pm ended by esc st", "\x9e" "D\x1b\\"),
    Report("utf-8 sos ended by 8-bit st", "\xc2\x98" "D\x9c"),
    // Where reports meet keys.
    {"x10 raw value that looks like a utf-8 lead", "\x1b[M \xc5" "Dx", {Char('x')}},
    {"x10 raw last value that looks like a utf-8 lead", "\x1b[M D\xc5x", {Char('x')}},
    {"f3 forms stay keys", "\x1b[R\x1b[1R\x1b[1;5R\x1b[;2R\x1b\x1b[1;1R",
     {Scan(0x3D), Scan(0x3D), Scan(0x60), Scan(0x56), Scan(0x6A)}},
    {"a lettered key's first number is 1", "\x1b[2;5A\x1b[0H\x1b[3Px", {Char('x')}},
    {"alt-p alone", "\x1bP", {Scan(0x19)}, true},
    {"alt-] alone", "\x1b]", {Scan(0x1B)}, true},
    {"alt-x alone", "\x1bX", {Scan(0x2D)}, true},
    {"alt-^ alone", "\x1b^", {Scan(0x7D)}, true},
    {"alt-_ alone", "\x1b_", {Scan(0x82)}, true},
    {"esc breaks off a string of a letter", "\x1bPD\x1b[Ax", {Scan(0x48), Char('x')}},
    {"esc then a string reply", "\x1b\x1b]11;rgb:0000/0000/0000\x07x", {Char(27), Char('x')}},
    {"esc breaks off a string reply", "\x1b]11;rgb:00\x1b[Ax", {Scan(0x48), Char('x')}},
    {"mouse report dropped at the timeout", "\x1b[MD", {}, true},
    {"mouse values may be esc", "\x1b[M\x1b\x1b\x1bx", {Char('x')}},
    {"a utf-8 lead before esc in a mouse report", "\x1b[M\xc5\x1b[Ax", {Char('A'), Char('x')}},
    {"esc esc breaks off a string reply", "\x1bP1\x1b\x1b[A", {Scan(0x98)}},
    {"string reply dropped at the timeout", "\x1bP1$r0", {}, true},
    // UTF-8 typed text.
    {"utf-8 in code page 437", "\xc3\xa9\xe2\x96\x91\xce\xb1\xc2\xa0\xe2\x8c\x82",
     {Char(0x82), Char(0xB0), Char(0xE0), Char(0xFF), Char(0x7F)}},
    {"utf-8 outside code page 437", "\xe2\x82\xac\xf0\x9f\x98\x80x", {Char('x')}},
    {"glyphs of control bytes are dropped", "\xe2\x98\xba\xe2\x99\xaax", {Char('x')}},
    {"broken utf-8 character", "\xc3x", {Char('x')}},
    {"lone follower byte", "\xa9x", {Char('x')}},
    {"overlong two bytes", "\xc0\xafx", {Char('x')}},
    {"overlong three bytes", "\xe0\x80\xafx", {Char('x')}},
    {"surrogate", "\xed\xa0\x80x", {Char('x')}},
    {"beyond unicode", "\xf4\x90\x80\x80\xf5x", {Char('x')}},
    {"unfinished utf-8 at the timeout", "\xe2\x96", {}, true},
    {"unfinished alt with utf-8 at the timeout", "\x1b\xe2\x96", {}, true},
    {"esc breaks a utf-8 character", "\xc3\x1b[A\x1b\xc3x", {Scan(0x48), Char('x')}},
    {"a follower of the c1 range in a character", "\xc3\x9c", {Char(0x9A)}},
    // A C1 control starts what its 7-bit form does; alone it is no key.
    {"8-bit csi and ss3 keys", "\x9b" "A\x9b" "5;5~\x8fP\xc2\x9b" "B",
     {Scan(0x48), Scan(0x84), Scan(0x3B), Scan(0x50)}},
    {"8-bit csi alone is dropped", "\x9b", {}, true},
    {"utf-8 csi alone is dropped", "\xc2\x9b", {}, true},
    {"8-bit string introducer alone is dropped", "\x90", {}, true},
    {"other c1 controls are dropped", "\x84\x85\x9c\xc2\x8e" "x", {Char('x')}},
    {"an unfinished 8-bit csi is dropped", "\x9b" "24;8", {}, true},
};
// clang-format on

TEST(KeyDecoder, Table) {
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    KeyDecoder decoder;
    EXPECT_EQ(Decode(decoder, test.bytes, test.then_timeout), test.keys);
    EXPECT_FALSE(decoder.AwaitingMore());
  }
}

TEST(KeyDecoder, WaitsInsideASequenceSplitOverReads) {
  KeyDecoder decoder;
  const std::string_view parts[] = {"\x1b", "[", "1;", "5"};
  for (std::string_view part : parts) {
    SCOPED_TRACE(testing::PrintToString(std::string(part)));
    EXPECT_EQ(Decode(decoder, part, false), std::vector<Key>{});
    EXPECT_TRUE(decoder.AwaitingMore());
  }
  EXPECT_EQ(Decode(decoder, "A", false), std::vector<Key>{Scan(0x8D)});
  EXPECT_FALSE(decoder.AwaitingMore());

  EXPECT_EQ(Decode(decoder, "\xe2\x96", false), std::vector<Key>{});
  EXPECT_TRUE(decoder.AwaitingMore());
  EXPECT_EQ(Decode(decoder, "\x91", false), std::vector<Key>{Char(0xB0)});
  EXPECT_FALSE(decoder.AwaitingMore());
}

// The console waits for the rest of a sequence only while the decoder says
// it is inside one: a report split over reads must say so up to its end.
TEST(KeyDecoder, AReportSplitOverReadsWaitsForItsEnd) {
  for (const Case& test : kCases) {
    if (!test.report) continue;
    SCOPED_TRACE(test.name);
    KeyDecoder decoder;
    for (size_t index = 0; index < test.bytes.size(); ++index) {
      ASSERT_EQ(Decode(decoder, test.bytes.substr(index, 1), false), std::vector<Key>{})
          << "byte " << index;
      ASSERT_EQ(decoder.AwaitingMore(), index + 1 < test.bytes.size()) << "after byte " << index;
    }
  }
}

// A report cut short by the timeout is dropped, whatever part of it came:
// past its first two bytes (three after the Alt prefix), which alone are Esc
// or an Alt key, no part of it is a key.
TEST(KeyDecoder, ATimeoutInsideAReportDropsIt) {
  for (const Case& test : kCases) {
    if (!test.report) continue;
    SCOPED_TRACE(test.name);
    const size_t introducer = test.bytes.starts_with("\x1b\x1b") ? 3 : 2;
    for (size_t length = introducer + 1; length < test.bytes.size(); ++length) {
      KeyDecoder decoder;
      EXPECT_EQ(Decode(decoder, test.bytes.substr(0, length), true), std::vector<Key>{})
          << "after " << length << " bytes";
      EXPECT_FALSE(decoder.AwaitingMore());
    }
  }
}

TEST(KeyDecoder, WithoutUtf8HighBytesAreDropped) {
  KeyDecoder decoder(KeyDecoder::Options{.utf8 = false, .key_strings = {}});
  // clang-format off
  EXPECT_EQ(Decode(decoder, "\xc3\xa9" "a\x82\xff" "b", false),
            (std::vector<Key>{Char('a'), Char('b')}));
  // clang-format on
  EXPECT_FALSE(decoder.AwaitingMore());
}

// In an 8-bit locale a typed byte above 127 is the codeset's character: its
// code page 437 byte where code page 437 has it, nothing where not; with Alt
// it has no PC code.
TEST(KeyDecoder, InAnEightBitLocaleHighBytesAreTheCodesetsCharacters) {
  // clang-format off
  const struct {
    const char* name;
    std::string_view bytes;
    std::vector<Key> keys;
  } kEightBitCases[] = {
      {"an e acute", "t\xE9", {Char('t'), Char(0x82)}},
      {"C cedilla, u umlaut, the pound sign", "\xC7\xFC\xA3", {Char(0x80), Char(0x81), Char(0x9C)}},
      {"the no-break space", "\xA0", {Char(0xFF)}},
      {"A grave and the currency sign, which code page 437 lacks", "a\xC0\xA4" "b",
       {Char('a'), Char('b')}},
      {"UTF-8 bytes read as Latin-1", "\xC3\xA9", {}},
      {"Alt with e acute", "\x1b\xE9z", {Char('z')}},
      {"an 8-bit CSI after Esc, which is no character", "\x1b\x9b" "Az", {Scan(0x48), Char('z')}},
  };
  // clang-format on
  for (const auto& test : kEightBitCases) {
    SCOPED_TRACE(test.name);
    KeyDecoder decoder(
        KeyDecoder::Options{.utf8 = false, .byte_codeset = Latin1Codeset(), .key_strings = {}});
    EXPECT_EQ(Decode(decoder, test.bytes, false), test.keys);
    EXPECT_FALSE(decoder.AwaitingMore());
  }
}

// The terminal's own key strings mean their keys on that terminal, where a
// standard form or a plain byte would read them otherwise; the standard
// forms serve where the terminal's strings are silent.
TEST(KeyDecoder, TerminalKeyStringsWinOverTheStandardForms) {
  struct KeyStringCase {
    std::string_view name;
    std::vector<std::pair<std::string, Key>> key_strings;
    std::string_view bytes;
    std::vector<Key> keys;
  };
  // clang-format off
  const KeyStringCase kKeyStringCases[] = {
      {"a final byte the forms do not know", {{"\x1b[a", Scan(0x48)}}, "\x1b[a", {Scan(0x48)}},
      {"no final byte at all", {{"\x1b[2$", Scan(0x52)}}, "\x1b[2$x", {Scan(0x52), Char('x')}},
      {"a string that begins a standard form ends it",
       {{"\x1b[1", Scan(0x99)}},
       "\x1b[1;5A",
       {Scan(0x99), Char(';'), Char('5'), Char('A')}},
      {"the first of two strings alike", {{"\x1b[a", Scan(0x48)}, {"\x1b[a", Scan(0x50)}}, "\x1b[a",
       {Scan(0x48)}},
      {"an unknown linux letter", {{"\x1b[[Z", Scan(0x44)}}, "\x1b[[Z", {Scan(0x44)}},
      {"over a tilde key", {{"\x1b[11~", Scan(0x99)}}, "\x1b[11~", {Scan(0x99)}},
      {"over a modified key", {{"\x1b[1;5A", Scan(0x99)}}, "\x1b[1;5A", {Scan(0x99)}},
      {"over a linux key", {{"\x1b[[A", Scan(0x99)}}, "\x1b[[A", {Scan(0x99)}},
      {"over a keypad character", {{"\x1bOw", Scan(0x99)}}, "\x1bOw", {Scan(0x99)}},
      {"over a paste marker", {{"\x1b[200~", Scan(0x99)}}, "\x1b[200~x", {Scan(0x99), Char('x')}},
      {"over a focus report", {{"\x1b[O", Scan(0x3D)}}, "\x1b[O", {Scan(0x3D)}},
      {"over alt with a character", {{"\x1b\t", Scan(0x0F)}}, "\x1b\t", {Scan(0x0F)}},
      {"alt with a character without a code", {{"\x1b ", Scan(0x99)}}, "\x1b x",
       {Scan(0x99), Char('x')}},
      {"over a plain byte", {{"\x7f", Scan(0x53)}}, "\x7f\x08", {Scan(0x53), Char(8)}},
      {"the standard forms where the strings are silent", {{"\x1b[11~", Scan(0x99)}},
       "\x1b[12~\x1b[A\x7f", {Scan(0x3C), Scan(0x48), Char(8)}},
      {"esc bracket m with a number", {{"\x1b[M", Scan(0x3B)}}, "\x1b[1Mx", {Char('x')}},
      {"with alt in front the string is another",
       {{"\x1b[a", Scan(0x48)}},
       "\x1b\x1b[ax",
       {Char('x')}},
      {"a string with alt in front", {{"\x1b\x1b[a", Scan(0x98)}}, "\x1b\x1b[a", {Scan(0x98)}},
      {"a string without esc", {{"ab", Scan(0x99)}}, "ab", {Char('a'), Char('b')}},
      {"an 8-bit string in either form", {{"\x9b" "2~", Scan(0x99)}}, "\x9b" "2~\x1b[2~",
       {Scan(0x99), Scan(0x99)}},
  };
  // clang-format on
  for (const KeyStringCase& test : kKeyStringCases) {
    SCOPED_TRACE(test.name);
    KeyDecoder decoder(KeyDecoder::Options{.utf8 = true, .key_strings = test.key_strings});
    EXPECT_EQ(Decode(decoder, test.bytes, false), test.keys);
    EXPECT_FALSE(decoder.AwaitingMore());
  }
}

// An introducer typed by hand (Alt with P, ], X, ^ or _) comes alone: the
// wait passes before the next key, and each is its Alt key. The same
// introducer with bytes after it in the same burst begins a string, which
// gives no key.
TEST(KeyDecoder, AnIntroducerTypedAloneIsAnAltKeyAndWithABurstAString) {
  // clang-format off
  const struct {
    std::string_view introducer;
    Key alt;
  } kIntroducers[] = {
      {"\x1bP", Scan(0x19)}, {"\x1b]", Scan(0x1B)}, {"\x1bX", Scan(0x2D)},
      {"\x1b^", Scan(0x7D)}, {"\x1b_", Scan(0x82)},
  };
  // clang-format on
  for (const auto& [introducer, alt] : kIntroducers) {
    SCOPED_TRACE(testing::PrintToString(std::string(introducer)));
    KeyDecoder decoder;
    EXPECT_EQ(Decode(decoder, introducer, true), std::vector<Key>{alt});
    EXPECT_EQ(Decode(decoder, "D", false), std::vector<Key>{Char('D')});
    EXPECT_EQ(Decode(decoder, std::string(introducer) + "D\x1b\\D", false),
              std::vector<Key>{Char('D')});
    EXPECT_FALSE(decoder.AwaitingMore());
  }
}

// The console waits for the rest of a sequence briefly, for the rest of a
// paste long, and for a first key without limit.
TEST(KeyDecoder, WaitsLongerInsideAPaste) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.WaitMilliseconds(), -1);
  Decode(decoder, "\x1b", false);
  EXPECT_EQ(decoder.WaitMilliseconds(), kEscapeTimeoutMilliseconds);
  Decode(decoder, "[200~", false);
  EXPECT_EQ(decoder.WaitMilliseconds(), kPasteTimeoutMilliseconds);
  Decode(decoder, "a\x1b[", false);
  EXPECT_EQ(decoder.WaitMilliseconds(), kPasteTimeoutMilliseconds);
  Decode(decoder, "201~", false);
  EXPECT_EQ(decoder.WaitMilliseconds(), -1);
}

// A paste whose end marker is lost ends at the wait: what is typed after it
// is keys again.
TEST(KeyDecoder, KeysAfterAPasteThatTimedOutAreKeys) {
  KeyDecoder decoder;
  EXPECT_EQ(Decode(decoder, "\x1b[200~Q", true), std::vector<Key>{Pasted('Q')});
  EXPECT_EQ(Decode(decoder, "Q", false), std::vector<Key>{Char('Q')});
  decoder.Feed(0x1B);
  decoder.Feed('[');
  for (const char byte : std::string_view("200~ab")) decoder.Feed(static_cast<uint8_t>(byte));
  decoder.Clear();
  EXPECT_EQ(Decode(decoder, "Q", false), std::vector<Key>{Char('Q')});
}

// Without UTF-8 a byte of 0x80-0x9F is a C1 control as well.
TEST(KeyDecoder, WithoutUtf8C1ControlsStartTheirSequences) {
  KeyDecoder decoder(KeyDecoder::Options{.utf8 = false, .key_strings = {}});
  // clang-format off
  EXPECT_EQ(Decode(decoder, "\x9b" "24;80R\x90" "1$rD\x9c\x9d" "D\x07\x9f" "D\x9c\x9b" "Ax", false),
            (std::vector<Key>{Scan(0x48), Char('x')}));
  // clang-format on
  EXPECT_EQ(Decode(decoder, "\x9b", true), std::vector<Key>{});
  EXPECT_FALSE(decoder.AwaitingMore());
}

// Without UTF-8 every value of a mouse report is one byte, a lead byte too.
TEST(KeyDecoder, WithoutUtf8AMouseReportIsThreeBytes) {
  KeyDecoder decoder(KeyDecoder::Options{.utf8 = false, .key_strings = {}});
  // clang-format off
  EXPECT_EQ(Decode(decoder, "\x1b[M\xc2\xa0" "DQx", false),
            (std::vector<Key>{Char('Q'), Char('x')}));
  // clang-format on
  EXPECT_FALSE(decoder.AwaitingMore());
}

// A console whose F1 sends ESC [ M does not report the mouse that way.
TEST(KeyDecoder, ATerminalKeyStringEscBracketMIsThatKey) {
  KeyDecoder decoder(KeyDecoder::Options{.utf8 = true, .key_strings = {{"\x1b[M", Scan(0x3B)}}});
  EXPECT_EQ(Decode(decoder, "\x1b[MDQ", false),
            (std::vector<Key>{Scan(0x3B), Char('D'), Char('Q')}));
  EXPECT_FALSE(decoder.AwaitingMore());
}

TEST(KeyDecoder, ClearDropsKeysAndTheUnfinishedSequence) {
  KeyDecoder decoder;
  decoder.Feed('a');
  decoder.Feed(0x1B);
  decoder.Feed('[');
  decoder.Clear();
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_FALSE(decoder.AwaitingMore());
  EXPECT_EQ(Decode(decoder, "A", false), std::vector<Key>{Char('A')});
}

}  // namespace
