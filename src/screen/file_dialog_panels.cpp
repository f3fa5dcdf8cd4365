/*
 * Draws the file dialog from what its caller passes in: two framed panels, the drive boxes, a page
 * of names from either list and the mark beside a file row. draw_panels has to come first, because
 * its filled boxes would cover names, drive boxes or a mark already there. No state is kept here
 * apart from the graphics library's current colour and fill.
 */
#include "screen/file_dialog_panels.h"

#include "core/language.h"
#include "platform/graphics.h"

namespace {

// Sets the fill but not the drawing colour, so the caller selects that first.
void draw_button(int x1, int y1, int x2, int y2, int fill, const char* label) {
  gfx_set_fill(fill);
  gfx_bar3d(x1, y1, x2, y2, 0);
  gfx_text(x1 + 4, y1 + 4, translated(label));
}

// Up to `per_page` names of a list from the page's first, one every ten rows.
void draw_names(const std::vector<std::string>& names, int page, int per_page, int right_edge) {
  gfx_set_colour(COLOUR_LIGHT_GREY);
  // Pages count from 0: page 2 of the files starts at name 60, and a page past the end draws
  // nothing.
  const size_t first = static_cast<size_t>(per_page) * static_cast<size_t>(page);
  for (int row = 0; row < per_page && first + row < names.size(); ++row)
    gfx_text(right_edge, 80 + 10 * row, names[first + row].c_str());
}

}  // namespace

void draw_panels() {
  gfx_set_fill(COLOUR_DARK_GREY);
  gfx_set_colour(COLOUR_LIGHT_GREY);
  gfx_bar3d(FILE_PANEL.x1, FILE_PANEL.y1, FILE_PANEL.x2, FILE_PANEL.y2, 0);
  gfx_bar3d(FOLDER_PANEL.x1, FOLDER_PANEL.y1, FOLDER_PANEL.x2, FOLDER_PANEL.y2, 0);
  gfx_set_colour(COLOUR_YELLOW);
  gfx_text(300, 55, translated("LADEN"));
  gfx_text(117, 55, translated("DISK / ORDNER"));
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

// With a count of 4 and no drive B, this admits A, C and D.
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
    // The place follows from the drive number, so a missing B leaves a gap and C still stands at
    // 95.
    int top = 71 + 12 * drive;
    gfx_bar3d(103, top, 115, top + 12, 0);
    char letter[2] = {char('A' + drive), '\0'};
    // The narrow I is set one pixel further right to sit in the middle.
    gfx_text(letter[0] == 'I' ? 107 : 106, top + 3, letter);
  }
}

void draw_mark(int row) {
  gfx_set_colour(COLOUR_YELLOW);
  // Rows count from 1 here: row 1 lies at 80, level with the first name, and row 30 at 370.
  gfx_text(377, 80 + 10 * (row - 1), "\x1B");
}

void draw_file_names(const FolderLists& lists, int page) { draw_names(lists.files, page, FILES_PER_PAGE, 365); }

void draw_folder_names(const FolderLists& lists, int page) {
  draw_names(lists.folders, page, FOLDERS_PER_PAGE, 215);
}
