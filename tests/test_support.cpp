/*
 * Gives the tests temporary folders, voice and wave files built byte by byte, and runs of programs
 * in a child shell. The folder and $TMPDIR guards change state of the whole process (current
 * folder, work folder, environment) and put it back in their destructors, so they must end in the
 * reverse order of their making. The block builders return plain bytes that voc_file strings
 * together behind the header; write_file then puts them where the code under test or the headless
 * program reads them.
 */
#include "test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/history.h"
#include "core/work_files.h"
#include "core/work_folder.h"
#include "platform/os.h"
#include "shell/startup.h"

namespace {
// The tests run the commands as the program does: with the screen's
// progress line and redraw, and the card's driver, handed to the model.
[[maybe_unused]] const bool hooks_installed = (editor_hooks_install(), true);
}  // namespace

// "TQ" and six letters or digits: a valid 8.3 name, so the folder never
// needs an alias and its DOS path is simply C:\TMP\ and the name.
ScratchFolder::ScratchFolder() {
  // mkdtemp writes the six letters into this array, so it must be a writable copy and not a
  // pointer to the literal.
  char pattern[] = "/tmp/tqXXXXXX";
  path = mkdtemp(pattern);
  // Both old folders are noted before the switch; read later, they would name the scratch folder
  // itself.
  previous = std::filesystem::current_path().string();
  std::filesystem::current_path(path);
  previous_work_folder = os_work_folder();
  history_clear();  // its steps belong to the folder left
  // With the work folder equal to the current folder, a test can read a work file such as
  // daten.tmp by its bare name.
  os_work_folder_use(path);
}

// The process leaves the folder before deleting it, so it never stands in a current folder that is
// gone.
ScratchFolder::~ScratchFolder() {
  history_clear();
  std::filesystem::current_path(previous);
  os_work_folder_use(previous_work_folder);
  // The iterator enters a folder only when incremented, so rights added in the loop body come in
  // time for the descent. The error code keeps these calls from throwing, which in a destructor
  // would end the whole test program.
  std::error_code ignored;
  // Read-only folders made by a test must be opened up to be emptied.
  for (auto entry = std::filesystem::recursive_directory_iterator(path, ignored);
       entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored))
    if (entry->is_directory(ignored))
      std::filesystem::permissions(entry->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
  std::filesystem::remove_all(path, ignored);
}

// mkdtemp makes the folder with mode 0700; setting the mode afterwards gives exactly the bits
// asked for, as the umask does not apply to it. The current folder stays as it is.
SpareFolder::SpareFolder(unsigned mode) {
  char pattern[] = "/tmp/tqXXXXXX";
  path = mkdtemp(pattern);
  std::filesystem::permissions(path, static_cast<std::filesystem::perms>(mode));
}

SpareFolder::~SpareFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

// The old value is copied before setenv or unsetenv runs, since the pointer from getenv may not
// survive the change. had_value_ tells a variable that was unset from one that was empty; before_
// is "" in both cases.
TmpdirSetting::TmpdirSetting(const char* value) {
  const char* before = std::getenv("TMPDIR");
  had_value_ = before != nullptr;
  if (had_value_) before_ = before;
  if (value == nullptr)
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", value, 1);
}

TmpdirSetting::~TmpdirSetting() {
  if (had_value_)
    setenv("TMPDIR", before_.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

// tmpdir_ is declared first and so sets $TMPDIR before the body opens the work folder.
RealWorkFolder::RealWorkFolder(const char* tmpdir) : tmpdir_(tmpdir), previous_(os_work_folder()) {
  made_ = work_folder_open();
}

// This body runs before the members are destroyed, so the work folder is closed while $TMPDIR
// still has the test's value.
RealWorkFolder::~RealWorkFolder() {
  work_folder_close();
  os_work_folder_use(previous_);
}

// Subfolders get an entry too, with no bytes, so they look like empty files and count in size(). A
// folder that cannot be opened gives an empty map, because the iterator then starts at its end.
std::map<std::string, std::vector<uint8_t>> folder_contents(const std::string& folder) {
  std::map<std::string, std::vector<uint8_t>> contents;
  std::error_code ignored;
  for (auto entry = std::filesystem::recursive_directory_iterator(folder, ignored);
       entry != std::filesystem::recursive_directory_iterator(); entry.increment(ignored))
    contents[std::filesystem::relative(entry->path(), folder).string()] =
        entry->is_regular_file(ignored) ? read_file(entry->path().string()) : std::vector<uint8_t>{};
  return contents;
}

// A file that is missing reads as empty, without an error, so a test that cares has to check the
// size or the existence.
std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces a file of that name whole. The parent folder must exist already; an empty vector still
// makes an empty file.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> voc_header() {
  // 20 bytes of signature, then three little-endian words: 26, the offset of the first block;
  // 0x010A, version 1.10; and 0x1129, the check value, which is the inverted version plus 0x1234
  // in 16 bits.
  std::vector<uint8_t> header = {'C', 'r', 'e', 'a', 't', 'i', 'v',  'e', ' ', 'V',  'o',  'i',  'c',
                                 'e', ' ', 'F', 'i', 'l', 'e', 0x1A, 26,  0,   0x0A, 0x01, 0x29, 0x11};
  return header;
}

std::vector<uint8_t> voc_voice_block(const std::vector<uint8_t>& samples, uint8_t time_constant, uint8_t pack) {
  // The length counts the time constant and pack byte as well: 1000 samples give 1002, stored as
  // EA 03 00. Three bytes hold it, so 16777213 samples are the most that fit.
  const uint32_t length = static_cast<uint32_t>(samples.size()) + 2;
  std::vector<uint8_t> block = {1,
                                static_cast<uint8_t>(length),
                                static_cast<uint8_t>(length >> 8),
                                static_cast<uint8_t>(length >> 16),
                                time_constant,
                                pack};
  block.insert(block.end(), samples.begin(), samples.end());
  return block;
}

namespace {

// A block of `type` whose length counts `head` and the payload.
std::vector<uint8_t> voc_block(uint8_t type, const std::vector<uint8_t>& head, const std::vector<uint8_t>& payload) {
  const uint32_t length = static_cast<uint32_t>(head.size() + payload.size());
  std::vector<uint8_t> block = {type, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                                static_cast<uint8_t>(length >> 16)};
  block.insert(block.end(), head.begin(), head.end());
  block.insert(block.end(), payload.begin(), payload.end());
  return block;
}

}  // namespace

std::vector<uint8_t> voc_new_voice_block(const std::vector<uint8_t>& payload, uint32_t rate, uint8_t bits,
                                         uint8_t channels, uint16_t codec) {
  // Twelve bytes, the last four reserved as zero. The payload must already be encoded as `codec`
  // says; nothing is converted here.
  const std::vector<uint8_t> head = {static_cast<uint8_t>(rate),
                                     static_cast<uint8_t>(rate >> 8),
                                     static_cast<uint8_t>(rate >> 16),
                                     static_cast<uint8_t>(rate >> 24),
                                     bits,
                                     channels,
                                     static_cast<uint8_t>(codec),
                                     static_cast<uint8_t>(codec >> 8),
                                     0,
                                     0,
                                     0,
                                     0};
  return voc_block(9, head, payload);
}

std::vector<uint8_t> voc_extended_block(uint32_t rate, uint8_t channels, uint8_t pack) {
  // Mono at 8000 Hz gives 65536 - 32000 = 33536, stored as 00 83. The rate times the channels must
  // be at least 3907, or the quotient exceeds 65536 and the subtraction wraps.
  const uint32_t constant = 65536 - 256000000 / (rate * channels);
  return voc_block(
      8,
      {static_cast<uint8_t>(constant), static_cast<uint8_t>(constant >> 8), pack, static_cast<uint8_t>(channels - 1)},
      {});
}

std::vector<uint8_t> voc_silence_block(uint32_t samples, uint8_t time_constant) {
  // The format stores one less than the count: 8000 samples become 7999, stored as 3F 1F. The
  // range is 1 to 65536; 0 would wrap and read as 65536.
  const uint32_t field = samples - 1;
  return voc_block(3, {static_cast<uint8_t>(field), static_cast<uint8_t>(field >> 8), time_constant}, {});
}

// Has no head of its own, so its length is that of the payload alone.
std::vector<uint8_t> voc_continuation_block(const std::vector<uint8_t>& payload) { return voc_block(2, {}, payload); }

std::vector<uint8_t> voc_file(const std::vector<std::vector<uint8_t>>& blocks, bool terminator) {
  std::vector<uint8_t> file = voc_header();
  for (const auto& block : blocks) file.insert(file.end(), block.begin(), block.end());
  // The terminator is a lone type byte 0 without a length, so it adds one byte to the file.
  if (terminator) file.push_back(0);
  return file;
}

std::vector<uint8_t> samples_ramp(size_t count) {
  std::vector<uint8_t> samples(count);
  // Runs 3, 10, 17 up to 255 and then on from 6. As 7 is odd, all 256 values pass before one
  // repeats, so a copy shifted by fewer than 256 bytes shows up.
  for (size_t i = 0; i < count; ++i) samples[i] = static_cast<uint8_t>(i * 7 + 3);
  return samples;
}

namespace {

// `size` may be at most 4, the bytes in `value`: 11025 in four bytes is 11 2B 00 00.
void append_little_endian(std::vector<uint8_t>& bytes, uint32_t value, int size) {
  for (int index = 0; index < size; ++index) bytes.push_back(static_cast<uint8_t>(value >> (8 * index)));
}

// Takes exactly four characters and leaves out the closing null.
void append_text(std::vector<uint8_t>& bytes, const char* text) { bytes.insert(bytes.end(), text, text + 4); }

}  // namespace

std::vector<uint8_t> wav_file(const std::vector<uint8_t>& samples, uint32_t rate) {
  const uint32_t size = static_cast<uint32_t>(samples.size());
  const uint32_t pad = size % 2;  // chunks keep to even lengths
  std::vector<uint8_t> file;
  append_text(file, "RIFF");
  // Counts all that follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
  // chunk's head, the samples and the pad. Five samples give 42 in a file of 50 bytes.
  append_little_endian(file, 36 + size + pad, 4);
  append_text(file, "WAVE");
  append_text(file, "fmt ");
  append_little_endian(file, 16, 4);
  append_little_endian(file, 1, 2);  // PCM
  append_little_endian(file, 1, 2);  // mono
  append_little_endian(file, rate, 4);
  append_little_endian(file, rate, 4);  // bytes a second
  append_little_endian(file, 1, 2);     // bytes a frame
  append_little_endian(file, 8, 2);     // bits a sample
  append_text(file, "data");
  // The pad byte is not counted here, else a reader would take it for a sample.
  append_little_endian(file, size, 4);
  file.insert(file.end(), samples.begin(), samples.end());
  if (pad == 1) file.push_back(0);
  return file;
}

// The script lives outside the folder, which may be read-only, and holds
// nothing of the test's but what the program makes there.
HeadlessRun run_headless(const std::string& folder, const std::string& script, const std::string& tmpdir,
                         const std::string& prefix, const std::string& arguments) {
  char script_pattern[] = "/tmp/tqscriptXXXXXX";
  // mkstemp creates the file and so reserves the name; the descriptor is closed at once because
  // write_file opens it again by path.
  const int script_file = mkstemp(script_pattern);
  if (script_file < 0) return {-1, "no script file"};
  close(script_file);
  chmod(script_pattern, 0644);  // for a run as another user
  const std::string script_path = script_pattern;
  write_file(script_path, std::vector<uint8_t>(script.begin(), script.end()));
  // German whatever the machine's locale: the screens compared are German
  // unless a script says `lang en`.
  const std::string environment =
      "LC_ALL= LC_MESSAGES= LANG= " + (tmpdir.empty() ? std::string() : "TMPDIR='" + tmpdir + "' ");
  // The variables stand before `prefix`, so that command gets them and hands them on. Paths are in
  // single quotes and must contain none; `prefix` and `arguments` are left for the shell to split.
  // Standard error joins the output because popen reads only one stream.
  const std::string command = "cd '" + folder + "' && " + environment + prefix + " '" TONQUIRL_HEADLESS_BINARY "' '" +
                              script_path + "' " + arguments + " 2>&1";
  HeadlessRun run{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  // Read to the end before pclose: a program that fills the pipe would otherwise wait for a
  // reader.
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  // pclose gives a wait status, not the exit code; -1 stands for a shell that did not exit
  // normally.
  const int status = pclose(pipe);
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::remove(script_path.c_str());
  return run;
}

// `folder` must be absolute, as the redirections are resolved after the cd. `command` should be
// one simple command: env covers only its start and the redirections only its end. While it runs,
// out.txt and error.txt lie in the folder, replacing files of those names.
RunAnswer run_apart(const std::string& folder, const std::string& command) {
  const std::string out = folder + "/out.txt", error = folder + "/error.txt";
  const int status = std::system(
      ("cd '" + folder + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + command + " >'" + out + "' 2>'" + error + "'")
          .c_str());
  const std::vector<uint8_t> out_bytes = read_file(out), error_bytes = read_file(error);
  std::remove(out.c_str());
  std::remove(error.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(out_bytes.begin(), out_bytes.end()),
          std::string(error_bytes.begin(), error_bytes.end())};
}
