// Where the program works. Started from a shell, in the current folder,
// which the user chose. Started by the desktop (its menu, or a file manager
// opening a file), the folder the launcher happened to be in means nothing
// to the user: the program works in the user's music folder, or else in the
// home folder.
#pragma once
#include <functional>
#include <string>

// How this process was started, as the host tells it.
struct StartFacts {
  bool input_is_terminal;  // standard input is a terminal
  long process_id;
  // An environment variable's value; nullptr when it is not set.
  std::function<const char*(const char*)> variable;
};

// A desktop launcher gives its child no terminal and marks it: GLib's
// launchers (menus, file managers, gtk-launch) set
// GIO_LAUNCHED_DESKTOP_FILE_PID to the child's own process id, launchers
// with startup notification hand over DESKTOP_STARTUP_ID (X11) or
// XDG_ACTIVATION_TOKEN (Wayland). A program run from a terminal has it on
// standard input, and a process id inherited from a launched ancestor (a
// terminal opened from the menu) names another process.
bool started_by_desktop(const StartFacts& facts);

// The folder to work in when started by the desktop: XDG_MUSIC_DIR of
// user-dirs.dirs in $XDG_CONFIG_HOME (else ~/.config), with $HOME expanded,
// when it names an existing folder that is not the home itself (which is
// how that file says the user has none), else $HOME. "" when HOME is no
// absolute path of an existing folder.
std::string desktop_start_folder(const StartFacts& facts);

// The facts of the running process: its standard input, its id and its
// environment.
StartFacts start_facts_of_this_process();
