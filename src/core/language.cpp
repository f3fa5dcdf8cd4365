/*
 * Settles the language from the environment or a given name, holds it for the whole process, and
 * finds translations by binary search in the compiled table.
 */
#include "core/language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
Language in_use = LANGUAGE_GERMAN;
}

Language language_of_environment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first value that is not empty decides alone: LC_ALL=fr with LANG=en_US gives German.
    if (value != nullptr && value[0] != '\0')
      return std::strncmp(value, "en", 2) == 0 ? LANGUAGE_ENGLISH : LANGUAGE_GERMAN;
  }
  return LANGUAGE_GERMAN;
}

bool language_named(const char* name, Language* language) {
  if (std::strcmp(name, "de") == 0)
    *language = LANGUAGE_GERMAN;
  else if (std::strcmp(name, "en") == 0)
    *language = LANGUAGE_ENGLISH;
  else
    return false;
  return true;
}

void language_use(Language language) { in_use = language; }
Language language_in_use() { return in_use; }

const CatalogueRow* catalogue_row(const char* german) {
  // The entry, if there is one, lies in low up to but not including high; an empty table gives
  // nullptr at once.
  size_t low = 0, high = CATALOGUE_SIZE;
  while (low < high) {
    const size_t middle = (low + high) / 2;
    const int order = std::strcmp(CATALOGUE[middle].german, german);
    if (order == 0) return &CATALOGUE[middle];
    if (order < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return nullptr;
}

const char* translated(const char* german) {
  // The null check must come before the search, whose strcmp needs a string.
  if (in_use == LANGUAGE_GERMAN || german == nullptr) return german;
  const CatalogueRow* row = catalogue_row(german);
  return row != nullptr ? row->english : german;
}
