#pragma once

#include <QString>

#include <optional>
#include <string>

namespace tav {

// The forms hold Windows-1252 bytes; the widgets speak Unicode.
QString toQString(const std::string& cp1252);
// nullopt when the text holds a character that Windows-1252 cannot hold.
std::optional<std::string> toCp1252(const QString& text);
// As toCp1252, with "?" for each character that Windows-1252 cannot hold.
std::string toCp1252Lossy(const QString& text);
// A caption as a widget shows it: the blanks that once padded it are dropped.
QString displayCaption(const std::string& cp1252);

} // namespace tav
