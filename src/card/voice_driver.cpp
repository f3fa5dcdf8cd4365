// Our own disk voice driver. It walks the voice file's blocks from the open
// handle while audio out pulls samples, so no more than one pull's worth of
// the file is ever in memory.
//
// The pull runs in the audio context (another thread in the sdl2 backend).
// The main thread hands the walk over by filling it before audio_start and
// takes it back only after audio_stop, which returns once the pull is no
// longer called; in between only the pull touches the walk. Whether the walk
// has ended is the one thing both sides look at, hence atomic.
#include "card/voice_driver.h"

#include <algorithm>
#include <cstring>

#include "card/card_detect.h"
#include "platform/audio.h"
#include "platform/dos.h"
#include "platform/portbus.h"
#include "platform/sound_card_ports.h"
#include "platform/voice_blocks.h"

std::atomic<uint16_t> voice_status;

namespace {

constexpr uint16_t FUNCTION_SET_PORT = 1;
constexpr uint16_t FUNCTION_SET_IRQ = 2;
constexpr uint16_t FUNCTION_INIT = 3;
constexpr uint16_t FUNCTION_SPEAKER = 4;
constexpr uint16_t FUNCTION_STATUS_ADDRESS = 5;
constexpr uint16_t FUNCTION_OUTPUT = 6;
constexpr uint16_t FUNCTION_STOP = 8;
constexpr uint16_t FUNCTION_TERMINATE = 9;

constexpr uint16_t ANSWER_OK = 0;
constexpr uint16_t ANSWER_NO_DSP = 1;
constexpr uint16_t ANSWER_BUSY = 1;
constexpr uint16_t ANSWER_NO_STATUS_WORD = 2;
constexpr uint16_t ANSWER_NOT_VOICE_FILE = 3;
constexpr uint16_t ANSWER_NO_AUDIO = 4;
constexpr uint16_t ANSWER_UNKNOWN_FUNCTION = 0xFFFF;

constexpr int DSP_POLLS = 512;

constexpr size_t HEADER_SIZE = 26;
constexpr char SIGNATURE[] = "Creative Voice File";
constexpr size_t SIGNATURE_SIZE = sizeof SIGNATURE - 1;
constexpr size_t READ_PIECE = 4096;
constexpr uint8_t SILENCE_SAMPLE = 0x80;

struct DriverSettings {
  uint16_t port;
  uint16_t irq;
  uint16_t block_count;
  std::atomic<uint16_t>* status;
  bool output_running;  // audio_start succeeded and audio_stop has not run
};

struct OutputWalk {
  DosFile* file;
  std::atomic<uint16_t>* status;
  uint32_t voice_rate;    // of the last voice data block; continuations keep it
  uint32_t block_rate;    // of the samples in samples_left
  uint32_t samples_left;  // of the current block
  bool silence;           // the current block plays SILENCE_SAMPLE
  bool done;
  // The repeat under way: where its first block starts, how many times it
  // is still to go back there (0xFFFF: for ever), and whether anything
  // played since its start (a repeat of nothing would never end).
  int64_t repeat_from;
  uint16_t repeats_left;
  bool repeating;
  bool repeat_played;
};

DriverSettings driver;
OutputWalk walk;
std::atomic<bool> walk_ended{true};
std::atomic<uint64_t> samples_out{0};

uint32_t length_of(const uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8) | (static_cast<uint32_t>(bytes[2]) << 16);
}

bool read_exactly(DosFile* file, uint8_t* bytes, size_t count) { return dos_read(file, bytes, count) == count; }

bool skip(DosFile* file, uint32_t count) { return dos_seek(file, count, DOS_SEEK_CUR); }

// Reads block heads until one that yields samples; false when the output ends.
bool walk_next_block(OutputWalk* output) {
  for (;;) {
    uint8_t type;
    if (!read_exactly(output->file, &type, 1)) return false;
    uint8_t head[6];
    switch (type) {
      case VOC_BLOCK_VOICE_DATA: {
        if (!read_exactly(output->file, head, 5)) return false;
        if (head[4] != 0) return false;  // packed data is not decoded
        uint32_t length = length_of(head);
        output->voice_rate = time_constant_whole_rate(head[3]);
        if (length < 2) continue;
        output->block_rate = output->voice_rate;
        output->samples_left = length - 2;
        output->silence = false;
        break;
      }
      case VOC_BLOCK_CONTINUATION: {
        if (!read_exactly(output->file, head, 3)) return false;
        uint32_t length = length_of(head);
        // Without a voice data block before it there is no rate to play at.
        if (output->voice_rate == 0) {
          if (!skip(output->file, length)) return false;
          continue;
        }
        output->block_rate = output->voice_rate;
        output->samples_left = length;
        output->silence = false;
        break;
      }
      case VOC_BLOCK_SILENCE: {
        if (!read_exactly(output->file, head, 6)) return false;
        uint32_t length = length_of(head);
        if (length > 3 && !skip(output->file, length - 3)) return false;
        output->block_rate = time_constant_whole_rate(head[5]);
        output->samples_left = (head[3] | (head[4] << 8)) + 1u;
        output->silence = true;
        break;
      }
      case VOC_BLOCK_REPEAT: {
        if (!read_exactly(output->file, head, 3)) return false;
        const uint32_t length = length_of(head);
        uint8_t count[2] = {0, 0};
        if (length >= 2 && !read_exactly(output->file, count, 2)) return false;
        if (length > 2 && !skip(output->file, length - 2)) return false;
        output->repeat_from = dos_tell(output->file);
        output->repeats_left = static_cast<uint16_t>(count[0] | (count[1] << 8));
        output->repeating = output->repeat_from >= 0;
        output->repeat_played = false;
        continue;
      }
      case VOC_BLOCK_REPEAT_END:
        if (!read_exactly(output->file, head, 3)) return false;
        if (!skip(output->file, length_of(head))) return false;
        if (!output->repeating || !output->repeat_played) continue;
        if (output->repeats_left == 0) {
          output->repeating = false;
          continue;
        }
        if (output->repeats_left != 0xFFFF) --output->repeats_left;
        if (!dos_seek(output->file, output->repeat_from, DOS_SEEK_SET)) return false;
        continue;
      case VOC_BLOCK_MARKER:
      case VOC_BLOCK_TEXT:
        if (!read_exactly(output->file, head, 3)) return false;
        if (!skip(output->file, length_of(head))) return false;
        continue;
      default: return false;  // terminator, or a type this format does not know
    }
    if (output->samples_left > 0) {
      output->repeat_played = true;
      return true;
    }
  }
}

}  // namespace

// Every sample of one pull plays at one rate, so a pull ends early where the
// next block's rate differs; that block waits for the next pull.
size_t voice_pull(uint8_t* out, size_t capacity, uint32_t* rate) {
  size_t filled = 0;
  uint32_t pull_rate = walk.block_rate;
  while (filled < capacity && !walk.done) {
    if (walk.samples_left == 0) {
      if (!walk_next_block(&walk)) {
        walk.done = true;
        break;
      }
      if (filled > 0 && walk.block_rate != pull_rate) break;
    }
    if (filled == 0) pull_rate = walk.block_rate;
    size_t piece = std::min({static_cast<size_t>(walk.samples_left), capacity - filled, READ_PIECE});
    if (walk.silence) {
      std::memset(out + filled, SILENCE_SAMPLE, piece);
    } else {
      size_t got = dos_read(walk.file, out + filled, piece);
      if (got < piece) {
        walk.done = true;
        piece = got;
      }
    }
    filled += piece;
    walk.samples_left -= static_cast<uint32_t>(piece);
  }
  samples_out += filled;
  *rate = pull_rate;
  if (filled == 0 && walk.done) {
    if (walk.status) walk.status->store(0);
    walk_ended = true;
  }
  return filled;
}

namespace {

uint8_t dsp_port_in(uint16_t offset) { return port_in(driver.port + offset); }

void dsp_send(uint8_t value) {
  for (int poll = 0; poll < DSP_POLLS; ++poll) {
    if (!(dsp_port_in(DSP_WRITE) & 0x80)) {
      port_out(driver.port + DSP_WRITE, value);
      return;
    }
  }
}

uint16_t dsp_answers_reset() {
  port_out(driver.port + DSP_RESET, 1);
  volatile int pass = 0;
  while (pass < 256) pass = pass + 1;
  port_out(driver.port + DSP_RESET, 0);
  for (int poll = 0; poll < DSP_POLLS; ++poll) {
    if (dsp_port_in(DSP_READ_STATUS) & 0x80) {
      return port_in(driver.port + DSP_READ_DATA) == DSP_RESET_ANSWER ? ANSWER_OK : ANSWER_NO_DSP;
    }
  }
  return ANSWER_NO_DSP;
}

void output_stop() {
  if (driver.output_running) audio_stop();
  driver.output_running = false;
  walk = OutputWalk{};
  walk_ended = true;
  if (driver.status) driver.status->store(0);
}

uint16_t output_start(DosFile* file) {
  if (!driver.status) return ANSWER_NO_STATUS_WORD;
  if (driver.output_running) {
    if (!walk_ended) return ANSWER_BUSY;
    // The last output ran out by itself; audio out is still open.
    audio_stop();
    driver.output_running = false;
  }
  uint8_t header[HEADER_SIZE];
  if (!file || !read_exactly(file, header, HEADER_SIZE)) return ANSWER_NOT_VOICE_FILE;
  if (std::memcmp(header, SIGNATURE, SIGNATURE_SIZE) != 0) return ANSWER_NOT_VOICE_FILE;
  walk = OutputWalk{};
  walk.file = file;
  walk.status = driver.status;
  samples_out = 0;
  walk_ended = false;
  driver.status->store(0);
  driver.status->store(0xFFFF);
  if (!audio_start(voice_pull)) {
    walk = OutputWalk{};
    walk_ended = true;
    driver.status->store(0);
    return ANSWER_NO_AUDIO;
  }
  driver.output_running = true;
  return ANSWER_OK;
}

}  // namespace

void voice_driver_entry(VoiceRegisters* registers) {
  uint16_t answer = ANSWER_OK;
  switch (registers->bx) {
    case FUNCTION_SET_PORT: driver.port = registers->ax; break;
    case FUNCTION_SET_IRQ: driver.irq = registers->ax; break;
    case FUNCTION_INIT:
      driver.block_count = registers->ax;
      answer = dsp_answers_reset();
      break;
    case FUNCTION_SPEAKER: dsp_send(registers->ax ? DSP_SPEAKER_ON : DSP_SPEAKER_OFF); break;
    case FUNCTION_STATUS_ADDRESS: driver.status = registers->status; break;
    case FUNCTION_OUTPUT: answer = output_start(registers->file); break;
    case FUNCTION_STOP: output_stop(); break;
    case FUNCTION_TERMINATE:
      output_stop();
      driver = DriverSettings{};
      break;
    default: answer = ANSWER_UNKNOWN_FUNCTION; break;
  }
  registers->ax = answer;
}

namespace {
uint16_t call(uint16_t function, uint16_t ax) {
  VoiceRegisters registers{ax, function, 0, nullptr, nullptr};
  voice_driver_entry(&registers);
  return registers.ax;
}
}  // namespace

uint16_t voice_init(uint16_t block_count) {
  call(FUNCTION_SET_PORT, card_port);
  call(FUNCTION_SET_IRQ, card_irq.load());
  uint16_t ready = call(FUNCTION_INIT, block_count);
  VoiceRegisters registers{0, FUNCTION_STATUS_ADDRESS, 0, &voice_status, nullptr};
  voice_driver_entry(&registers);
  return ready;
}

void voice_speaker(uint16_t on) { call(FUNCTION_SPEAKER, on); }

uint16_t voice_output(DosFile* file) {
  VoiceRegisters registers{0, FUNCTION_OUTPUT, 0, nullptr, file};
  voice_driver_entry(&registers);
  return registers.ax;
}

void voice_stop() { call(FUNCTION_STOP, 0); }

uint64_t voice_samples_out() { return samples_out.load(); }

void voice_terminate() { call(FUNCTION_TERMINATE, 0); }
