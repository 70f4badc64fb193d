#pragma once

#include <cstddef>
#include <string>

namespace tav {

// How far an import is, in one line: "1234/10000 rows, 3 refused, 0:12 left".
// The time left is guessed from the pace so far; none before the first row.
std::string progressText(std::size_t done, std::size_t total, std::size_t refused, double elapsedSeconds);

// The same for any work counted in units: "1234/10000 lines, 3 damaged, 0:12 left".
std::string progressText(std::size_t done, std::size_t total, double elapsedSeconds, const std::string& unit,
    std::size_t count, const std::string& countName);

// The same behind a bar of `width` cells: "[#####.....] 1234/10000 rows, ...".
std::string progressBar(
    std::size_t done, std::size_t total, std::size_t refused, double elapsedSeconds, std::size_t width = 30);
std::string progressBar(std::size_t done, std::size_t total, double elapsedSeconds, const std::string& unit,
    std::size_t count, const std::string& countName, std::size_t width = 30);

} // namespace tav
