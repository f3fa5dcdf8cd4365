// The file dialog's drawing: its two panels with their buttons, the drive
// boxes, the selection mark and a page of each list.
#pragma once
#include "screen/file_lists.h"
#include "screen/screen_rect.h"

constexpr int FILES_PER_PAGE = 30;
constexpr int FOLDERS_PER_PAGE = 12;
constexpr int DRIVE_BOXES = 11;  // A to K
constexpr ScreenRect FILE_PANEL{250, 50, 390, 430};
constexpr ScreenRect FOLDER_PANEL{100, 50, 240, 230};

void draw_panels();
// Whether drive `drive` (0 = A) has a box.
bool drive_offered(const DriveSet& drives, int drive);
void draw_drive_boxes(const DriveSet& drives);
// Right-aligned text from here on: the names end at x - 1.
void draw_mark(int row);
void draw_file_names(const FolderLists& lists, int page);
void draw_folder_names(const FolderLists& lists, int page);
