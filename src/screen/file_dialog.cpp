#include "screen/file_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/editor_state.h"
#include "platform/dos.h"
#include "platform/graphics.h"
#include "platform/mouse.h"
#include "screen/file_lists.h"
#include "screen/saved_area.h"

namespace {

constexpr int FILES_PER_PAGE = 30;
constexpr int FOLDERS_PER_PAGE = 12;
constexpr int DRIVE_BOXES = 11;  // A to K
constexpr ScreenRect FILE_PANEL{250, 50, 390, 430};
constexpr ScreenRect FOLDER_PANEL{100, 50, 240, 230};
// DOS kept folder paths to 66 characters; the host may nest deeper, and a
// folder cut short could not be changed back to.
constexpr int FOLDER_PATH_CAPACITY = 260;

struct Dialog {
  const FileFilter* filter;
  FolderLists lists;
  DriveSet drives;
  int file_page;
  int folder_page;
  int selected_row;  // 1..30 on the file page
};

enum ClickKind {
  CLICK_NONE, CLICK_DRIVE, CLICK_FOLDER_ROW, CLICK_FOLDER_DOWN, CLICK_FOLDER_UP,
  CLICK_FILE_ROW, CLICK_FILE_UP, CLICK_FILE_DOWN, CLICK_LADEN, CLICK_ABBRUCH
};

struct Click {
  ClickKind kind;
  int index;  // drive number or row 0..
};

void draw_button(int x1, int y1, int x2, int y2, int fill, const char* label) {
  gfx_set_fill(fill);
  gfx_bar3d(x1, y1, x2, y2, 0);
  gfx_text(x1 + 4, y1 + 4, label);
}

void draw_panels() {
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_set_colour(COLOUR_LIGHT_GREY);
  gfx_bar3d(FILE_PANEL.x1, FILE_PANEL.y1, FILE_PANEL.x2, FILE_PANEL.y2, 0);
  gfx_bar3d(FOLDER_PANEL.x1, FOLDER_PANEL.y1, FOLDER_PANEL.x2, FOLDER_PANEL.y2, 0);
  gfx_set_colour(COLOUR_YELLOW);
  gfx_text(300, 55, "LADEN");
  gfx_text(117, 55, "DISK / ORDNER");
  gfx_set_colour(COLOUR_LIGHT_GREY);
  gfx_line(250, 66, 390, 66);
  gfx_line(250, 392, 390, 392);
  gfx_line(100, 66, 240, 66);
  gfx_line(100, 207, 240, 207);

  gfx_set_colour(COLOUR_YELLOW);
  draw_button(255, 396, 320, 411, COLOUR_BROWN, "   \x18");
  draw_button(320, 396, 385, 411, COLOUR_BROWN, "   \x19");
  draw_button(105, 211, 170, 226, COLOUR_BROWN, "   \x18");
  draw_button(170, 211, 235, 226, COLOUR_BROWN, "   \x19");
  draw_button(255, 411, 320, 426, COLOUR_RED, "ABBRUCH");
  draw_button(320, 411, 385, 426, COLOUR_BLUE, " LADEN");
}

bool drive_offered(const DriveSet& drives, int drive) {
  if (drive == 0) return true;
  if (drive == 1) return drives.count >= 2 && drives.drive_b_present;
  return drives.count > drive;
}

void draw_drive_boxes(const DriveSet& drives) {
  gfx_set_fill(COLOUR_BLUE);
  gfx_set_colour(COLOUR_YELLOW);
  for (int drive = 0; drive < DRIVE_BOXES; ++drive) {
    if (!drive_offered(drives, drive)) continue;
    int top = 71 + 12 * drive;
    gfx_bar3d(103, top, 115, top + 12, 0);
    char letter[2] = {char('A' + drive), '\0'};
    // The narrow I is set one pixel further right to sit in the middle.
    gfx_text(letter[0] == 'I' ? 107 : 106, top + 3, letter);
  }
}

// Drawing right-aligned from here on: the names end at x - 1.
void draw_mark(int row) {
  gfx_set_colour(COLOUR_YELLOW);
  gfx_text(377, 80 + 10 * (row - 1), "\x1B");
}

void draw_file_names(const Dialog& dialog) {
  gfx_set_colour(COLOUR_LIGHT_GREY);
  int first = FILES_PER_PAGE * dialog.file_page;
  for (int row = 0; row < FILES_PER_PAGE && first + row < dialog.lists.file_count; ++row)
    gfx_text(365, 80 + 10 * row, dialog.lists.files[first + row]);
}

void draw_folder_names(const Dialog& dialog) {
  gfx_set_colour(COLOUR_LIGHT_GREY);
  int first = FOLDERS_PER_PAGE * dialog.folder_page;
  for (int row = 0; row < FOLDERS_PER_PAGE && first + row < dialog.lists.folder_count; ++row)
    gfx_text(215, 80 + 10 * row, dialog.lists.folders[first + row]);
}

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
  draw_file_names(*dialog);
  draw_folder_names(*dialog);
  mouse_show();
}

void show_file_page(Dialog* dialog, int page) {
  dialog->file_page = page;
  dialog->selected_row = 1;
  mouse_hide();
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar(255, 75, 385, 390);
  draw_mark(1);
  draw_file_names(*dialog);
  mouse_show();
}

void show_folder_page(Dialog* dialog, int page) {
  dialog->folder_page = page;
  mouse_hide();
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar(117, 75, 239, 205);
  draw_folder_names(*dialog);
  mouse_show();
}

// A row without an entry keeps the selection and only redraws its mark.
void select_file_row(Dialog* dialog, int row) {
  if (FILES_PER_PAGE * dialog->file_page + row < dialog->lists.file_count) dialog->selected_row = row + 1;
  mouse_hide();
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_bar(367, 75, 385, 390);
  draw_mark(dialog->selected_row);
  mouse_show();
}

// The first row of the first page skips the folder's own entry "." and
// goes to the parent "..", as the second row does.
void enter_folder_row(const Dialog& dialog, int row) {
  const FolderLists& lists = dialog.lists;
  int entry = FOLDERS_PER_PAGE * dialog.folder_page + row;
  if (dialog.folder_page == 0 && row == 0 && lists.folder_count > 0 && lists.folders[0][0] == '.' &&
      std::strcmp(lists.folders[0], "..") != 0)
    entry = 1;
  if (entry < lists.folder_count) dos_chdir(lists.folders[entry]);
}

Click hit_control(const Dialog& dialog, int x, int y) {
  const FolderLists& lists = dialog.lists;
  for (int drive = 0; drive < DRIVE_BOXES; ++drive)
    if (rect_contains({104, 72 + 12 * drive, 114, 82 + 12 * drive}, x, y) && drive_offered(dialog.drives, drive))
      return {CLICK_DRIVE, drive};
  for (int row = 0; row < FOLDERS_PER_PAGE; ++row)
    if (rect_contains({121, 78 + 10 * row, 238, 86 + 10 * row}, x, y) && (row < 2 || lists.folder_count > row))
      return {CLICK_FOLDER_ROW, row};
  if (rect_contains({171, 212, 234, 225}, x, y) && lists.folder_count > FOLDERS_PER_PAGE &&
      FOLDERS_PER_PAGE * (dialog.folder_page + 1) < lists.folder_count)
    return {CLICK_FOLDER_DOWN, 0};
  if (rect_contains({106, 212, 169, 225}, x, y) && dialog.folder_page > 0) return {CLICK_FOLDER_UP, 0};
  for (int row = 0; row < FILES_PER_PAGE; ++row)
    if (rect_contains({256, 78 + 10 * row, 384, 86 + 10 * row}, x, y)) return {CLICK_FILE_ROW, row};
  if (rect_contains({255, 396, 319, 410}, x, y) && dialog.file_page > 0) return {CLICK_FILE_UP, 0};
  if (rect_contains({320, 396, 384, 410}, x, y) && FILES_PER_PAGE * (dialog.file_page + 1) < lists.file_count)
    return {CLICK_FILE_DOWN, 0};
  if (rect_contains({320, 411, 384, 425}, x, y) && lists.file_count > 0) return {CLICK_LADEN, 0};
  if (rect_contains({255, 411, 319, 425}, x, y)) return {CLICK_ABBRUCH, 0};
  return {CLICK_NONE, 0};
}

void wait_for_release() {
  uint16_t buttons = 0;
  int x = 0, y = 0;
  do mouse_poll(&buttons, &x, &y);
  while (buttons != 0);
}

// Polls until a finishing button: 1 for " LADEN", 0 for "ABBRUCH".
int run_mouse_loop(Dialog* dialog) {
  for (;;) {
    uint16_t buttons = 0;
    int x = 0, y = 0;
    mouse_poll(&buttons, &x, &y);
    if (buttons == 0) continue;
    Click click = buttons == MOUSE_LEFT ? hit_control(*dialog, x, y) : Click{CLICK_NONE, 0};
    switch (click.kind) {
      case CLICK_FOLDER_DOWN: show_folder_page(dialog, dialog->folder_page + 1); break;
      case CLICK_FOLDER_UP: show_folder_page(dialog, dialog->folder_page - 1); break;
      case CLICK_FILE_ROW: select_file_row(dialog, click.index); break;
      case CLICK_FILE_UP: show_file_page(dialog, dialog->file_page - 1); break;
      case CLICK_FILE_DOWN: show_file_page(dialog, dialog->file_page + 1); break;
      default: break;
    }
    wait_for_release();
    switch (click.kind) {
      case CLICK_DRIVE:
        dos_set_drive(click.index);
        read_folder(dialog);
        break;
      case CLICK_FOLDER_ROW:
        enter_folder_row(*dialog, click.index);
        read_folder(dialog);
        break;
      case CLICK_LADEN: {
        const char* chosen = dialog->lists.files[FILES_PER_PAGE * dialog->file_page + dialog->selected_row - 1];
        std::snprintf(editor.file_name, sizeof editor.file_name, "%s", chosen);
        // Resolved now, while the aliases are those the user saw.
        std::snprintf(editor.host_path, sizeof editor.host_path, "%s", dos_host_path_here(chosen).c_str());
        return 1;
      }
      case CLICK_ABBRUCH: return 0;
      default: break;
    }
  }
}

void build_file_path() {
  std::string folder = dos_getcwd();
  const char* format = !folder.empty() && folder.back() == '\\' ? "%s%s" : "%s\\%s";
  std::snprintf(editor.file_path, sizeof editor.file_path, format, folder.c_str(), editor.file_name);
}

}  // namespace

int file_dialog(const FileFilter& filter) {
  SavedArea file_area = area_save(FILE_PANEL);
  SavedArea folder_area = area_save(FOLDER_PANEL);
  mouse_hide();
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  gfx_set_text_align(ALIGN_LEFT);
  draw_panels();

  Dialog dialog;
  dialog.filter = &filter;
  // A folder removed while it was current cannot be listed; the dialog
  // opens in what is left of it rather than anywhere else.
  dos_chdir_existing();
  int original_drive = dos_get_drive();
  char original_folder[FOLDER_PATH_CAPACITY];
  std::snprintf(original_folder, sizeof original_folder, "%s", dos_getcwd().c_str());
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

  build_file_path();
  dos_set_drive(original_drive);
  dos_chdir(original_folder);
  return result;
}
