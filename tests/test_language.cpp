// English beside German: the language each setting gives, every text of
// the catalogue against the room of its place, every text of the program's
// tables in the catalogue, and the English screens as a user meets them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/language.h"
#include "core/messages.h"
#include "formats/format_table.h"
#include "platform/graphics.h"
#include "screen/help_pages.h"
#include "screen/panel.h"
#include "screen_snapshot.h"
#include "shell/control_table.h"
#include "test_support.h"

namespace {

// ---- The language of the environment

// Sets the three variables for the test's life and puts them back after.
class LocaleVariables {
 public:
  LocaleVariables(const char* lc_all, const char* lc_messages, const char* lang) {
    const char* values[] = {lc_all, lc_messages, lang};
    for (int index = 0; index < 3; ++index) {
      const char* old = std::getenv(NAMES[index]);
      before_[index] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
      if (values[index] != nullptr)
        setenv(NAMES[index], values[index], 1);
      else
        unsetenv(NAMES[index]);
    }
  }
  ~LocaleVariables() {
    for (int index = 0; index < 3; ++index)
      if (before_[index])
        setenv(NAMES[index], before_[index]->c_str(), 1);
      else
        unsetenv(NAMES[index]);
  }

 private:
  static constexpr const char* NAMES[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> before_[3];
};

struct EnvironmentCase {
  const char* lc_all;
  const char* lc_messages;
  const char* lang;
  Language expected;
};

TEST(Language, TheFirstVariableSetDecidesAndOnlyEnGivesEnglish) {
  const EnvironmentCase cases[] = {
      {nullptr, nullptr, nullptr, LANGUAGE_GERMAN},
      {nullptr, nullptr, "en_US.UTF-8", LANGUAGE_ENGLISH},
      {nullptr, nullptr, "en", LANGUAGE_ENGLISH},
      {nullptr, nullptr, "de_DE.UTF-8", LANGUAGE_GERMAN},
      {nullptr, nullptr, "C", LANGUAGE_GERMAN},
      {nullptr, nullptr, "POSIX", LANGUAGE_GERMAN},
      {nullptr, nullptr, "fr_FR.UTF-8", LANGUAGE_GERMAN},
      {nullptr, "en_GB.UTF-8", "de_DE.UTF-8", LANGUAGE_ENGLISH},
      {nullptr, "C", "en_US.UTF-8", LANGUAGE_GERMAN},
      {"de_DE.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", LANGUAGE_GERMAN},
      {"en_US.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", LANGUAGE_ENGLISH},
      {"", "", "en_US.UTF-8", LANGUAGE_ENGLISH},  // an empty variable counts as unset
  };
  for (const EnvironmentCase& test : cases) {
    SCOPED_TRACE(std::string(test.lc_all ? test.lc_all : "-") + " " + (test.lc_messages ? test.lc_messages : "-") +
                 " " + (test.lang ? test.lang : "-"));
    LocaleVariables variables(test.lc_all, test.lc_messages, test.lang);
    EXPECT_EQ(language_of_environment(), test.expected);
  }
}

TEST(Language, GermanLooksNothingUp) {
  const char* text = "  Puffer nicht Vorhanden !  ";
  language_use(LANGUAGE_GERMAN);
  EXPECT_EQ(translated(text), text);
  language_use(LANGUAGE_ENGLISH);
  EXPECT_STREQ(translated(text), "  Buffer does not exist !   ");
  EXPECT_STREQ(translated("kein Eintrag"), "kein Eintrag");  // no entry: the German text
  language_use(LANGUAGE_GERMAN);
}

// ---- The catalogue

bool is_arrow(unsigned char byte) { return byte >= 0x18 && byte <= 0x1B; }

// The characters a text takes on the screen once its format is filled in:
// a buffer number has three digits, a file name up to 12 characters, the
// free heap up to 5 digits; the line feeds of a text-mode message take
// none.
std::string as_shown(const char* text) {
  std::string shown;
  for (const char* at = text; *at != '\0'; ++at) {
    if (*at == '\n') continue;
    if (std::strncmp(at, "%03d", 4) == 0) {
      shown += "001";
      at += 3;
    } else if (std::strncmp(at, "%09.3f", 6) == 0) {
      shown += "00001.000";
      at += 5;
    } else if (std::strncmp(at, "%s", 2) == 0) {
      shown += "ABCDEFGH.VOC";
      at += 1;
    } else if (std::strncmp(at, "%u", 2) == 0) {
      shown += "65535";
      at += 1;
    } else if ((static_cast<unsigned char>(*at) & 0xC0) != 0x80) {
      shown += *at;  // one character for each UTF-8 lead byte
    }
  }
  return shown;
}

// The columns the arrows of a text stand in.
std::vector<size_t> arrow_columns(const char* text) {
  const std::string shown = as_shown(text);
  std::vector<size_t> columns;
  for (size_t column = 0; column < shown.size(); ++column)
    if (is_arrow(static_cast<unsigned char>(shown[column]))) columns.push_back(column);
  return columns;
}

std::string conversions(const char* text) {
  std::string found;
  for (const char* at = std::strchr(text, '%'); at != nullptr; at = std::strchr(at + 1, '%')) found += at[1];
  return found;
}

TEST(Catalogue, EveryEnglishTextFitsItsPlace) {
  ASSERT_GT(CATALOGUE_SIZE, 200u);
  for (size_t index = 0; index < CATALOGUE_SIZE; ++index) {
    const CatalogueRow& row = CATALOGUE[index];
    SCOPED_TRACE(row.german);
    if (index > 0) EXPECT_LT(std::strcmp(CATALOGUE[index - 1].german, row.german), 0) << "sorted for the look-up";
    EXPECT_LE(as_shown(row.german).size(), static_cast<size_t>(row.width)) << "the German text is wider than its place";
    EXPECT_LE(as_shown(row.english).size(), static_cast<size_t>(row.width)) << row.english;
    EXPECT_EQ(arrow_columns(row.english), arrow_columns(row.german)) << "the arrows moved: " << row.english;
    EXPECT_EQ(conversions(row.english), conversions(row.german)) << row.english;
    for (const char* at = row.english; *at != '\0'; ++at)
      EXPECT_LT(static_cast<unsigned char>(*at), 0x80) << "English needs no character beyond ASCII: " << row.english;
    if (row.german[0] == '\n') EXPECT_EQ(row.english[0], '\n') << "a text-mode message starts on a line of its own";
  }
}

// Every text the tables hold has an entry no wider than where it is drawn.
// A new text in a table without its English fails here, by name.
void expect_entry(const char* text, int room, const char* place) {
  bool has_letter = false;
  for (const char* at = text; *at != '\0'; ++at)
    has_letter = has_letter || std::isalpha(static_cast<unsigned char>(*at));
  if (!has_letter) return;
  const CatalogueRow* row = catalogue_row(text);
  ASSERT_NE(row, nullptr) << place << ": no English for \"" << text << "\"";
  EXPECT_LE(row->width, room) << place << ": \"" << text << "\" is given more room than its place has";
}

// The characters between a label line's start and its cell's right edge
// (the arrows of a line stand in the arrow squares, inside the cell).
int room_of(const PanelControl& control, const PanelText& line) { return (control.cell.x2 - line.x) / 8; }

TEST(Catalogue, HoldsEveryTextOfTheTablesForItsPlace) {
  for (const PanelControl& control : PANEL) {
    std::string downward;
    for (const PanelText& line : control.lines) {
      if (line.text == nullptr) continue;
      if (std::strlen(line.text) == 1)
        downward += line.text;  // HILFE and ENDE, a letter a line
      else
        expect_entry(line.text, room_of(control, line), "the panel");
    }
    if (!downward.empty()) expect_entry(downward.c_str(), static_cast<int>(downward.size()), "a word down the panel");
  }
  for (const ControlRow& row : CONTROLS)
    expect_entry(row.progress.text ? row.progress.text : "", 49, "a progress line");
  for (const Progress& progress : {IMPORT_PROGRESS, RECORD_PROGRESS}) expect_entry(progress.text, 49, "a progress line");
  for (const char* note : {NOTHING_TO_UNDO, NOTHING_TO_REDO}) expect_entry(note, 49, "a note");
  for (const MessageRow& message : MESSAGES) expect_entry(message.text, 28, "an error box");
  for (const Question& question : {UNSAVED_QUESTION, OVERWRITE_QUESTION}) {
    expect_entry(question.text, 28, "a question box");
    expect_entry(question.first, 7, "a question's button");
    expect_entry(question.second, 7, "a question's button");
  }
  // A format toggle's field: its text starts 3 pixels in and ends at the field's edge.
  for (const SoundFormat& format : SOUND_FORMATS) {
    expect_entry(format.load.text ? format.load.text : "", 12, "File Laden's field");
    expect_entry(format.save.text ? format.save.text : "", 12, "Speichern's field");
  }
  for (const HelpPage& page : help_pages())
    for (const HelpLine& line : page) expect_entry(line.text, 49, "the help");
}

// ---- English screens, as a user meets them

class EnglishScreens : public ::testing::Test {
 protected:
  void SetUp() override { write_file(folder.path + "/X.VOC", voc_file({voc_voice_block(samples_ramp(20000), 165)})); }
  std::vector<uint8_t> snap(const std::string& name) { return read_snapshot(folder.path + "/" + name); }
  ScratchFolder folder;
};

const char* english(const char* german) {
  const CatalogueRow* row = catalogue_row(german);
  return row != nullptr ? row->english : german;
}

TEST_F(EnglishScreens, MainScreenBoxHelpPageQuestionAndDialog) {
  const std::string script =
      "lang en\n"
      "card 220 5\n"
      "click 210 360\n"  // port 220
      "idle 1\n"
      "snap dialog.png\n"
      "click 300 80\n"   // X.VOC
      "click 330 415\n"  // LOAD
      "idle 1\n"
      "snap main.png\n"
      "click 280 465\n"  // Play Buffer: buffer 1 is empty
      "idle 1\n"
      "snap box.png\n"
      "click 320 134\n"  // OK
      "click 620 390\n"  // HELP
      "move 0 0\n"
      "snap help.png\n"
      "click 140 325\n"  // DONE
      "idle 1\n"
      "click 160 380\n"  // Louder: the sound is changed
      "idle 1\n"

      "click 620 450\n"  // QUIT
      "idle 1\n"
      "snap question.png\n"
      "click 256 134\n";  // QUIT in the question
  const HeadlessRun run = run_headless(folder.path, script);
  ASSERT_EQ(run.exit_code, 0) << run.output;

  const auto main_screen = snap("main.png");
  ASSERT_FALSE(main_screen.empty());
  EXPECT_TRUE(shows_text(main_screen.data(), 30, 365, "Reverb", COLOUR_YELLOW, COLOUR_BLUE));
  EXPECT_TRUE(shows_text(main_screen.data(), 22, 379, "Section", COLOUR_YELLOW, COLOUR_LIGHT_BLUE));
  EXPECT_TRUE(shows_text(main_screen.data(), 494, 425, "Load File", COLOUR_YELLOW, COLOUR_BLUE));
  EXPECT_TRUE(shows_text(main_screen.data(), 494, 335, "  Data length", COLOUR_YELLOW, COLOUR_BLUE));
  EXPECT_TRUE(shows_text(main_screen.data(), 486, 395, "Sample Rate", COLOUR_YELLOW, COLOUR_BLUE));
  // QUIT down its cell in ENDE's rows, HELP centred on HILFE's.
  const char* quit[] = {"Q", "U", "I", "T"};
  for (int letter = 0; letter < 4; ++letter)
    EXPECT_TRUE(shows_text(main_screen.data(), 617, 431 + 11 * letter, quit[letter], COLOUR_YELLOW, COLOUR_BLUE))
        << letter;
  const char* help[] = {"H", "E", "L", "P"};
  for (int letter = 0; letter < 4; ++letter)
    EXPECT_TRUE(shows_text(main_screen.data(), letter < 2 ? 616 : 617, 370 + 11 * letter, help[letter], COLOUR_YELLOW,
                           COLOUR_BLUE))
        << letter;

  const auto box = snap("box.png");
  ASSERT_FALSE(box.empty());
  EXPECT_TRUE(shows_text(box.data(), 208, 115, "  Buffer does not exist !   ", COLOUR_YELLOW, COLOUR_RED));
  EXPECT_TRUE(shows_text(box.data(), 312, 131, "OK", COLOUR_YELLOW, COLOUR_BLUE));

  const auto page = snap("help.png");
  ASSERT_FALSE(page.empty());
  EXPECT_TRUE(shows_text(page.data(), 130, 321, "DONE", COLOUR_YELLOW, COLOUR_RED));
  EXPECT_TRUE(shows_text(page.data(), 186, 321, "NEXT", COLOUR_YELLOW, COLOUR_BLUE));
  const HelpPage first = help_pages()[0];
  for (size_t line = 0; line < first.size(); ++line)
    EXPECT_TRUE(shows_text(page.data(), 124, 160 + 10 * static_cast<int>(line), english(first[line].text),
                           first[line].kind == HELP_HEADING ? COLOUR_YELLOW : COLOUR_LIGHT_GREY, COLOUR_DARK_GREY))
        << english(first[line].text);

  const auto question = snap("question.png");
  ASSERT_FALSE(question.empty()) << run.output;
  EXPECT_TRUE(shows_text(question.data(), 208, 115, "   Changes are not saved !  ", COLOUR_YELLOW, COLOUR_RED));
  EXPECT_TRUE(shows_text(question.data(), 240, 131, "QUIT", COLOUR_YELLOW, COLOUR_BLUE));
  EXPECT_TRUE(shows_text(question.data(), 368, 131, "BACK", COLOUR_YELLOW, COLOUR_BLUE));

  const auto dialog = snap("dialog.png");
  ASSERT_FALSE(dialog.empty());
  EXPECT_TRUE(shows_text(dialog.data(), 259, 415, "CANCEL", COLOUR_YELLOW, COLOUR_RED));
  EXPECT_TRUE(shows_text(dialog.data(), 324, 415, " LOAD", COLOUR_YELLOW, COLOUR_BLUE));
}

// The title screen's line tells the language of a run.
struct ChoiceCase {
  const char* environment;  // set for the runner
  const char* script_line;  // before the rest of the script
  const char* arguments;    // the program's
  bool english;
};

TEST_F(EnglishScreens, TheEnvironmentChoosesUnlessLangSaysOtherwise) {
  const ChoiceCase cases[] = {
      {"LANG=en_US.UTF-8", "", "", true},
      {"LANG=de_DE.UTF-8", "", "", false},
      {"LANG=en_US.UTF-8", "lang de\n", "", false},
      {"LC_ALL=C LANG=en_US.UTF-8", "", "", false},
      {"LC_MESSAGES=en_GB.UTF-8 LANG=de_DE.UTF-8", "", "", true},
      {"LANG=de_DE.UTF-8", "", "--lang en", true},
      {"LANG=en_US.UTF-8", "", "--lang=de", false},
      {"LANG=de_DE.UTF-8", "lang en\n", "--lang de", true},  // the runner's line has the last word
  };
  for (const ChoiceCase& test : cases) {
    SCOPED_TRACE(std::string(test.environment) + " | " + test.script_line + " | " + test.arguments);
    const HeadlessRun run = run_headless(folder.path, std::string(test.script_line) + "card 220 5\nsnap title.png\n",
                                         "", std::string("env ") + test.environment, test.arguments);
    const auto title = snap("title.png");
    ASSERT_FALSE(title.empty()) << run.output;
    const char* line = " Bitte die I/O Adresse des Soundblasters auswählen.";
    EXPECT_TRUE(shows_text(title.data(), 114, 310, test.english ? english(line) : line, COLOUR_YELLOW, COLOUR_BLUE));
    std::remove((folder.path + "/title.png").c_str());
  }
}

}  // namespace
