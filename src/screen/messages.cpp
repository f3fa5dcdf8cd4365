#include "screen/messages.h"

#include <iterator>

#include "core/editor_state.h"
#include "core/language.h"
#include "core/messages.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/mouse.h"
#include "screen/saved_area.h"

namespace {
constexpr ScreenRect BOX{200, 107, 440, 147};

constexpr ScreenRect WEITER_AREA{290, 126, 350, 142};
// A question's two buttons, as wide as WEITER, either side of the middle.
constexpr ScreenRect QUESTION_AREAS[] = {{226, 126, 286, 142}, {354, 126, 414, 142}};

// A key and the button it stands for.
struct KeyChoice {
  KeyStroke stroke;
  int button;
};

constexpr KeyChoice WEITER_KEYS[] = {{{KEY_ESCAPE, MODIFIER_NONE}, 0}, {{KEY_RETURN, MODIFIER_NONE}, 0}};
constexpr KeyChoice QUESTION_KEYS[] = {{{KEY_RETURN, MODIFIER_NONE}, ANSWER_FIRST},
                                       {{KEY_ESCAPE, MODIFIER_NONE}, ANSWER_SECOND}};

// The button the left button alone is down on; -1 for none.
template <size_t Count>
int button_hit(const ScreenRect (&areas)[Count], uint16_t buttons, int x, int y) {
  if (buttons != MOUSE_LEFT) return -1;
  for (size_t index = 0; index < Count; ++index)
    if (rect_contains(areas[index], x, y)) return static_cast<int>(index);
  return -1;
}

template <size_t Count>
int key_choice(const KeyChoice (&choices)[Count]) {
  KeyStroke strokes[Count];
  for (size_t index = 0; index < Count; ++index) strokes[index] = choices[index].stroke;
  const KeyStroke taken = input_take_key_of(strokes);
  for (const KeyChoice& choice : choices)
    if (taken.key != KEY_NONE && choice.stroke == taken) return choice.button;
  return -1;
}

// Polls until a button is clicked or a key stands for one; answers which.
template <size_t Areas, size_t Keys>
int wait_for_button(const ScreenRect (&areas)[Areas], const KeyChoice (&keys)[Keys]) {
  uint16_t buttons = 0;
  int x = 0, y = 0;
  int by_key = -1;
  int by_click = -1;
  do {
    mouse_poll(&buttons, &x, &y);
    by_key = key_choice(keys);
    by_click = button_hit(areas, buttons, x, y);
  } while (by_key < 0 && by_click < 0);
  if (by_key >= 0) return by_key;
  // A click is let go before the screen goes on; a key has nothing to let go.
  do mouse_poll(&buttons, &x, &y);
  while (buttons != 0);
  return by_click;
}

void draw_box_and_buttons(const ScreenRect* buttons, size_t count, const char* text) {
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_fill(COLOUR_RED);
  gfx_bar3d(BOX.x1, BOX.y1, BOX.x2, BOX.y2, 0);
  gfx_set_fill(COLOUR_BLUE);
  for (size_t index = 0; index < count; ++index)
    gfx_bar3d(buttons[index].x1, buttons[index].y1, buttons[index].x2, buttons[index].y2, 0);
  gfx_text(208, 115, translated(text));
}

// The pointer shown however many windows hid it; answers how many shows
// that took, for lower_pointer to take back.
int lift_pointer() {
  int shows = 0;
  for (; !mouse_visible(); ++shows) mouse_show();
  return shows;
}

void lower_pointer(int shows) {
  for (; shows > 0; --shows) mouse_hide();
}

}  // namespace

void error_box() {
  mouse_hide();
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  SavedArea saved = area_save(BOX);

  const char* text = error_text(editor.report.message_code);
  draw_box_and_buttons(&WEITER_AREA, 1, text != nullptr ? text : "");
  gfx_text(208, 131, translated("           WEITER"));
  mouse_show();

  const ScreenRect weiter[] = {WEITER_AREA};
  wait_for_button(weiter, WEITER_KEYS);

  mouse_hide();
  area_restore(&saved);
  editor.report.message_code = MSG_NONE;
  mouse_show();
}

Answer question_box(const Question& question) {
  const GfxSettings settings = gfx_settings();
  gfx_set_viewport(0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, true);
  gfx_set_text_size(1);
  gfx_set_text_align(ALIGN_LEFT);
  mouse_hide();
  gfx_set_line_style(LINE_SOLID, LINE_NORMAL);
  SavedArea saved = area_save(BOX);

  draw_box_and_buttons(QUESTION_AREAS, std::size(QUESTION_AREAS), question.text);
  gfx_set_text_align(ALIGN_CENTRE);
  const char* labels[] = {question.first, question.second};
  for (size_t index = 0; index < std::size(QUESTION_AREAS); ++index)
    gfx_text((QUESTION_AREAS[index].x1 + QUESTION_AREAS[index].x2 + 1) / 2, 131, translated(labels[index]));
  mouse_show();
  const int shows = lift_pointer();

  const int chosen = wait_for_button(QUESTION_AREAS, QUESTION_KEYS);

  mouse_hide();
  area_restore(&saved);
  mouse_show();
  lower_pointer(shows);
  gfx_use_settings(settings);
  return chosen == ANSWER_FIRST ? ANSWER_FIRST : ANSWER_SECOND;
}

void progress_show(const char* text) {
  mouse_hide();
  gfx_set_colour(COLOUR_YELLOW);
  gfx_set_text_align(ALIGN_CENTRE);
  gfx_set_fill(COLOUR_RED);
  gfx_bar(0, 271, 639, 281);
  gfx_text(320, 273, text);
  gfx_set_text_align(ALIGN_LEFT);
  gfx_flush();  // the command's work starts now and does not poll
}

void progress_clear() {
  gfx_set_fill(COLOUR_BLACK);
  gfx_bar(0, 271, 639, 281);
  mouse_show();
}

void progress_note_show(const char* text) {
  progress_show(translated(text));
  mouse_show();
}

void progress_note_clear() {
  mouse_hide();
  progress_clear();
}
