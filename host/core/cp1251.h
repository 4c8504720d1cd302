#pragma once

#include <string>

namespace host {

// Modules write their texts in the Windows Cyrillic code page (1251).
std::string cp1251_to_utf8(const std::string& text);

}  // namespace host
