// Card detection and the interrupt scan against the emulated bus and card.
#include <gtest/gtest.h>

#include "card/card_detect.h"
#include "platform/portbus.h"
#include "platform/sound_card.h"

namespace {

constexpr uint16_t BASE = 0x220;

class CardTest : public testing::Test {
 protected:
  void SetUp() override {
    bus_reset();
    card_port = BASE;
    card_irq = 0;
  }
};

struct DetectCase {
  const char* name;
  void (*install)();
  int expected;
};

TEST_F(CardTest, CardCheckReportsWhatAnswersAtTheBase) {
  const std::vector<DetectCase> cases = {
      {"nothing on the bus", [] {}, 0},
      {"a latch at +6/+A", [] { latch_device_install(BASE); }, CARD_CMS},
      {"a latch in front of a card with FM",
       [] {
         sound_card_install(BASE, 5, true);
         latch_device_install(BASE);
       },
       CARD_CMS + CARD_FM},
      {"DSP and FM", [] { sound_card_install(BASE, 5, true); }, CARD_DSP + CARD_FM},
      {"DSP without FM", [] { sound_card_install(BASE, 5, false); }, CARD_DSP},
      {"card at another base", [] { sound_card_install(BASE + 0x20, 5, true); }, 0},
  };
  for (const DetectCase& test : cases) {
    SCOPED_TRACE(test.name);
    bus_reset();
    test.install();
    EXPECT_EQ(card_check(), test.expected);
  }
}

TEST_F(CardTest, ResetFailsWithoutDspAndPassesWithIt) {
  EXPECT_EQ(dsp_reset(), 1);
  sound_card_install(BASE, 5, false);
  EXPECT_EQ(dsp_reset(), 0);
  // The answer to the reset has been read: nothing is left waiting.
  EXPECT_TRUE(dsp_read().failed);
}

// Routines the scan must put back where it found them.
void earlier_routine_a() { port_out(0x20, 0x20); }
void earlier_routine_b() { port_out(0x20, 0x20); }
void earlier_routine_c() { port_out(0x20, 0x20); }
void earlier_routine_d() { port_out(0x20, 0x20); }

struct ScanCase {
  const char* name;
  int card_line;
  int other_device_line;  // raised at the first read of +0xC; -1 for none
  uint16_t expected;
};

TEST_F(CardTest, IrqScanFindsTheLineAndLeavesControllerAndVectorsAsTheyWere) {
  const std::vector<ScanCase> cases = {
      {"card on line 2", 2, -1, 2},
      {"card on line 3", 3, -1, 3},
      {"card on line 5", 5, -1, 5},
      {"card on line 7", 7, -1, 7},
      // Line 4 stays masked during the scan, so the card's interrupt is lost.
      {"card on a line the scan does not open", 4, -1, 0},
      {"another device raising line 3 first", 4, 3, 3},
  };
  const uint8_t vectors[4] = {0x0A, 0x0B, 0x0D, 0x0F};
  const InterruptRoutine earlier[4] = {earlier_routine_a, earlier_routine_b, earlier_routine_c,
                                       earlier_routine_d};
  for (const ScanCase& test : cases) {
    SCOPED_TRACE(test.name);
    bus_reset();
    sound_card_install(BASE, test.card_line, true);
    if (test.other_device_line >= 0) interrupt_trigger_install(BASE + 0xC, test.other_device_line);
    for (int index = 0; index < 4; ++index) vector_set(vectors[index], earlier[index]);
    uint8_t mask_before = port_in(0x21);

    EXPECT_EQ(irq_scan(), test.expected);
    EXPECT_EQ(card_irq.load(), test.expected);

    EXPECT_EQ(port_in(0x21), mask_before);
    for (int index = 0; index < 4; ++index) EXPECT_EQ(vector_get(vectors[index]), earlier[index]);
    // Every interrupt taken was acknowledged at the controller, and the
    // interrupt flag is back on.
    port_out(0x20, 0x0B);
    EXPECT_EQ(port_in(0x20), 0);
    EXPECT_TRUE(interrupts_disable());
    interrupts_restore(true);
  }
}

// The DSP holds its line up until +0xE is read, so only a scan routine that
// acknowledges the DSP lets a second scan find it again.
TEST_F(CardTest, ScanAcknowledgesTheDsp) {
  sound_card_install(BASE, 5, true);
  ASSERT_EQ(irq_scan(), 5);
  EXPECT_EQ(irq_scan(), 5);
}

}  // namespace
