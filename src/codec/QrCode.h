#pragma once

#include <string>
#include <vector>

namespace tav {

// A text as a QR code (byte mode, error correction level M, the smallest
// version that holds it): its modules row by row, true for dark, without the
// quiet zone round it. Empty for an empty text or one too long for any code.
std::vector<std::vector<bool>> qrModules(const std::string& text);

} // namespace tav
