#include "codec/QrCode.h"

#include <qrencode.h>

#include <memory>

namespace tav {

std::vector<std::vector<bool>> qrModules(const std::string& text)
{
    if (text.empty())
        return {};
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()),
            0, QR_ECLEVEL_M),
        QRcode_free);
    if (!code)
        return {};
    const auto width = static_cast<std::size_t>(code->width);
    std::vector<std::vector<bool>> modules(width, std::vector<bool>(width));
    // The lowest bit of each byte is the module's colour; the others say
    // what part of the code it is.
    for (std::size_t row = 0; row < width; ++row)
        for (std::size_t column = 0; column < width; ++column)
            modules[row][column] = (code->data[row * width + column] & 1) != 0;
    return modules;
}

} // namespace tav
