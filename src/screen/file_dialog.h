// The file selection dialog: drives and sub-folders on the left, the
// loadable files of the current folder on the right.
#pragma once
#include "screen/file_names.h"
#include "screen/panel.h"
#include "screen/screen_rect.h"

struct FileFilter;

// File Laden's format arrows on the panel, which work while the dialog is
// open: their squares, and the step of the format toggle (a row of the
// control table, shell/), which redraws its field and answers the listing of
// the format it moved to, or nullptr where it goes no further that way.
struct FileDialogHooks {
  ScreenRect format_squares[2];  // SQUARE_UP, SQUARE_DOWN
  const FileFilter* (*format_step)(ArrowSquare square);
};

// Runs until " LADEN" (on a listed file) or "ABBRUCH" is pressed, or
// Return or Esc stands for them: 1 with the chosen name in file_name and
// its host path in host_path, 0 with both unchanged. The files listed are
// those the filter admits; Up and Down move the selected row, Page Up and
// Page Down page the files. With hooks, a click on a format arrow steps the
// format, as Right (up) and Left (down) do, and the files of the new format
// are listed at once, from page 0, row 1. file_path is rebuilt from the folder shown last
// in both cases. The dialog opens in the folder the last one was left in
// (dialog_folder), or in the current folder the first time; the drive and
// folder current at the call are current again on return. A folder that
// was removed gives way to its nearest existing ancestor.
int file_dialog(const FileFilter& filter, const FileDialogHooks* hooks = nullptr);
