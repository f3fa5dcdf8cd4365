// The voice driver: its numbered functions, the block walk and the status
// word, played into the headless recorder.
#include <gtest/gtest.h>

#include <utility>

#include "card/card_detect.h"
#include "card/voice_driver.h"
#include "core/messages.h"
#include "effect_test_support.h"
#include "platform/dos.h"
#include "platform/headless/headless.h"
#include "platform/portbus.h"
#include "platform/sound_card.h"
#include "sound/loading.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

// The fixture installs the card at this port and points card_port at it.
// InitAnswersWhetherADspResetsAtThePort moves card_port off it to get a failing init.
constexpr uint16_t BASE = 0x220;

using Bytes = std::vector<uint8_t>;

Bytes bytes_of(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

Bytes filled(size_t count, uint8_t value) { return Bytes(count, value); }

// The count must not exceed the size. Cutting a built block this way leaves its length field
// untouched, so it promises more samples than the file then holds.
Bytes without_last(const Bytes& bytes, size_t count) { return Bytes(bytes.begin(), bytes.end() - count); }

// Builds a block as its type byte, the body's length in three bytes, lowest first, and the body.
// An empty body gives a bare four-byte head with length 0, as the repeat-end block of the walk
// test uses.
Bytes length_block(uint8_t type, const Bytes& body) {
  uint32_t length = static_cast<uint32_t>(body.size());
  return bytes_of(
      {{type, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length >> 16)},
       body});
}

// Takes the raw period field, which is one less than the samples played: 9 stands for ten.
// voc_silence_block, used further down, takes the sample count itself.
Bytes silence_block(uint16_t period, uint8_t time_constant) {
  return length_block(3, {static_cast<uint8_t>(period), static_cast<uint8_t>(period >> 8), time_constant});
}

// A stretch of output at one rate. The defaulted comparison lets whole vectors of runs be compared
// in one expectation.
struct RateRun {
  uint32_t rate;
  size_t count;
  bool operator==(const RateRun&) const = default;
};

class VoiceDriverTest : public testing::Test {
 protected:
  // The port and interrupt have to be set before voice_init, which looks for the card at
  // card_port. The recorder is cleared last, so headless_played holds just what the test itself
  // plays.
  void SetUp() override {
    bus_reset();
    sound_card_install(BASE, 5, true);
    card_port = BASE;
    card_irq = 5;
    ASSERT_EQ(voice_init(16), 0);
    headless_clear_played();
  }
  // A test may end with an output still running, as the refusal test does, so the driver is shut
  // down before the files it reads from are closed.
  void TearDown() override {
    voice_terminate();
    for (DosFile* file : opened) dos_close(file);
  }

  // Numbers the file by how many are open, so several voice files can exist side by side in one
  // test. The handle stays open until TearDown, because the driver goes on reading from it after
  // voice_output has returned.
  DosFile* open_file(const Bytes& content) {
    std::string name = "play" + std::to_string(opened.size()) + ".voc";
    write_file(name, content);
    DosFile* file = dos_open(name.c_str(), "rb");
    opened.push_back(file);
    return file;
  }

  ScratchFolder folder;
  std::vector<DosFile*> opened;
};

// Pulls the running output dry through the driver's own pull, merging pieces
// of equal rate; every piece is checked to be no larger than asked for.
std::pair<Bytes, std::vector<RateRun>> pull_all(size_t capacity) {
  Bytes played;
  std::vector<RateRun> runs;
  Bytes piece(capacity);
  for (;;) {
    uint32_t rate = 0;
    // A pull of zero samples marks the end of the output and is the way out of this loop. The rate
    // comes back with the piece it belongs to.
    size_t got = voice_pull(piece.data(), capacity, &rate);
    if (got == 0) break;
    EXPECT_LE(got, capacity);
    played.insert(played.end(), piece.begin(), piece.begin() + got);
    // Piece borders depend on the capacity and say nothing about the blocks. Merging makes 700
    // samples pulled at most 256 at a time count as one run, and also joins neighbouring blocks of
    // equal rate.
    if (!runs.empty() && runs.back().rate == rate) {
      runs.back().count += got;
    } else {
      runs.push_back({rate, got});
    }
  }
  return {played, runs};
}

TEST_F(VoiceDriverTest, TwoBlocksPlayByteForByteWhileStatusIsSet) {
  Bytes first = samples_ramp(1000);
  Bytes second = filled(500, 0x33);
  DosFile* file = open_file(voc_file({voc_voice_block(first, 166), voc_voice_block(second, 131)}));

  ASSERT_EQ(voice_output(file), 0);
  EXPECT_EQ(voice_status.load(), 0xFFFF);
  // 700 samples end inside the first block of 1000, so the status must still be set. The next
  // drain asks for far more than the 800 left and so runs into the end.
  EXPECT_EQ(headless_audio_drain(700), 700u);
  EXPECT_EQ(voice_status.load(), 0xFFFF);
  headless_audio_drain(1u << 20);
  EXPECT_EQ(headless_played(), bytes_of({first, second}));
  EXPECT_EQ(voice_status.load(), 0);
}

// One block sequence with the samples it should play and the rates they should play at. Expected
// runs are merged as pull_all merges them.
struct WalkCase {
  const char* name;
  Bytes blocks;  // everything after the header
  Bytes expected_samples;
  std::vector<RateRun> expected_runs;
};

// Rates follow from the time constant as 1000000 / (256 - constant): 166 gives 11111, 156 gives
// 10000, 131 gives 8000 and 206 gives 20000. Where a case ends the output early, a playable block
// behind the stopping one shows that nothing after it is reached.
TEST_F(VoiceDriverTest, BlockWalkPlaysSamplesAtTheirRates) {
  const Bytes ramp = samples_ramp(700);
  const Bytes other = filled(300, 0x10);
  const std::vector<WalkCase> cases = {
      {"two voice blocks of different rates",
       bytes_of({voc_voice_block(ramp, 166), voc_voice_block(other, 131), {0}}),
       bytes_of({ramp, other}),
       {{11111, 700}, {8000, 300}}},
      {"continuation keeps the voice rate",
       bytes_of({voc_voice_block(ramp, 156), length_block(2, other), {0}}),
       bytes_of({ramp, other}),
       {{10000, 1000}}},
      {"silence plays period + 1 mid-scale samples at its own rate",
       bytes_of({voc_voice_block(ramp, 156), silence_block(9, 206), length_block(2, other), {0}}),
       bytes_of({ramp, filled(10, 0x80), other}),
       {{10000, 700}, {20000, 10}, {10000, 300}}},
      {"text, marker and repeat blocks are skipped",
       bytes_of({length_block(5, {'h', 'i', 0}),
                 voc_voice_block(ramp, 156),
                 length_block(4, {1, 0}),
                 length_block(6, {2, 0}),
                 length_block(7, {}),
                 voc_voice_block(other, 156),
                 {0}}),
       bytes_of({ramp, other}),
       {{10000, 1000}}},
      {"a packed block ends the output",
       bytes_of({voc_voice_block(ramp, 156), voc_voice_block(other, 156, 1), voc_voice_block(other, 156), {0}}),
       ramp,
       {{10000, 700}}},
      {"an unknown block type ends the output",
       bytes_of({voc_voice_block(ramp, 156), {8, 3, 0, 0, 1, 2, 3}, voc_voice_block(other, 156), {0}}),
       ramp,
       {{10000, 700}}},
      {"the end of the file ends the output", voc_voice_block(ramp, 166), ramp, {{11111, 700}}},
      {"a block cut short by the end of the file plays what is there",
       without_last(voc_voice_block(ramp, 166), 200),
       without_last(ramp, 200),
       {{11111, 500}}},
  };
  for (const WalkCase& test : cases) {
    SCOPED_TRACE(test.name);
    DosFile* file = open_file(bytes_of({voc_header(), test.blocks}));
    // The cases share one driver, so this succeeds only because pull_all ran the previous output
    // to its end and the status went back to 0.
    ASSERT_EQ(voice_output(file), 0);
    auto [played, runs] = pull_all(256);
    EXPECT_EQ(played, test.expected_samples);
    EXPECT_EQ(runs, test.expected_runs);
    EXPECT_EQ(voice_status.load(), 0);
  }
}

// A silence block loads as the samples the card plays for it, so the
// loaded sound plays as the file did.
TEST_F(VoiceDriverTest, ALoadedVoiceFileHoldsWhatTheCardPlaysOfIt) {
  // All four blocks have the same time constant, since the loaded sound has just one rate. The
  // silences stand before and between the voice blocks, so both places are compared.
  const Bytes file = voc_file({voc_silence_block(30, 156), voc_voice_block(samples_ramp(700), 156),
                               voc_silence_block(500, 156), voc_voice_block(filled(300, 0x10), 156)});
  ASSERT_EQ(voice_output(open_file(file)), 0);
  const Bytes played = pull_all(256).first;
  write_file("X.VOC", file);
  choose_file("X.VOC");
  ASSERT_EQ(load_attempt_as(0), MSG_NONE);
  EXPECT_EQ(work_samples(), played);
}

// One changed letter at the start of the signature is enough for a refusal, though the blocks
// behind it are valid. A refused output must leave the status at 0 and give the recorder nothing.
TEST_F(VoiceDriverTest, OutputIsRefusedForAFileThatIsNoVoiceFile) {
  Bytes content = voc_file({voc_voice_block(samples_ramp(100), 166)});
  content[0] = 'c';
  DosFile* file = open_file(content);
  EXPECT_NE(voice_output(file), 0);
  EXPECT_EQ(voice_status.load(), 0);
  EXPECT_EQ(headless_audio_drain(1000), 0u);
}

// Draining 100 of 1000 samples leaves the first output running, so the second is refused. Once the
// rest is drained the driver accepts a new file without another init.
TEST_F(VoiceDriverTest, OutputIsRefusedWhileAnotherPlaysAndAcceptedAfterItEnded) {
  Bytes content = voc_file({voc_voice_block(samples_ramp(1000), 166)});
  ASSERT_EQ(voice_output(open_file(content)), 0);
  headless_audio_drain(100);
  EXPECT_NE(voice_output(open_file(content)), 0);
  headless_audio_drain(1u << 20);
  ASSERT_EQ(voice_status.load(), 0);
  EXPECT_EQ(voice_output(open_file(content)), 0);
  EXPECT_EQ(voice_status.load(), 0xFFFF);
}

// 4000 of the 5000 samples are still to come when the stop arrives. The later drain must get none
// of them, so the recorder stays at 1000.
TEST_F(VoiceDriverTest, StopMidwayClearsStatusAndEndsTheSound) {
  DosFile* file = open_file(voc_file({voc_voice_block(samples_ramp(5000), 166)}));
  ASSERT_EQ(voice_output(file), 0);
  headless_audio_drain(1000);
  voice_stop();
  EXPECT_EQ(voice_status.load(), 0);
  EXPECT_EQ(headless_audio_drain(1u << 20), 0u);
  EXPECT_EQ(headless_played().size(), 1000u);
}

// Undoes the init of SetUp, after which even a valid file is refused. TearDown terminates once
// more, so a second call has to be harmless.
TEST_F(VoiceDriverTest, TerminateForgetsTheStatusWord) {
  voice_terminate();
  DosFile* file = open_file(voc_file({voc_voice_block(samples_ramp(100), 166)}));
  EXPECT_NE(voice_output(file), 0);
}

// The card sits at 0x220, so a reset tried at 0x230 finds no DSP and init answers non-zero. Going
// back to the right port works without reinstalling the card.
TEST_F(VoiceDriverTest, InitAnswersWhetherADspResetsAtThePort) {
  card_port = BASE + 0x10;
  EXPECT_NE(voice_init(16), 0);
  card_port = BASE;
  EXPECT_EQ(voice_init(16), 0);
}

TEST_F(VoiceDriverTest, SpeakerFunctionSwitchesTheDspSpeaker) {
  voice_speaker(1);
  EXPECT_TRUE(sound_card_speaker_on());
  voice_speaker(0);
  EXPECT_FALSE(sound_card_speaker_on());
}

// Calls the entry point with a register block directly, since these numbers are to reach the
// dispatch itself. The answer comes back in ax.
TEST_F(VoiceDriverTest, UnknownFunctionsAnswerAllOnes) {
  for (uint16_t function : {0, 7, 10, 14, 0x100}) {
    SCOPED_TRACE(function);
    VoiceRegisters registers{0, function, 0, nullptr, nullptr};
    voice_driver_entry(&registers);
    EXPECT_EQ(registers.ax, 0xFFFF);
  }
}

}  // namespace
