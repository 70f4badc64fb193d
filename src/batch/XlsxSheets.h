#pragma once

#include "batch/ExportSheets.h"

#include <memory>

namespace tav {

// A workbook (.xlsx), made with libxlsxwriter: a sheet for each table, its
// header row bold and frozen, its columns as wide as what they hold. A text
// field is a text cell, whatever it starts with (never a formula, leading
// zeros kept); a number is a number cell; an evaluation date that is a day
// of the calendar (from 1900 on) is a date cell shown as yyyy-mm-dd, any
// other a text cell. The workbook is made in memory, never in a named file.
std::unique_ptr<ExportSheets> xlsxSheets();

} // namespace tav
