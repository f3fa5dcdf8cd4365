/*
 * Turns the command line into a language choice and one optional path. arguments_read walks the
 * words from left to right and acts on an option as soon as it meets it, so --help ends the
 * program before later words are looked at, while a bad word ahead of it ends the program first.
 * Errors leave through usage_error, which does not return. Once the walk is over, the path is
 * probed for reading and made absolute.
 */
#include "shell/arguments.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/language.h"
#include "platform/host_files.h"
#include "version.h"

namespace {

// Printed by usage_error on standard error and by --help on standard output, where HELP follows
// directly; the closing newline keeps the two apart.
constexpr const char* USAGE =
    "usage: tonquirl [FILE] [--lang de|en]\n"
    "       tonquirl convert [--to voc|sam|wav|raw|iff] [--rate HZ] [--effect NAME]...\n"
    "                        [--loop START:END] [--force] [-o FOLDER] FILE...\n"
    "       tonquirl -h | --help | --version\n";

// What --help says beyond the usage: what FILE does, the keys, where files go.
constexpr const char* HELP =
    "\n"
    "Tonquirl edits 8-bit digitised sound with the mouse, in a 640x480 window.\n"
    "FILE, a voice file (.VOC), an Atari ST sample (.SAM), raw unsigned\n"
    "samples (.RAW) or a sound file of another program (WAV, AIFF, FLAC, Ogg,\n"
    "MP3, Amiga IFF 8SVX), is loaded after the title screen in place of the\n"
    "first file dialog; its format is told by its content, else by its\n"
    "extension. A FILE that cannot be opened is reported on standard error\n"
    "with the reason, then its box and the dialog show; a folder as FILE\n"
    "opens the first dialog in it. A file dropped onto the window is loaded\n"
    "as File Laden loads one, and Speichern writes it back under its own\n"
    "name. The file dialog lists the format File Laden shows; its arrows, or\n"
    "Right and Left, step it while the dialog is open. At \"MIKROFON\", its\n"
    "last state, File Laden records from the default capture device instead,\n"
    "at the Sample Rate field's rate, until the right button, Esc or Space;\n"
    "the recording is named AUFN_NNN.VOC in the folder Tonquirl works in.\n"
    "ENDE and closing the window ask first when the sound changed since it\n"
    "was last loaded or saved (\"Änderungen nicht gespeichert\": ENDE or\n"
    "ZURÜCK); Speichern asks before it replaces the loaded file with less\n"
    "than it holds (\"Original überschreiben ?\": JA or NEIN).\n"
    "\n"
    "Keys:\n"
    "  Ctrl+Z                undo\n"
    "  Ctrl+Y, Ctrl+Shift+Z  redo\n"
    "  Space                 Hören, section or whole sound as its arrows are set;\n"
    "                        while playing or recording: stop\n"
    "  Esc                   while playing or recording: stop; in an error box:\n"
    "                        WEITER; in a question: ZURÜCK or NEIN; in the\n"
    "                        help: ENDE; in the file dialog: ABBRUCH\n"
    "  Return                in an error box: WEITER; in a question: ENDE or JA;\n"
    "                        in the file dialog: LADEN\n"
    "  Up, Down              in the file dialog: move the selected file\n"
    "  Right, Left           in the file dialog: the next or previous format\n"
    "  Page Up, Page Down    in the file dialog: page the file list\n"
    "  Left, Right           Marke 1 one column left or right\n"
    "  Shift+Left, Shift+Right\n"
    "                        Marke 2 one column left or right\n"
    "  Home, End             Marke 1 to the first column, Marke 2 to the last\n"
    "  +, -                  zoom in or out around the middle of the section\n"
    "  F1                    HILFE\n"
    "  Ctrl+O                File Laden\n"
    "  Ctrl+S                Speichern\n"
    "  Ctrl+L                the marked section becomes the sound's loop (kept in\n"
    "                        .VOC and .WAV saves); Ctrl+Shift+L: no loop\n"
    "  Shift+Space           play up to the loop's end, then the loop again and\n"
    "                        again until the right button, Esc or Space\n"
    "  F11, Alt+Return       the window: fullscreen or back\n"
    "A key pressed while a command works waits until it is done.\n"
    "The screens are German, or English when --lang en says so or the first\n"
    "of LC_ALL, LC_MESSAGES and LANG set starts with \"en\"; this text names the\n"
    "buttons by their German labels (File Laden is Load File, Speichern Save,\n"
    "HILFE HELP, ENDE QUIT, WEITER OK, ZURÜCK BACK, JA YES, NEIN NO, MIKROFON\n"
    "MICROPHONE).\n"
    "The mouse wheel over the waveform zooms in (away from you) or out\n"
    "(toward you) around the sample under the pointer; with Shift, or a\n"
    "sideways wheel, it moves the view by a quarter of its width. Anzeige\n"
    "Alles shows the whole sound again.\n"
    "\n"
    "Files:\n"
    "  The sound being edited lives in work files in a private folder\n"
    "  tonquirl-XXXXXX under $TMPDIR (or /tmp), removed at every end. Speichern\n"
    "  writes beside the loaded file, under its name with the extension of the\n"
    "  chosen format; Speichern Puffer writes PUFF_NNN.VOC into the folder\n"
    "  Tonquirl works in, where the file dialog opens first (later where it\n"
    "  was left): the current folder when started from a shell; when started\n"
    "  by the desktop (its menu, a file manager), the music folder named in\n"
    "  ~/.config/user-dirs.dirs if it exists, else the home folder.\n"
    "\n"
    "Converting without a window:\n"
    "  tonquirl convert FILE... loads each FILE as File Laden does and saves it\n"
    "  as Speichern does, as .VOC or --to sam, wav, raw or iff; --rate HZ, the\n"
    "  effects (--effect hall, lauter, ...), -o FOLDER and --force: see\n"
    "  tonquirl convert --help. Exit status 0 when every FILE converted, 1 when\n"
    "  any was refused, 2 for a bad command line.\n"
    "\n"
    "Options:\n"
    "  --lang de|en  the language of the screens: de (German) or en (English);\n"
    "                without it LC_ALL, LC_MESSAGES or LANG starting with \"en\"\n"
    "                gives English, anything else German\n"
    "  -h, --help    this text\n"
    "  --version     the version\n";

// Callers rely on this not returning: arguments_read goes straight on to use the value it has just
// checked, with no else branch.
[[noreturn]] void usage_error(const std::string& argument) {
  std::fprintf(stderr, "tonquirl: %s\n%s", argument.c_str(), USAGE);
  std::exit(2);
}

// Named as the user typed it, for the user; the load that follows refuses
// it with its box all the same.
void tell_unreadable(const std::string& file) {
  // An empty refusal means there is nothing to report. A refusal does not end the program:
  // arguments_read still returns the path.
  const std::string refusal = host_read_refusal(file);
  if (!refusal.empty()) std::fprintf(stderr, "tonquirl: %s: %s\n", file.c_str(), refusal.c_str());
}

void language_choose(const std::string& name) {
  // The starting value is no fallback: a name that language_named refuses ends in usage_error
  // before language_use is reached.
  Language language = LANGUAGE_GERMAN;
  if (!language_named(name.c_str(), &language)) usage_error("--lang takes de or en, not " + name);
  language_use(language);
}

}  // namespace

std::string arguments_read(const std::vector<std::string>& arguments) {
  std::string file;
  // Set by the first -- and not cleared again. Every later word then skips the option tests, so
  // `tonquirl -- -kick.voc` names a file that starts with a dash, and a second -- would itself be
  // taken as FILE.
  bool options_over = false;
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string& argument = arguments[index];
    if (!options_over && argument == "--") {
      options_over = true;
    } else if (!options_over && argument == "--lang") {
      // Has to come before the index moves on: with --lang as the last word, arguments[++index]
      // would read past the end of the vector.
      if (index + 1 == arguments.size()) usage_error("--lang needs de or en");
      // Takes the next word as the name whatever it looks like, and the increment keeps the loop
      // from seeing it again: `--lang --help` hands "--help" to language_choose and prints no
      // help.
      language_choose(arguments[++index]);
    } else if (!options_over && argument.starts_with("--lang=")) {
      // 7 is the length of "--lang=", so `--lang=en` leaves "en"; a bare `--lang=` leaves an empty
      // name for language_choose to judge.
      language_choose(argument.substr(7));
    } else if (!options_over && (argument == "--help" || argument == "-h")) {
      // A FILE given before --help goes unprobed, because tell_unreadable runs after the loop.
      std::printf("%s%s", USAGE, HELP);
      std::exit(0);
    } else if (!options_over && argument == "--version") {
      std::printf("tonquirl %s\n", TONQUIRL_VERSION);
      std::exit(0);
    } else if (!options_over && argument.size() > 1 && argument[0] == '-') {
      usage_error("unknown option " + argument);
    } else if (!file.empty() || argument.empty()) {
      usage_error(argument.empty() ? "an empty FILE" : "one FILE at most");
    } else {
      file = argument;
    }
  }
  if (file.empty()) return file;
  // Waits until the whole line has been accepted, so a later bad option prints its usage error
  // without a message about the file in front of it.
  tell_unreadable(file);
  // Named from the folder started in, which the program may leave.
  std::error_code ignored;
  // The overload with an error_code reports a failure there instead of throwing filesystem_error.
  // lexically_normal works on the text alone and does not follow symbolic links: started in
  // /home/a, `../b/./x.voc` becomes /home/b/x.voc.
  return std::filesystem::absolute(file, ignored).lexically_normal().string();
}
