#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tav {

// A count with its thousands set apart by commas: "122,769".
std::string grouped(std::size_t n);
// A count and what it counts, one or many: "1 record", "2,051 records";
// `many` defaults to `one` with an "s".
std::string counted(std::size_t n, std::string_view one, std::string_view many = {});

} // namespace tav
