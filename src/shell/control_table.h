// The control table: every control of the editor one row, with what it
// looks like on the panel (cell, labels, arrow squares, value field), what
// it holds (a scope toggle, a buffer spinner, a format toggle), the
// progress line of its command, the command itself (for a scoped control
// one for the whole sound and one for the section) and its keys. The panel
// is drawn from it, the main loop's dispatch takes its hit areas from it,
// the scope and buffer fields start from it and the keys are looked up in
// it. A new effect is its own file in effects/ and one row here.
#pragma once
#include <array>
#include <cstdint>

#include "core/command_frame.h"
#include "effects/effect_commands.h"
#include "platform/input.h"
#include "screen/fields.h"
#include "screen/panel.h"
#include "shell/control_actions.h"
#include "shell/loop_actions.h"
#include "sound/sound_commands.h"

// In the panel's drawing order: the four columns top to bottom, then the
// fifth; the controls without a cell last.
enum Control : uint8_t {
  CONTROL_VIEW_ALL,
  CONTROL_VIEW_SECTION,
  CONTROL_HALL,
  CONTROL_ECHO,
  CONTROL_RAUMKLANG,
  CONTROL_PLAY,
  CONTROL_FLATTEN,
  CONTROL_CUT,
  CONTROL_LOUDER,
  CONTROL_SOFTER,
  CONTROL_FADE_IN,
  CONTROL_FADE_OUT,
  CONTROL_SLOWER,
  CONTROL_FASTER,
  CONTROL_REVERSE,
  CONTROL_NOISE_FILTER,
  CONTROL_STORE_BUFFER,
  CONTROL_PLAY_BUFFER,
  CONTROL_PACK,
  CONTROL_UNUSED,
  CONTROL_SAVE_BUFFER,
  CONTROL_INSERT_BUFFER,
  CONTROL_OVERWRITE_BUFFER,
  CONTROL_APPEND_BUFFER,
  CONTROL_MARK1,
  CONTROL_MARK2,
  CONTROL_LENGTH,
  CONTROL_MIX,
  CONTROL_RATE,
  CONTROL_LOAD,
  CONTROL_SAVE,
  CONTROL_HELP,
  CONTROL_END,
  CONTROL_UNDO,
  CONTROL_REDO,
  CONTROL_MARK1_LEFT_KEY,
  CONTROL_MARK1_RIGHT_KEY,
  CONTROL_MARK2_LEFT_KEY,
  CONTROL_MARK2_RIGHT_KEY,
  CONTROL_MARK1_HOME,
  CONTROL_MARK2_END,
  CONTROL_ZOOM_IN,
  CONTROL_ZOOM_OUT,
  CONTROL_LOOP_SET,
  CONTROL_LOOP_CLEAR,
  CONTROL_LOOP_PLAY,
  CONTROL_COUNT
};
// The controls before this one have a cell on the panel.
constexpr Control CONTROL_FIRST_WITHOUT_CELL = CONTROL_UNDO;
static_assert(CONTROL_COUNT <= PANEL_SLOTS, "a panel slot for every control");

enum ControlKind : uint8_t {
  CONTROL_PLAIN,       // a click on the cell runs its command or action
  CONTROL_SCOPED,      // a scope toggle; a click runs the command of the scope it shows
  CONTROL_BUFFER,      // a buffer spinner, 1..999; a click runs the command on that buffer
  CONTROL_FORMAT,      // a toggle over the load or save states of the format table; a click runs the command
  CONTROL_STEPS,       // an action on each arrow square, none on the cell
  CONTROL_MARKER,      // a marker: clicks in the wave area and on its arrow squares
  CONTROL_LABEL,       // drawn only
  CONTROL_KEY_ONLY,    // no cell: a command or an action its keys reach
  CONTROL_KEY_SQUARE,  // no cell: its keys click an arrow square of another control
};

// Which buttons an arrow square answers: the left one alone, or either one alone.
enum ButtonRule : uint8_t { LEFT_ALONE, LEFT_OR_RIGHT_ALONE };

using ControlAction = void (*)(const CommandCall& call);
// A marker's own hit test and move: answers whether the poll moved it.
using PointerHandler = bool (*)(uint16_t buttons, int x, int y);

struct ControlRow {
  PanelControl panel;
  ControlKind kind;
  Progress progress = {};
  const CommandFrame* whole = nullptr;    // the command; a scoped control's on the whole sound
  const CommandFrame* section = nullptr;  // a scoped control's on the section
  ControlAction action = nullptr;         // a step of the editor's own (the view, the help, ENDE)
  ControlAction steps[2] = {};            // CONTROL_STEPS: the upper (left) and lower (right) square
  ButtonRule step_buttons = LEFT_ALONE;
  uint8_t PanelState::*format = nullptr;  // CONTROL_FORMAT: the toggle's field
  bool format_is_save = false;            // which of the format table's two lists it steps through
  const void* request = nullptr;          // what its command gets besides (File Laden: its dialog's hooks)
  PointerHandler pointer = nullptr;       // CONTROL_MARKER
  Control target = CONTROL_COUNT;         // CONTROL_KEY_SQUARE: the control and which of its squares
  ArrowSquare square = SQUARE_LEFT;
  KeyStroke keys[2] = {};
};

namespace control_rows {

using namespace panel_layout;

constexpr KeyStroke key(KeyCode code, uint8_t modifiers = MODIFIER_NONE) { return {code, modifiers}; }
constexpr KeyCode letter(char small) { return static_cast<KeyCode>(KEY_A + (small - 'a')); }

constexpr ControlRow command(PanelControl panel, const CommandFrame* frame, Progress progress = {},
                             KeyStroke key = {}) {
  return {.panel = panel, .kind = CONTROL_PLAIN, .progress = progress, .whole = frame, .keys = {key}};
}
constexpr ControlRow action(PanelControl panel, ControlAction run, KeyStroke key = {}) {
  return {.panel = panel, .kind = CONTROL_PLAIN, .action = run, .keys = {key}};
}
constexpr ControlRow scoped_command(PanelControl panel, Progress progress, const CommandFrame* whole,
                                    const CommandFrame* section, KeyStroke key = {}) {
  return {
      .panel = panel, .kind = CONTROL_SCOPED, .progress = progress, .whole = whole, .section = section, .keys = {key}};
}
constexpr ControlRow buffer_command(PanelControl panel, Progress progress, const CommandFrame* frame) {
  return {.panel = panel, .kind = CONTROL_BUFFER, .progress = progress, .whole = frame};
}
constexpr ControlRow format_command(PanelControl panel, uint8_t PanelState::*format, bool is_save,
                                    const CommandFrame* frame, Progress progress, KeyStroke key,
                                    const void* request = nullptr) {
  return {.panel = panel,
          .kind = CONTROL_FORMAT,
          .progress = progress,
          .whole = frame,
          .format = format,
          .format_is_save = is_save,
          .request = request,
          .keys = {key}};
}
constexpr ControlRow steps(PanelControl panel, ControlAction upper, ControlAction lower, ButtonRule buttons) {
  return {.panel = panel, .kind = CONTROL_STEPS, .steps = {upper, lower}, .step_buttons = buttons};
}
constexpr ControlRow marker(PanelControl panel, PointerHandler handler) {
  return {.panel = panel, .kind = CONTROL_MARKER, .pointer = handler};
}
constexpr ControlRow label(PanelControl panel) { return {.panel = panel, .kind = CONTROL_LABEL}; }
constexpr ControlRow keys_only(const CommandFrame* frame, KeyStroke first, KeyStroke second = {}) {
  return {.panel = {}, .kind = CONTROL_KEY_ONLY, .whole = frame, .keys = {first, second}};
}
constexpr ControlRow key_action(ControlAction run, KeyStroke first, KeyStroke second = {}) {
  return {.panel = {}, .kind = CONTROL_KEY_ONLY, .action = run, .keys = {first, second}};
}
// A key that clicks the square as the left button does, with its limits.
constexpr ControlRow key_square(Control target, ArrowSquare square, KeyStroke key) {
  return {.panel = {}, .kind = CONTROL_KEY_SQUARE, .target = target, .square = square, .keys = {key}};
}

constexpr Progress plain(const char* text) { return {text, PROGRESS_PLAIN}; }
constexpr Progress naming_buffer(const char* format) { return {format, PROGRESS_BUFFER}; }
constexpr Progress naming_file(const char* format) { return {format, PROGRESS_FILE}; }

constexpr Progress PLAY_PROGRESS = plain("Daten werden zum Hören vorbereitet.");

// In the order of the enum Control.
inline constexpr ControlRow ROWS[CONTROL_COUNT] = {
    action(two_lines(cell(0, 0), {25, 305, "Anzeige"}, {25, 319, " Alles"}), view_all_action),
    action(two_lines(cell(0, 1), {25, 335, "Anzeige"}, {14, 349, "Ausschnitt"}), view_section_action),
    scoped_command(scoped(cell(0, 2), "   Hall      \x18"), plain("Bitte warten... ( Make Hall )"), &HALL_WHOLE,
                   &HALL_SECTION),
    scoped_command(scoped(cell(0, 3), "   Echo      \x18"), plain("Bitte warten... ( Make Echo )"), &ECHO_WHOLE,
                   &ECHO_SECTION),
    scoped_command(scoped(cell(0, 4), " Raumklang   \x18"), plain("Bitte warten... ( Make Raumklang )"),
                   &RAUMKLANG_WHOLE, &RAUMKLANG_SECTION),
    scoped_command(scoped(cell(0, 5), "   Hören     \x18"), PLAY_PROGRESS, &PLAY_WHOLE, &PLAY_SECTION, key(KEY_SPACE)),

    command(two_lines(cell(1, 0), {134, 305, "Ausschnitt"}, {137, 319, " Glätten"}), &FLATTEN,
            plain("Ausschnitt wird geglättet.")),
    command(two_lines(cell(1, 1), {134, 335, "Ausschnitt"}, {137, 349, "Entfernen"}), &CUT,
            plain("Ausschnitt wird entfernt.")),
    scoped_command(scoped(cell(1, 2), "   Lauter    \x18"), plain("Daten werden lauter gemacht."), &LOUDER, &LOUDER),
    scoped_command(scoped(cell(1, 3), "   Leiser    \x18"), plain("Daten werden leiser gemacht."), &SOFTER, &SOFTER),
    scoped_command(scoped(cell(1, 4), " Einblenden  \x18"), plain("Daten werden eingeblendet."), &FADE_IN, &FADE_IN),
    scoped_command(scoped(cell(1, 5), " Ausblenden  \x18"), plain("Daten werden ausgeblendet."), &FADE_OUT, &FADE_OUT),

    command(two_lines(cell(2, 0), {254, 305, "Ausschnitt"}, {258, 319, "Langsamer"}), &SLOWER,
            plain("Daten werden langsamer gemacht.")),
    command(two_lines(cell(2, 1), {254, 335, "Ausschnitt"}, {258, 349, "Schneller"}), &FASTER,
            plain("Daten werden schneller gemacht.")),
    scoped_command(scoped(cell(2, 2), " Rückwärts   \x18"), plain("Bitte warten... drehe Daten ( Rückwärts )"),
                   &REVERSE, &REVERSE),
    scoped_command(scoped(cell(2, 3), "Rauschfilter \x18"), plain("Daten werden gefiltert."), &NOISE_FILTER,
                   &NOISE_FILTER),
    buffer_command(buffered(cell(2, 4), "  Einlesen   \x18"), naming_buffer("Daten werden in Puffer %03d eingelesen."),
                   &STORE_BUFFER),
    buffer_command(buffered(cell(2, 5), "   Hören     \x18"), PLAY_PROGRESS, &PLAY_BUFFER),

    command({cell(3, 0), {{366, 312, " File Packen"}}, {}, {}}, &PACK, plain("Daten werden gepackt.")),
    label(two_lines(cell(3, 1), {366, 335, "     ???"}, {366, 349, "    ?????"})),
    buffer_command(buffered(cell(3, 2), " Speichern   \x18"),
                   naming_buffer("Speichere Puffer mit Namen: PUFF_%03d.VOC"), &SAVE_BUFFER),
    buffer_command(buffered(cell(3, 3), "  Einfügen   \x18"), naming_buffer("Puffer %03d wird eingefügt."),
                   &INSERT_BUFFER),
    buffer_command(buffered(cell(3, 4), "Übersch. mit \x18"),
                   naming_buffer("Daten werden mit Puffer %03d überschrieben."), &OVERWRITE_BUFFER),
    buffer_command(buffered(cell(3, 5), "  Anfügen    \x18"), naming_buffer("Puffer %03d wird angefügt."),
                   &APPEND_BUFFER),

    // The marker arrows stand left and right of each marker's number.
    marker({{480, 300, 560, 330},
            {{485, 305, " Marke 1"}, {485, 319, "\x1B  000  \x1A"}},
            {{480, 315, 495, 330}, {545, 315, 560, 330}},
            {505, 316, 535, 329, 509, 319}},
           marke1_pointer),
    marker({{560, 300, 639, 330},
            {{573, 305, "Marke 2"}, {565, 319, "\x1B  639  \x1A"}},
            {{560, 315, 575, 330}, {625, 315, 639, 330}},
            {585, 316, 615, 329, 589, 319}},
           marke2_pointer),
    // The screen's edge makes these squares a pixel narrower.
    steps({{480, 330, 639, 360},
           {{486, 335, "    Datenlänge    \x18"}, {486, 349, "  00000000 Byte   \x19"}},
           {{625, 330, 639, 345}, {625, 345, 639, 360}},
           FIELD_LENGTH},
          show_length_in_seconds, show_length_in_bytes, LEFT_ALONE),
    buffer_command(buffered({480, 360, 600, 390}, "Ab Mark1 Mix \x18"),
                   naming_buffer("Daten werden mit Puffer %03d gemixt."), &MIX),
    steps(arrows({480, 390, 600, 420}, {486, 395, "Sample Rate  \x18"}, {486, 409, "             \x19"},
                 {500, 406, 566, 419, 502, 409}),
          rate_up, rate_down, LEFT_OR_RIGHT_ALONE),
    // Both format fields start with the first format's text.
    format_command(arrows({480, 420, 600, 450}, {486, 425, " File Laden  \x18"}, {486, 439, "   PC.VOC    \x19"},
                          {483, 436, 582, 449, 486, 439}),
                   &PanelState::format_load, false, &LOAD, {}, key(letter('o'), MODIFIER_CTRL), &LOAD_DIALOG_HOOKS),
    format_command(arrows({480, 450, 600, 479}, {486, 455, " Speichern   \x18"}, {486, 469, "   PC.VOC    \x19"},
                          {483, 466, 582, 478, 486, 469}),
                   &PanelState::format_save, true, &SAVE_FILE, naming_file("File: %s wird gespeichert."),
                   key(letter('s'), MODIFIER_CTRL)),
    // HILFE and ENDE are written downward, letter by letter.
    action({{600, 360, 639, 420},
            {{616, 365, "H"}, {616, 376, "I"}, {617, 387, "L"}, {617, 398, "F"}, {617, 409, "E"}},
            {},
            {}},
           help_action, key(KEY_F1)),
    action({{600, 420, 639, 479}, {{617, 431, "E"}, {617, 442, "N"}, {617, 453, "D"}, {617, 464, "E"}}, {}, {}},
           end_action),

    keys_only(&UNDO, key(letter('z'), MODIFIER_CTRL)),
    keys_only(&REDO, key(letter('y'), MODIFIER_CTRL), key(letter('z'), MODIFIER_CTRL | MODIFIER_SHIFT)),

    // The markers from the keyboard: Marke 1 with the arrows, Marke 2 with
    // Shift and the arrows, each as its arrow square moves it.
    key_square(CONTROL_MARK1, SQUARE_LEFT, key(KEY_LEFT)),
    key_square(CONTROL_MARK1, SQUARE_RIGHT, key(KEY_RIGHT)),
    key_square(CONTROL_MARK2, SQUARE_LEFT, key(KEY_LEFT, MODIFIER_SHIFT)),
    key_square(CONTROL_MARK2, SQUARE_RIGHT, key(KEY_RIGHT, MODIFIER_SHIFT)),
    key_action(mark1_to_first_column, key(KEY_HOME)),
    key_action(mark2_to_last_column, key(KEY_END)),
    key_action(zoom_in_at_section, key(KEY_PLUS)),
    key_action(zoom_out_at_section, key(KEY_MINUS)),

    key_action(loop_from_section, key(letter('l'), MODIFIER_CTRL)),
    key_action(loop_clear, key(letter('l'), MODIFIER_CTRL | MODIFIER_SHIFT)),
    // Loop playback prepares its play file as Hören does.
    {.panel = {},
     .kind = CONTROL_KEY_ONLY,
     .progress = PLAY_PROGRESS,
     .whole = &PLAY_LOOP,
     .keys = {key(KEY_SPACE, MODIFIER_SHIFT)}},
};

}  // namespace control_rows

inline constexpr const ControlRow (&CONTROLS)[CONTROL_COUNT] = control_rows::ROWS;

// The panel as the main screen draws it: the cells of the table in its order.
inline constexpr std::array<PanelControl, CONTROL_FIRST_WITHOUT_CELL> PANEL = [] {
  std::array<PanelControl, CONTROL_FIRST_WITHOUT_CELL> panel{};
  for (int control = 0; control < CONTROL_FIRST_WITHOUT_CELL; ++control) panel[control] = CONTROLS[control].panel;
  return panel;
}();

static_assert(PANEL[CONTROL_END].cell.x2 == panel_layout::LAST_X, "a row for every control, in order");
