// Fixtures for commands that rewrite the work data: a drawn screen, a work
// file made from given samples, selecting exact sample ranges, and the
// checks every rewritten work file must pass.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "test_support.h"

class WorkDataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  ScratchFolder folder;
};

// A sound of its own, with no history: writes "kopf.tmp" and "daten.tmp"
// holding the samples under the time constant, sets data_length,
// sample_rate and time_constant, and resets the view (drawn).
void load_work_data(const std::vector<uint8_t>& samples, uint8_t time_constant = 165);
// A fresh bus with the card at 0x220 on line 5 and the voice driver started
// on it, as start-up leaves them, for commands that play.
void install_card_and_driver();
// Grows the loaded work data to `length` samples without writing them: the
// file is zero-extended (every new sample is 0, the last zero is the
// terminator); its length field and data_length follow.
void grow_work_data(uint32_t length);
// The samples of "daten.tmp".
std::vector<uint8_t> work_samples();
// Free space in the work folder enough for any effect's own check but too
// little for the history to keep the loaded work file: effects then rewrite
// it in place.
void leave_the_history_no_room();
// Makes the marked section exactly samples start..end-1 (a view and markers
// whose marker indices give those bounds).
void select_samples(uint32_t start, uint32_t end);
// Length = data_length + 33, bytes 27..29 = data_length + 2, last byte 0,
// and (after an effect) the view reset: markers 0 and 639, whole data shown.
::testing::AssertionResult work_file_consistent();
::testing::AssertionResult view_is_reset();
