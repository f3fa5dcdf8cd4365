#include "screen/file_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/editor_state.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "screen/file_dialog_panels.h"
#include "screen/file_lists.h"
#include "screen/file_names.h"
#include "screen/saved_area.h"

namespace {

// DOS kept folder paths to 66 characters; the host may nest deeper, and a
// folder cut short could not be changed back to.
constexpr int FOLDER_PATH_CAPACITY = 260;

struct Dialog {
  const FileFilter* filter;
  const FileDialogHooks* hooks;
  FolderLists lists;
  DriveSet drives;
  int file_page;
  int folder_page;
  int selected_row;  // 1..30 on the file page
};

enum ClickKind {
  CLICK_NONE,
  CLICK_DRIVE,
  CLICK_FOLDER_ROW,
  CLICK_FOLDER_DOWN,
  CLICK_FOLDER_UP,
  CLICK_FILE_ROW,
  CLICK_FILE_UP,
  CLICK_FILE_DOWN,
  CLICK_LADEN,
  CLICK_ABBRUCH,
  CLICK_FORMAT
};

struct Click {
  ClickKind kind;
  int index;  // drive number, row 0.., or format arrow square
};

// What a control answers when it does nothing.
constexpr int STILL_OPEN = -1;

int file_count(const Dialog& dialog) { return static_cast<int>(dialog.lists.files.size()); }
int folder_count(const Dialog& dialog) { return static_cast<int>(dialog.lists.folders.size()); }

// The entry of a row on the file page, counted from 0.
int file_entry(const Dialog& dialog, int row) { return FILES_PER_PAGE * dialog.file_page + row; }

bool file_page_up_offered(const Dialog& dialog) { return dialog.file_page > 0; }
bool file_page_down_offered(const Dialog& dialog) {
  return FILES_PER_PAGE * (dialog.file_page + 1) < file_count(dialog);
}
bool laden_offered(const Dialog& dialog) { return file_count(dialog) > 0; }

void read_folder(Dialog* dialog) {
  mouse_hide();
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar(255, 75, 389, 390);
  gfx_bar(117, 75, 239, 205);
  mouse_show();

  read_folder_lists(*dialog->filter, &dialog->lists);
  dialog->file_page = 0;
  dialog->folder_page = 0;
  dialog->selected_row = 1;

  mouse_hide();
  gfx_set_text_align(ALIGN_RIGHT);
  draw_mark(1);
  draw_file_names(dialog->lists, 0);
  draw_folder_names(dialog->lists, 0);
  mouse_show();
}

void show_file_page(Dialog* dialog, int page) {
  dialog->file_page = page;
  dialog->selected_row = 1;
  mouse_hide();
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar(255, 75, 385, 390);
  draw_mark(1);
  draw_file_names(dialog->lists, page);
  mouse_show();
}

void show_folder_page(Dialog* dialog, int page) {
  dialog->folder_page = page;
  mouse_hide();
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar(117, 75, 239, 205);
  draw_folder_names(dialog->lists, page);
  mouse_show();
}

// A row without an entry keeps the selection and only redraws its mark.
void select_file_row(Dialog* dialog, int row) {
  if (file_entry(*dialog, row) < file_count(*dialog)) dialog->selected_row = row + 1;
  mouse_hide();
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar(367, 75, 385, 390);
  draw_mark(dialog->selected_row);
  mouse_show();
}

// The first row of the first page skips the folder's own entry "." and
// goes to the parent "..", as the second row does.
void enter_folder_row(const Dialog& dialog, int row) {
  const std::vector<std::string>& folders = dialog.lists.folders;
  int entry = FOLDERS_PER_PAGE * dialog.folder_page + row;
  if (dialog.folder_page == 0 && row == 0 && !folders.empty() && folders[0][0] == '.' && folders[0] != "..") entry = 1;
  if (entry < folder_count(dialog)) dos_chdir(folders[entry].c_str());
}

Click hit_control(const Dialog& dialog, int x, int y) {
  for (int drive = 0; drive < DRIVE_BOXES; ++drive)
    if (rect_contains({104, 72 + 12 * drive, 114, 82 + 12 * drive}, x, y) && drive_offered(dialog.drives, drive))
      return {CLICK_DRIVE, drive};
  for (int row = 0; row < FOLDERS_PER_PAGE; ++row)
    if (rect_contains({121, 78 + 10 * row, 238, 86 + 10 * row}, x, y) && (row < 2 || folder_count(dialog) > row))
      return {CLICK_FOLDER_ROW, row};
  if (rect_contains({171, 212, 234, 225}, x, y) && folder_count(dialog) > FOLDERS_PER_PAGE &&
      FOLDERS_PER_PAGE * (dialog.folder_page + 1) < folder_count(dialog))
    return {CLICK_FOLDER_DOWN, 0};
  if (rect_contains({106, 212, 169, 225}, x, y) && dialog.folder_page > 0) return {CLICK_FOLDER_UP, 0};
  for (int row = 0; row < FILES_PER_PAGE; ++row)
    if (rect_contains({256, 78 + 10 * row, 384, 86 + 10 * row}, x, y)) return {CLICK_FILE_ROW, row};
  if (rect_contains({255, 396, 319, 410}, x, y) && file_page_up_offered(dialog)) return {CLICK_FILE_UP, 0};
  if (rect_contains({320, 396, 384, 410}, x, y) && file_page_down_offered(dialog)) return {CLICK_FILE_DOWN, 0};
  if (rect_contains({320, 411, 384, 425}, x, y) && laden_offered(dialog)) return {CLICK_LADEN, 0};
  if (rect_contains({255, 411, 319, 425}, x, y)) return {CLICK_ABBRUCH, 0};
  for (int square = SQUARE_UP; dialog.hooks != nullptr && square <= SQUARE_DOWN; ++square)
    if (rect_contains(dialog.hooks->format_squares[square], x, y)) return {CLICK_FORMAT, square};
  return {CLICK_NONE, 0};
}

void wait_for_release() {
  uint16_t buttons = 0;
  int x = 0, y = 0;
  do mouse_poll(&buttons, &x, &y);
  while (buttons != 0);
}

// The toggle draws on the panel as on the main screen, left-aligned; the
// names of the lists go on right-aligned.
void step_format(Dialog* dialog, ArrowSquare square) {
  if (dialog->hooks == nullptr) return;
  const GfxSettings settings = gfx_settings();
  gfx_set_text_align(ALIGN_LEFT);
  const FileFilter* filter = dialog->hooks->format_step(square);
  gfx_use_settings(settings);
  if (filter == nullptr) return;
  dialog->filter = filter;
  FolderLists fresh;
  read_folder_lists(*filter, &fresh);
  dialog->lists.files = std::move(fresh.files);
  show_file_page(dialog, 0);
}

// What a click changes at once, while the button is still down.
void act_at_press(Dialog* dialog, const Click& click) {
  switch (click.kind) {
    case CLICK_FORMAT: step_format(dialog, static_cast<ArrowSquare>(click.index)); break;
    case CLICK_FOLDER_DOWN: show_folder_page(dialog, dialog->folder_page + 1); break;
    case CLICK_FOLDER_UP: show_folder_page(dialog, dialog->folder_page - 1); break;
    case CLICK_FILE_ROW: select_file_row(dialog, click.index); break;
    case CLICK_FILE_UP: show_file_page(dialog, dialog->file_page - 1); break;
    case CLICK_FILE_DOWN: show_file_page(dialog, dialog->file_page + 1); break;
    default: break;
  }
}

// What a click does once the button is up: 1 for " LADEN", 0 for
// "ABBRUCH", else STILL_OPEN.
int act_after_release(Dialog* dialog, const Click& click) {
  switch (click.kind) {
    case CLICK_DRIVE:
      dos_set_drive(click.index);
      read_folder(dialog);
      return STILL_OPEN;
    case CLICK_FOLDER_ROW:
      enter_folder_row(*dialog, click.index);
      read_folder(dialog);
      return STILL_OPEN;
    case CLICK_LADEN: {
      const std::string& chosen = dialog->lists.files[file_entry(*dialog, dialog->selected_row - 1)];
      std::snprintf(editor.sound.file_name, sizeof editor.sound.file_name, "%s", chosen.c_str());
      // Resolved now, while the aliases are those the user saw.
      std::snprintf(editor.sound.host_path, sizeof editor.sound.host_path, "%s",
                    dos_host_path_here(chosen.c_str()).c_str());
      return 1;
    }
    case CLICK_ABBRUCH: return 0;
    default: return STILL_OPEN;
  }
}

// Up and Down move the mark one file, onto the next page or the one before
// when it leaves this one; past the first or the last file they do nothing.
void move_selection(Dialog* dialog, int step) {
  const int entry = file_entry(*dialog, dialog->selected_row - 1) + step;
  if (entry < 0 || entry >= file_count(*dialog)) return;
  const int page = entry / FILES_PER_PAGE;
  if (page != dialog->file_page) show_file_page(dialog, page);
  if (dialog->selected_row != entry % FILES_PER_PAGE + 1) select_file_row(dialog, entry % FILES_PER_PAGE);
}

constexpr KeyStroke DIALOG_KEYS[] = {{KEY_ESCAPE, MODIFIER_NONE},  {KEY_RETURN, MODIFIER_NONE},
                                     {KEY_UP, MODIFIER_NONE},      {KEY_DOWN, MODIFIER_NONE},
                                     {KEY_PAGE_UP, MODIFIER_NONE}, {KEY_PAGE_DOWN, MODIFIER_NONE},
                                     {KEY_LEFT, MODIFIER_NONE},    {KEY_RIGHT, MODIFIER_NONE}};

// A key stands for the control it names, under that control's condition.
int act_on_key(Dialog* dialog, KeyCode key) {
  switch (key) {
    case KEY_ESCAPE: return act_after_release(dialog, {CLICK_ABBRUCH, 0});
    case KEY_RETURN: return laden_offered(*dialog) ? act_after_release(dialog, {CLICK_LADEN, 0}) : STILL_OPEN;
    case KEY_PAGE_UP:
      if (file_page_up_offered(*dialog)) act_at_press(dialog, {CLICK_FILE_UP, 0});
      return STILL_OPEN;
    case KEY_PAGE_DOWN:
      if (file_page_down_offered(*dialog)) act_at_press(dialog, {CLICK_FILE_DOWN, 0});
      return STILL_OPEN;
    case KEY_UP: move_selection(dialog, -1); return STILL_OPEN;
    case KEY_DOWN: move_selection(dialog, 1); return STILL_OPEN;
    case KEY_RIGHT: step_format(dialog, SQUARE_UP); return STILL_OPEN;
    case KEY_LEFT: step_format(dialog, SQUARE_DOWN); return STILL_OPEN;
    default: return STILL_OPEN;
  }
}

// Polls until a finishing button or key: 1 for " LADEN", 0 for "ABBRUCH".
// Keys are taken only while no button is down; the dialog's own wait for a
// release keeps them queued meanwhile. Files the user puts into the folder
// from outside (the browser page) show at once: the folder is listed again.
int run_mouse_loop(Dialog* dialog) {
  uint32_t listed_changes = dos_outside_changes();
  for (;;) {
    uint16_t buttons = 0;
    int x = 0, y = 0;
    mouse_poll(&buttons, &x, &y);
    int result = STILL_OPEN;
    if (buttons == 0 && dos_outside_changes() != listed_changes) {
      listed_changes = dos_outside_changes();
      read_folder(dialog);
    }
    if (buttons == 0) {
      result = act_on_key(dialog, input_take_key_of(DIALOG_KEYS).key);
    } else {
      Click click = buttons == MOUSE_LEFT ? hit_control(*dialog, x, y) : Click{CLICK_NONE, 0};
      act_at_press(dialog, click);
      wait_for_release();
      result = act_after_release(dialog, click);
    }
    if (result != STILL_OPEN) return result;
  }
}

}  // namespace

int file_dialog(const FileFilter& filter, const FileDialogHooks* hooks) {
  SavedArea file_area = area_save(FILE_PANEL);
  SavedArea folder_area = area_save(FOLDER_PANEL);
  mouse_hide();
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  gfx_set_text_align(ALIGN_LEFT);
  draw_panels();

  Dialog dialog;
  dialog.filter = &filter;
  dialog.hooks = hooks;
  // A folder removed while it was current cannot be listed; the dialog
  // opens in what is left of it rather than anywhere else.
  dos_chdir_existing();
  int original_drive = dos_get_drive();
  char original_folder[FOLDER_PATH_CAPACITY];
  std::snprintf(original_folder, sizeof original_folder, "%s", dos_getcwd().c_str());
  // The user goes on where the last dialog was left, the same way.
  if (editor.dialog.folder[0] != '\0') dos_chdir_host_nearest(editor.dialog.folder);
  dialog.drives = probe_drives();
  draw_drive_boxes(dialog.drives);
  mouse_show();

  read_folder(&dialog);
  int result = run_mouse_loop(&dialog);

  mouse_hide();
  area_restore(&file_area);
  area_restore(&folder_area);
  gfx_set_text_align(ALIGN_LEFT);
  mouse_show();

  file_path_build(dos_getcwd());
  std::snprintf(editor.dialog.folder, sizeof editor.dialog.folder, "%s", dos_current_host_folder().c_str());
  dos_set_drive(original_drive);
  dos_chdir(original_folder);
  return result;
}
