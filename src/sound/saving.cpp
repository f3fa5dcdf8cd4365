// Speichern: the work data in the chosen format (formats/format_table.h) beside
// the loaded file, and a clip buffer as "PUFF_%03d.VOC" in the current
// folder, both through file_saving.h: a file that is not ours is refused, a
// failed save keeps the file that was there. A save that would replace the
// loaded file with less than it holds asks first; NEIN writes nothing.
#include <cstdio>
#include <string>

#include "core/command_frame.h"
#include "core/editor_state.h"
#include "core/history.h"
#include "core/rebuild.h"
#include "core/work_files.h"
#include "formats/format_table.h"
#include "formats/voc_write.h"
#include "platform/dos.h"
#include "platform/open_file.h"
#include "screen/messages.h"
#include "sound/file_saving.h"
#include "sound/sound_commands.h"

namespace {

constexpr uint64_t SAVE_MARGIN = 50;

struct BufferSource {
  const char* name;
  uint32_t length;
};

// Blocks like those of the play file; an empty buffer still gets one empty
// voice data block, so that the file is a voice file the check accepts.
bool write_buffer_voc(DosFile* destination, uint8_t* buffer, void* context) {
  const BufferSource* buffer_source = static_cast<const BufferSource*>(context);
  const uint8_t time_constant = editor.sound.time_constant;
  OpenFile source(work_open(buffer_source->name, "rb"));
  bool ok = source.is_open() && voc_write_standard_header(destination);
  if (ok && buffer_source->length == 0) ok = voc_write_block_head(destination, 0, time_constant);
  return ok && voc_write_blocks(source, destination, buffer_source->length, PLAY_BLOCK_SAMPLES, time_constant, buffer);
}

std::string buffer_name(const CommandCall& call) { return buffer_file_name(call.buffer_no); }

std::string file_target() { return loaded_file_with_extension(save_format(editor.panel.format_save).extension); }

std::string buffer_target(const CommandCall& call) {
  char name[16];
  std::snprintf(name, sizeof name, "PUFF_%03d.VOC", call.buffer_no);
  return current_folder_file(name);
}

bool refused_for(const std::string& target) {
  const uint8_t refusal = save_refusal(target);
  if (refusal != MSG_NONE) editor.report.message_code = refusal;
  return refusal != MSG_NONE;
}

// The question comes after the refusals: a file that may not be written is
// not worth asking about. NEIN refuses without a box.
bool save_file_refused(const CommandCall&) {
  const std::string target = file_target();
  if (refused_for(target)) return true;
  const SoundFacts kept = facts_of_save(save_format(editor.panel.format_save));
  return save_replaces_loaded(target) && save_loses(editor.sound.file_facts, kept) &&
         question_box(OVERWRITE_QUESTION) != ANSWER_FIRST;
}

// Unlike the other buffer commands, this one does not clear an earlier message.
bool save_buffer_refused(const CommandCall& call) {
  if (work_file_length(buffer_name(call).c_str()) < 0) {
    editor.report.message_code = MSG_NO_BUFFER;
    return true;
  }
  return refused_for(buffer_target(call));
}

uint64_t save_buffer_bytes(const CommandCall& call) {
  return static_cast<uint64_t>(work_file_length(buffer_name(call).c_str()));
}

uint32_t file_target_free_space(const CommandCall&) { return save_free_space(file_target()); }
uint32_t buffer_target_free_space(const CommandCall& call) { return save_free_space(buffer_target(call)); }
bool file_target_shares_work_space(const CommandCall&) { return save_shares_work_space(file_target()); }
bool buffer_target_shares_work_space(const CommandCall& call) { return save_shares_work_space(buffer_target(call)); }

// The saved sound counts as unchanged from now on; where it replaced the
// loaded file, the file holds what the save kept.
WorkResult save_file_work(const CommandWork& work) {
  const FormatSave& format = save_format(editor.panel.format_save);
  const std::string target = file_target();
  const bool over_loaded = save_replaces_loaded(target);
  if (!save_replacing(target, format.export_work, work.first_buffer, nullptr)) return WORK_FAILED;
  if (over_loaded) editor.sound.file_facts = facts_of_save(format);
  history_mark_saved();
  return WORK_DONE;
}

WorkResult save_buffer_work(const CommandWork& work) {
  const std::string name = buffer_name(work.call);
  BufferSource source{name.c_str(), static_cast<uint32_t>(work_file_length(name.c_str()))};
  return work_result(save_replacing(buffer_target(work.call), write_buffer_voc, work.first_buffer, &source));
}

}  // namespace

const CommandFrame SAVE_FILE{.refused = save_file_refused,
                             .free_bytes = data_bytes,
                             .free_margin = SAVE_MARGIN,
                             .free_space = file_target_free_space,
                             .free_space_shared = file_target_shares_work_space,
                             .buffer_timing = BUFFERS_AFTER_PROGRESS,
                             .first_buffer_size = COPY_BUFFER_SIZE,
                             .work = save_file_work};
const CommandFrame SAVE_BUFFER{.refused = save_buffer_refused,
                               .free_bytes = save_buffer_bytes,
                               .free_margin = SAVE_MARGIN,
                               .free_space = buffer_target_free_space,
                               .free_space_shared = buffer_target_shares_work_space,
                               .buffer_timing = BUFFERS_AFTER_PROGRESS,
                               .first_buffer_size = COPY_BUFFER_SIZE,
                               .work = save_buffer_work};
