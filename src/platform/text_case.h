// Letter case of names the program compares or writes: ASCII only, so that
// no locale of the host changes an extension or a key's name.
#pragma once
#include <string>

inline std::string text_in_small_letters(std::string text) {
  for (char& character : text)
    if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
  return text;
}
