#pragma once
// UTF-8 decoding and encoding. Malformed bytes decode as U+FFFD, one per bad
// byte, so outside text never stops a label from drawing.

#include <string>

namespace engine::utf8 {

std::u32string decode(const std::string& text);
std::string encode(const std::u32string& chars);
void append(std::string& out, char32_t c);
// The text as valid UTF-8: each malformed byte becomes U+FFFD, valid text
// comes back as it is.
std::string makeValid(const std::string& text);

}  // namespace engine::utf8
