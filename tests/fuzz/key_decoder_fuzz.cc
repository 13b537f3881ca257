// The key decoder on arbitrary terminal byte streams.
//
// The first byte sets the decoder up: bit 0 UTF-8 (without it the stream is
// also decoded in ISO-8859-1), bit 1 a set of the terminal's own key strings,
// bits 2-7 how many bytes one read brings (0: all at once). Between reads a decoder still inside a
// sequence times out, as the console has it when nothing more arrives. The stream is also sent as
// the contents of terminal reports, which give no key whatever they hold.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../support/latin1_codeset.h"
#include "fuzz_check.h"
#include "services/console_logic/key_decoder.h"

namespace {

// Key strings of the kind terminfo declares, one without a final byte and
// one that also begins an X10 mouse report.
KeyDecoder::Options DecoderOptions(uint8_t setup) {
  KeyDecoder::Options options;
  options.utf8 = (setup & 1) != 0;
  if ((setup & 2) != 0) {
    options.key_strings = {
        {"\033[2$", Key{0, 0x52}},   {"\033[[A", Key{0, 0x3B}}, {"\033Ow", Key{0, 0x47}},
        {"\033[200x", Key{0, 0x4F}}, {"\033[Z", Key{0, 0x0F}},  {"\033[M", Key{0, 0x3B}},
    };
  }
  return options;
}

// What a byte outside any sequence is, as the decoder documents it.
Key ExpectedPlainKey(uint8_t byte) {
  if (byte == 0x7F || byte == 0x08) return {8, 0};
  if (byte == 0x0D) return {13, 0};
  if (byte == 0x00) return {0, 0x03};
  return {byte, 0};
}

void FeedAll(KeyDecoder& decoder, std::string_view bytes) {
  for (const char byte : bytes) decoder.Feed(static_cast<uint8_t>(byte));
}

// Feeds `stream` in reads of `read_size` bytes and collects the keys.
std::vector<Key> Decode(KeyDecoder& decoder, std::span<const uint8_t> stream, size_t read_size) {
  std::vector<Key> keys;
  for (size_t start = 0; start < stream.size(); start += read_size) {
    const size_t end = std::min(stream.size(), start + read_size);
    for (size_t i = start; i < end; ++i) decoder.Feed(stream[i]);
    if (decoder.AwaitingMore()) decoder.Timeout();
    while (decoder.HasKey()) keys.push_back(decoder.PopKey());
  }
  decoder.Timeout();
  while (decoder.HasKey()) keys.push_back(decoder.PopKey());
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t setup = data[0];
  const KeyDecoder::Options options = DecoderOptions(setup);
  const std::span<const uint8_t> stream(data + 1, size - 1);
  const size_t read_size = (setup >> 2) == 0 ? stream.size() : setup >> 2;

  KeyDecoder decoder(options);
  const std::vector<Key> keys = Decode(decoder, stream, read_size);
  FuzzCheck(!decoder.AwaitingMore(), "nothing is pending after the timeout");

  FuzzCheck(keys.size() <= stream.size(), "every key takes at least one byte");
  for (const Key& key : keys) {
    FuzzCheck(key.character != 0 || key.scan_code != 0,
              "a key without a character has a scan code");
    FuzzCheck(options.utf8 || key.character < 0x80, "without UTF-8 no key is above ASCII");
  }
  // An 8-bit codeset only adds characters above ASCII: without them, its
  // keys are the keys of ASCII alone.
  if (!options.utf8) {
    KeyDecoder::Options latin1_options = options;
    latin1_options.byte_codeset = Latin1Codeset();
    KeyDecoder latin1(latin1_options);
    std::vector<Key> latin1_keys = Decode(latin1, stream, read_size);
    for (const Key& key : latin1_keys) {
      FuzzCheck(key.character < 0x80 || latin1_options.byte_codeset.ByteOf(key.character) >= 0,
                "a key above ASCII is a character of the codeset");
    }
    std::erase_if(latin1_keys, [](const Key& key) { return key.character >= 0x80; });
    FuzzCheck(latin1_keys == keys, "the codeset changes no key but its characters");
  }
  // Without Esc and bytes above ASCII there is no sequence: byte for key.
  const bool plain = std::none_of(stream.begin(), stream.end(),
                                  [](uint8_t byte) { return byte == 0x1B || byte >= 0x80; });
  if (plain) {
    FuzzCheck(keys.size() == stream.size(), "a plain stream gives one key a byte");
    for (size_t i = 0; i < keys.size(); ++i) {
      FuzzCheck(keys[i] == ExpectedPlainKey(stream[i]), "a plain byte gives its own key");
    }
  }

  // After Clear the decoder is as new, whatever it was in the middle of.
  for (const uint8_t byte : stream) decoder.Feed(byte);
  decoder.Clear();
  FuzzCheck(!decoder.HasKey() && !decoder.AwaitingMore(), "Clear leaves nothing");
  FuzzCheck(Decode(decoder, stream, read_size) == keys,
            "after Clear the stream decodes as at first");

  // The stream without the bytes that end a string reply (ESC, BEL, the C1
  // ST), as the body of one of each kind.
  std::string body;
  for (const uint8_t byte : stream) {
    if (byte != 0x1B && byte != 0x07 && byte != 0x9C) body.push_back(static_cast<char>(byte));
  }
  for (const std::string_view introducer : {"\033]11;", "\033P1$r", "\033_G", "\x9d", "\xc2\x90"}) {
    KeyDecoder replies(options);
    FeedAll(replies, introducer);
    FeedAll(replies, body);
    FeedAll(replies, "\033\\");
    FuzzCheck(!replies.HasKey() && !replies.AwaitingMore(), "a string reply gives no key");
  }
  // Any three bytes after ESC [ M are the values of a mouse report: one byte
  // each without UTF-8.
  if (stream.size() >= 3) {
    KeyDecoder mouse(KeyDecoder::Options{.utf8 = false, .key_strings = {}});
    FeedAll(mouse, "\033[M");
    for (size_t i = 0; i < 3; ++i) mouse.Feed(stream[i]);
    FuzzCheck(!mouse.HasKey() && !mouse.AwaitingMore(), "a mouse report gives no key");
  }
  return 0;
}
