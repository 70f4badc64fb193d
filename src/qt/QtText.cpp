/*
 * Converts between the forms' Windows-1252 bytes and Qt's Unicode strings, through UTF-8 except in
 * the lossy direction.
 */
#include "qt/QtText.h"

#include "codec/Cp1252.h"

#include <QList>

namespace tav {

QString toQString(const std::string& cp1252)
{
    return QString::fromStdString(cp1252ToUtf8(cp1252));
}

std::optional<std::string> toCp1252(const QString& text)
{
    return utf8ToCp1252(text.toStdString());
}

std::string toCp1252Lossy(const QString& text)
{
    std::string bytes;
    // Working per code point turns a character outside the Basic Multilingual Plane into one "?"
    // rather than two.
    for (char32_t codePoint : text.toUcs4()) {
        const std::optional<unsigned char> byte = cp1252Byte(codePoint);
        bytes += byte ? static_cast<char>(*byte) : '?';
    }
    return bytes;
}

QString displayCaption(const std::string& cp1252)
{
    return toQString(cp1252).trimmed();
}

} // namespace tav
