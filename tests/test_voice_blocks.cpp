// Voice files of every block layout loaded as File Laden loads them: the
// silence blocks of the older walk, and the newer blocks (type 9 in 8 and
// 16 bits, A-law and µ-law, type 8 before type 1 for stereo) through the
// import's rules, hand-built and as SoX and ffmpeg write them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/editor_state.h"
#include "core/messages.h"
#include "core/work_files.h"
#include "effect_test_support.h"
#include "formats/sndfile/sound_import.h"
#include "import_test_support.h"
#include "sound/loading.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Each sample as the 16-bit word of the same level, little-endian.
Bytes words_of(const Bytes& samples) {
  Bytes words;
  for (uint8_t sample : samples) {
    const uint16_t word = static_cast<uint16_t>((sample - 128) * 256);
    words.push_back(static_cast<uint8_t>(word));
    words.push_back(static_cast<uint8_t>(word >> 8));
  }
  return words;
}

// The G.711 decoders (ITU-T's reference), to 16-bit levels.
int a_law_level(uint8_t code) {
  code ^= 0x55;
  int level = (code & 0x0F) << 4;
  const int segment = (code & 0x70) >> 4;
  level += segment == 0 ? 8 : 0x108;
  if (segment > 1) level <<= segment - 1;
  return (code & 0x80) != 0 ? level : -level;
}

int mu_law_level(uint8_t code) {
  code = static_cast<uint8_t>(~code);
  const int level = (((code & 0x0F) << 3) + 0x84) << ((code & 0x70) >> 4);
  return (code & 0x80) != 0 ? 0x84 - level : level - 0x84;
}

// A 16-bit level as the import quantises it without dither.
uint8_t quantised(int level) { return static_cast<uint8_t>(std::clamp(std::floor(level / 256.0 + 128.5), 0.0, 255.0)); }

Bytes every_code() {
  Bytes codes(256);
  for (int code = 0; code < 256; ++code) codes[code] = static_cast<uint8_t>(code);
  return codes;
}

Bytes decoded(int (*level_of)(uint8_t)) {
  Bytes samples;
  for (uint8_t code : every_code()) samples.push_back(quantised(level_of(code)));
  return samples;
}

// Left and right in turn; the right one two steps above where it can be.
Bytes stereo_of(const Bytes& left) {
  Bytes frames;
  for (uint8_t sample : left) {
    frames.push_back(sample);
    frames.push_back(static_cast<uint8_t>(sample < 250 ? sample + 3 : sample));
  }
  return frames;
}

// The two channels averaged, a half step rounded up.
Bytes mixed(const Bytes& frames) {
  Bytes mono;
  for (size_t index = 0; index + 1 < frames.size(); index += 2)
    mono.push_back((frames[index] + frames[index + 1] + 1) / 2);
  return mono;
}

Bytes silence(size_t count) { return Bytes(count, 128); }

// A block whose length field says `fewer` bytes less than it holds.
Bytes short_by(Bytes block, uint32_t fewer) {
  const uint32_t length = (block[1] | (block[2] << 8) | (block[3] << 16)) - fewer;
  for (int index = 0; index < 3; ++index) block[1 + index] = static_cast<uint8_t>(length >> (8 * index));
  return block;
}

struct Loaded {
  uint8_t code;
  uint8_t time_constant;
  Bytes samples;
};

Loaded load_voice_file(const char* name) {
  choose_file(name);
  Loaded loaded{load_attempt_as(0), 0, {}};
  if (loaded.code == MSG_NONE) {
    loaded.time_constant = editor.sound.time_constant;
    loaded.samples = work_samples();
    EXPECT_TRUE(work_file_consistent());
  }
  return loaded;
}

class VoiceBlocksTest : public WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    sound_import_set_dither(false);
  }
  void TearDown() override {
    sound_import_set_dither(true);
    WorkDataTest::TearDown();
  }
};

// A block and `count` silence blocks of 65536 samples behind it.
std::vector<Bytes> with_silence(const Bytes& block, int count) {
  std::vector<Bytes> blocks = {block};
  for (int index = 0; index < count; ++index) blocks.push_back(voc_silence_block(65536, 131));
  return blocks;
}

struct LayoutCase {
  const char* what;
  Bytes file;
  uint8_t code;
  uint8_t time_constant = 0;  // once loaded
  Bytes samples = {};         // once loaded
};

std::vector<LayoutCase> layouts() {
  const Bytes a = samples_ramp(100);
  const Bytes b(50, 200);
  const Bytes odd_silence = {3, 5, 0, 0, 9, 0, 165, 'x', 'y'};  // ten samples, and two bytes its length counts
  Bytes cut = voc_file({voc_new_voice_block(a, 10989, 8, 1, 0)}, false);
  cut.resize(cut.size() - 30);
  return {
      // The older blocks.
      {"silence between two voice data blocks",
       voc_file({voc_voice_block(a, 165), voc_silence_block(500, 165), voc_voice_block(b, 165)}), MSG_NONE, 165,
       joined({a, silence(500), b})},
      {"silence before the first voice data block", voc_file({voc_silence_block(10, 131), voc_voice_block(a, 165)}),
       MSG_NONE, 165, joined({silence(10), a})},
      {"silence of one sample", voc_file({voc_voice_block(a, 165), voc_silence_block(1, 165)}), MSG_NONE, 165,
       joined({a, silence(1)})},
      {"silence whose length counts more than its head", voc_file({voc_voice_block(a, 165), odd_silence}), MSG_NONE,
       165, joined({a, silence(10)})},
      // Type 9.
      {"8-bit at a time constant's rate", voc_file({voc_new_voice_block(a, 10989, 8, 1, 0)}), MSG_NONE, 165, a},
      {"8-bit at 11025 Hz, within 1 % of 10989", voc_file({voc_new_voice_block(a, 11025, 8, 1, 0)}), MSG_NONE, 165, a},
      {"16-bit", voc_file({voc_new_voice_block(words_of(a), 8000, 16, 1, 4)}), MSG_NONE, 131, a},
      {"16-bit, a continuation and silence",
       voc_file({voc_new_voice_block(words_of(a), 8000, 16, 1, 4), voc_continuation_block(words_of(b)),
                 voc_silence_block(20, 131)}),
       MSG_NONE, 131, joined({a, b, silence(20)})},
      {"16-bit as SoX writes it, the length 8 short of the terminator",
       voc_file({short_by(voc_new_voice_block(words_of(a), 8000, 16, 1, 4), 8)}), MSG_NONE, 131, a},
      {"a length 8 short, not before the terminator",
       voc_file({short_by(voc_new_voice_block(Bytes(200, 0x11), 8000, 16, 1, 4), 8), voc_continuation_block(b)}),
       MSG_NOT_VOC},
      {"A-law", voc_file({voc_new_voice_block(every_code(), 8000, 8, 1, 6)}), MSG_NONE, 131, decoded(a_law_level)},
      {"µ-law", voc_file({voc_new_voice_block(every_code(), 8000, 8, 1, 7)}), MSG_NONE, 131, decoded(mu_law_level)},
      {"a later block's rate is not looked at",
       voc_file({voc_new_voice_block(a, 8000, 8, 1, 0), voc_new_voice_block(b, 22050, 8, 1, 0)}), MSG_NONE, 131,
       joined({a, b})},
      {"the file ends inside the samples", cut, MSG_NONE, 165, Bytes(a.begin(), a.begin() + 70)},
      // Type 8 before type 1: its rate and channels stand, the time constant and pack byte of type 1 do not.
      {"type 8 stereo", voc_file({voc_extended_block(8000, 2), voc_voice_block(stereo_of(a), 0, 0)}), MSG_NONE, 131,
       mixed(stereo_of(a))},
      {"type 8 mono", voc_file({voc_extended_block(8000, 1), voc_voice_block(a, 0, 1)}), MSG_NONE, 131, a},
      // Refused.
      {"4-bit ADPCM", voc_file({voc_new_voice_block(a, 8000, 4, 1, 1)}), MSG_PACKED},
      {"Creative's 4-bit ADPCM", voc_file({voc_new_voice_block(a, 8000, 4, 1, 0x200)}), MSG_PACKED},
      {"type 8 with a pack byte", voc_file({voc_extended_block(8000, 1, 1), voc_voice_block(a, 131)}), MSG_PACKED},
      {"a packed type 1 behind a type 9", voc_file({voc_new_voice_block(a, 8000, 8, 1, 0), voc_voice_block(a, 131, 1)}),
       MSG_PACKED},
      {"an unknown codec", voc_file({voc_new_voice_block(a, 8000, 8, 1, 5)}), MSG_UNKNOWN_FORMAT},
      {"16-bit codec with 8 bits", voc_file({voc_new_voice_block(a, 8000, 8, 1, 4)}), MSG_UNKNOWN_FORMAT},
      {"no channels", voc_file({voc_new_voice_block(a, 8000, 8, 0, 0)}), MSG_UNKNOWN_FORMAT},
      {"no rate", voc_file({voc_new_voice_block(a, 0, 8, 1, 0)}), MSG_UNKNOWN_FORMAT},
      {"a rate above the card's clock", voc_file({voc_new_voice_block(a, 1000001, 8, 1, 0)}), MSG_UNKNOWN_FORMAT},
      {"more silence than the longest sound",
       voc_file(with_silence(voc_new_voice_block(words_of(a), 8000, 16, 1, 4), 256)), MSG_TOO_LONG},
      {"mono, then stereo", voc_file({voc_new_voice_block(a, 8000, 8, 1, 0), voc_new_voice_block(a, 8000, 8, 2, 0)}),
       MSG_UNKNOWN_FORMAT},
      {"samples before any sound block", voc_file({voc_continuation_block(a), voc_new_voice_block(a, 8000, 8, 1, 0)}),
       MSG_NOT_VOC},
      {"a block of type 10", voc_file({voc_new_voice_block(a, 8000, 8, 1, 0), {10, 1, 0, 0, 0}}), MSG_NOT_VOC},
      {"a type 8 and no sound", voc_file({voc_extended_block(8000, 2)}), MSG_NOT_VOC},
  };
}

TEST_F(VoiceBlocksTest, EveryLayoutLoadsOrIsRefusedWithItsCode) {
  for (const LayoutCase& item : layouts()) {
    SCOPED_TRACE(item.what);
    load_work_data(samples_ramp(10), 140);
    const Bytes before = read_file(WORK_DATA_FILE);
    write_file("X.VOC", item.file);
    const Loaded loaded = load_voice_file("X.VOC");
    EXPECT_EQ(loaded.code, item.code);
    if (item.code != MSG_NONE) {
      EXPECT_EQ(read_file(WORK_DATA_FILE), before) << "the sound before stays";
      continue;
    }
    EXPECT_EQ(loaded.time_constant, item.time_constant);
    EXPECT_EQ(loaded.samples, item.samples);
  }
}

// The longest sound counts the samples a silence block stands for.
TEST_F(VoiceBlocksTest, SilenceCountsTowardsTheLongestSound) {
  write_file("X.VOC", voc_file(with_silence(voc_voice_block(samples_ramp(1), 165), 256)));
  EXPECT_EQ(load_voice_file("X.VOC").code, MSG_TOO_LONG);
}

// What SoX and ffmpeg write (types 9, 8 and 2, header version 1.20 from
// ffmpeg), loaded as ours, and read by SoX at the rate ours plays.
struct PeerFile {
  const char* name;
  const char* command;    // makes it, with TONES as its sound
  uint8_t time_constant;  // ours
  bool rate_kept;         // 8-bit within 1 %: SoX reads it at its own rate
};

const char* const TONES = "0.5 s of 300 Hz and 1250 Hz";

std::string made_by(const std::string& command, const char* name) {
  if (command.rfind("sox", 0) == 0) return command + " " + name + " synth 0.5 sine 300 sine 1250 vol 0.7";
  return "ffmpeg -v error -y -f lavfi -i 'sine=frequency=300:duration=0.5' -f lavfi -i "
         "'sine=frequency=1250:duration=0.5' -filter_complex amix=inputs=2 " +
         command.substr(std::string("ffmpeg").size()) + " " + name;
}

// SoX's undithered unsigned 8-bit mono of the file, its rate untouched.
Bytes sox_mono_at_own_rate(const std::string& path) {
  const std::string raw = path + ".sox.raw";
  if (!sox_run("'" + path + "' -b 8 -e unsigned -c 1 -D -t raw '" + raw + "'")) return {};
  return read_file(raw);
}

TEST_F(VoiceBlocksTest, FilesOfSoxAndFfmpegAgreeWithSox) {
  if (!sox_available()) GTEST_SKIP() << "sox is not on PATH";
  const bool ffmpeg = std::system("ffmpeg -version >/dev/null 2>&1") == 0;
  const std::vector<PeerFile> files = {
      {"sox_s16.voc", "sox -V1 -n -r 11025 -b 16 -c 1", 165, false},
      {"sox_u8_stereo.voc", "sox -V1 -n -r 11025 -b 8 -c 2", 165, true},
      {"ff_s16.voc", "ffmpeg -ac 1 -ar 11025 -c:a pcm_s16le", 165, false},
      {"ff_s16_stereo.voc", "ffmpeg -ac 2 -ar 22050 -c:a pcm_s16le", 211, false},
      {"ff_u8_stereo.voc", "ffmpeg -ac 2 -ar 11025 -c:a pcm_u8", 165, true},
      {"ff_alaw.voc", "ffmpeg -ac 1 -ar 8000 -c:a pcm_alaw", 131, false},
      {"ff_mulaw.voc", "ffmpeg -ac 1 -ar 8000 -c:a pcm_mulaw", 131, false},
  };
  for (const PeerFile& file : files) {
    SCOPED_TRACE(file.name);
    if (!ffmpeg && std::string(file.command).rfind("ffmpeg", 0) == 0) continue;  // tools/install-deps brings it
    ASSERT_EQ(std::system(made_by(file.command, file.name).c_str()), 0) << TONES;
    const Loaded ours = load_voice_file(file.name);
    ASSERT_EQ(ours.code, MSG_NONE);
    EXPECT_EQ(ours.time_constant, file.time_constant);
    const Bytes theirs =
        file.rate_kept ? sox_mono_at_own_rate(file.name) : sox_converted(file.name, file.time_constant);
    ASSERT_FALSE(theirs.empty());
    // The resamplers end a few samples apart, and SoX reads its own 16-bit
    // files four samples short (it writes their block length 8 bytes short).
    EXPECT_NEAR(double(ours.samples.size()), double(theirs.size()), 6.0);
    const size_t common = std::min(ours.samples.size(), theirs.size()) - 64;
    size_t same = 0;
    for (size_t index = 0; index < common; ++index) {
      EXPECT_LE(std::abs(int(ours.samples[index]) - int(theirs[index])), 1) << "sample " << index;
      same += ours.samples[index] == theirs[index];
    }
    EXPECT_GE(same * 100, common * 90) << same << " of " << common << " the same";
  }
}

}  // namespace
