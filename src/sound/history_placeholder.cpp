// Stands in for the history until it is built: the keys that call these
// are wired and pressed by the tests already, and change nothing yet. The
// history's own file replaces this one.
#include "sound/history_commands.h"

void undo_command() {}
void redo_command() {}
