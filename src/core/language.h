// The language the editor speaks. German is the source: every text of the
// program is written in German where it is drawn or printed, and English
// comes from po/en.po, which the build compiles into a table
// (tools/po-table), so the browser build needs no gettext either. German
// looks nothing up and changes nothing.
#pragma once
#include <cstddef>
#include <cstdint>

enum Language : uint8_t { LANGUAGE_GERMAN, LANGUAGE_ENGLISH };

// From LC_ALL, then LC_MESSAGES, then LANG (the first one set and not
// empty): a value starting with "en" is English, anything else German.
Language language_of_environment();
// "de" or "en" (--lang, the runner's `lang` line, the browser page); false
// for any other name.
bool language_named(const char* name, Language* language);

// Chosen before the window opens. It lives apart from the editor's record,
// which the program's start clears.
void language_use(Language language);
Language language_in_use();

// The text to show for a German text: itself in German, and in English its
// translation, or itself when the catalogue has none. Formats keep their
// placeholders, so a caller translates the format, then fills it in.
const char* translated(const char* german);

// One entry of the compiled catalogue, sorted by `german` (strcmp), and the
// width in characters of the place the text is shown in (its "#. width:"
// comment in po/en.po).
struct CatalogueRow {
  const char* german;
  const char* english;
  int width;
};
extern const CatalogueRow CATALOGUE[];
extern const size_t CATALOGUE_SIZE;
// The entry of a German text; nullptr when there is none.
const CatalogueRow* catalogue_row(const char* german);
