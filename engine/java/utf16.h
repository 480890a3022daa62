#pragma once
// Text crosses into Java as UTF-16: the engine speaks UTF-8, and JNI's own "UTF" functions use
// a modified form that mangles characters outside the BMP and embedded NULs.
#include <string>
#include <string_view>

namespace eng::java {

/// Converts UTF-8 to UTF-16; each malformed sequence becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
/// Converts UTF-16 to UTF-8; each unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace eng::java
