/*
 * Writes export tables into an XLSX workbook with libxlsxwriter, built in an anonymous memory file
 * and read back as bytes by finish(). table() starts a sheet with a bold, frozen header row; row()
 * writes each later field as a number, a date or text, as its column's kind and the field's form
 * allow. Column widths are tracked per sheet and set when the next sheet starts or the workbook is
 * finished. Any failure is kept, the first only, and turns finish() into a failure.
 */
#include "batch/XlsxSheets.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav {
namespace {

    // A column is never made wider than this many characters.
    constexpr std::size_t WidestColumn = 60;

    // The digits at text[at, at + count) as a number; nullopt for anything else.
    std::optional<int> digits(std::string_view text, std::size_t at, std::size_t count)
    {
        // The all_of check guarantees from_chars sees only digits; two or four of them never
        // overflow an int.
        int value = 0;
        const char* first = text.data() + at;
        const char* last = first + count;
        if (!std::all_of(first, last, [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        std::from_chars(first, last, value);
        return value;
    }

    // mm-dd-yyyy (as stored) or yyyy-mm-dd (as lists show it), when it is a
    // day of the calendar a spreadsheet can show (1900 to 9999).
    std::optional<lxw_datetime> calendarDay(std::string_view text)
    {
        // Only the ten-character forms are taken; for example "3-1-2024" stays text.
        if (text.size() != 10)
            return std::nullopt;
        std::optional<int> year, month, day;
        if (text[2] == '-' && text[5] == '-') {
            month = digits(text, 0, 2);
            day = digits(text, 3, 2);
            year = digits(text, 6, 4);
        } else if (text[4] == '-' && text[7] == '-') {
            year = digits(text, 0, 4);
            month = digits(text, 5, 2);
            day = digits(text, 8, 2);
        }
        // A four-digit year is at most 9999, so only the lower bound needs checking.
        if (!year || !month || !day || *year < 1900 || *month < 1 || *month > 12 || *day < 1)
            return std::nullopt;
        const bool leap = (*year % 4 == 0 && *year % 100 != 0) || *year % 400 == 0;
        // For example "02-29-2023" is refused, since 2023 is not a leap year, while "2024-02-29"
        // is a day.
        const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (*day > days[*month - 1])
            return std::nullopt;
        return lxw_datetime {*year, *month, *day, 0, 0, 0};
    }

    // How many characters a UTF-8 text shows.
    std::size_t characters(std::string_view utf8)
    {
        // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "Müller" is six
        // characters, not seven bytes.
        return static_cast<std::size_t>(
            std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    }

    class XlsxSheets : public ExportSheets {
    public:
        XlsxSheets()
        {
            // An anonymous file in memory: personal data never lies in a
            // temporary file that another user could find or that a crash
            // leaves behind.
            m_fd = ::memfd_create("tavolin-export", MFD_CLOEXEC);
            // With no workbook made, table() and row() do nothing and finish() reports m_error.
            if (m_fd < 0) {
                m_error = "no memory for the workbook";
                return;
            }
            lxw_workbook_options options {};
            // Rows go out to the library's unnamed temporary file as they
            // come, so a large history needs little memory.
            options.constant_memory = LXW_TRUE;
            // The library opens the workbook by path; this path names the memory file, so the
            // bytes land there.
            const std::string path = "/proc/self/fd/" + std::to_string(m_fd);
            m_book = workbook_new_opt(path.c_str(), &options);
            if (!m_book) {
                m_error = "no memory for the workbook";
                return;
            }
            m_bold = workbook_add_format(m_book);
            format_set_bold(m_bold);
            m_date = workbook_add_format(m_book);
            format_set_num_format(m_date, "yyyy-mm-dd");
        }

        ~XlsxSheets() override
        {
            if (m_book)
                lxw_workbook_free(m_book);
            if (m_fd >= 0)
                ::close(m_fd);
        }

        XlsxSheets(const XlsxSheets&) = delete;
        XlsxSheets& operator=(const XlsxSheets&) = delete;

        void table(const std::string& name, const std::vector<ExportColumn>& columns) override
        {
            if (!m_book)
                return;
            // Widths belong to the sheet being left, so they are set before the new sheet replaces
            // it.
            fitColumns();
            m_sheet = workbook_add_worksheet(m_book, name.c_str());
            if (!m_sheet) {
                failed("the sheet " + name + " could not be added");
                return;
            }
            m_columns = columns;
            m_widths.assign(columns.size(), 0);
            m_row = 0;
            std::vector<std::string> names;
            for (const ExportColumn& column : columns)
                names.push_back(column.name);
            write(names, m_bold);
            // One frozen row keeps the header in view while scrolling.
            worksheet_freeze_panes(m_sheet, 1, 0);
        }

        void row(const std::vector<std::string>& fields) override { write(fields, nullptr); }

        Result finish(std::string& bytes) override
        {
            if (!m_book)
                return Result::failure("the workbook could not be made: " + m_error);
            fitColumns();
            // The book is freed by workbook_close, so the pointer is cleared to keep the
            // destructor from freeing it again.
            const lxw_error closed = workbook_close(m_book);
            m_book = nullptr;
            if (closed != LXW_NO_ERROR)
                failed(lxw_strerror(closed));
            if (!m_error.empty())
                return Result::failure("the workbook could not be made: " + m_error);
            struct stat made { };
            // The file's size after closing is the workbook's full length, and the buffer is sized
            // to it.
            if (::fstat(m_fd, &made) != 0)
                return Result::failure("the workbook could not be read back");
            bytes.assign(static_cast<std::size_t>(made.st_size), '\0');
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t got
                    = ::pread(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
                // A read of zero bytes before the size is reached counts as a failure too, not as
                // an end.
                if (got <= 0)
                    return Result::failure("the workbook could not be read back");
                done += static_cast<std::size_t>(got);
            }
            return Result::success();
        }

    private:
        // One row of the sheet: header names in `header`'s format, fields as
        // their column's kind.
        void write(const std::vector<std::string>& fields, lxw_format* header)
        {
            if (!m_sheet)
                return;
            for (std::size_t i = 0; i < fields.size() && i < m_columns.size(); ++i) {
                const std::string& field = fields[i];
                const auto column = static_cast<lxw_col_t>(i);
                // Header names are always written as text, in bold; body fields take their
                // column's kind.
                const CellKind kind = header ? CellKind::Text : m_columns[i].kind;
                lxw_error written = LXW_NO_ERROR;
                double number = 0;
                const auto end = field.data() + field.size();
                std::optional<lxw_datetime> day;
                // A number is written only when the whole field parses; "12a" or an empty field
                // goes out as text.
                if (kind == CellKind::Number && !field.empty()
                    && std::from_chars(field.data(), end, number).ptr == end)
                    written = worksheet_write_number(m_sheet, m_row, column, number, nullptr);
                else if (kind == CellKind::Date && (day = calendarDay(field)))
                    written = worksheet_write_datetime(m_sheet, m_row, column, &*day, m_date);
                else
                    written = worksheet_write_string(m_sheet, m_row, column, field.c_str(), header);
                // Writing goes on after a failure, but finish() will report the first one.
                if (written != LXW_NO_ERROR)
                    failed(lxw_strerror(written));
                // Header names count towards the width too, so a column is never narrower than its
                // name.
                m_widths[i] = std::max(m_widths[i], characters(field));
            }
            ++m_row;
        }

        // The current sheet's columns as wide as their widest field.
        void fitColumns()
        {
            if (!m_sheet)
                return;
            // Two characters of room are added and the total capped; for example a widest field of
            // 10 characters gives width 12, one of 70 gives 60.
            for (std::size_t i = 0; i < m_widths.size(); ++i)
                worksheet_set_column(m_sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                    static_cast<double>(std::min(m_widths[i] + 2, WidestColumn)), nullptr);
        }

        // Keeps the first failure: it is what the operator is told.
        void failed(const std::string& why)
        {
            if (m_error.empty())
                m_error = why;
        }

        int m_fd = -1;
        lxw_workbook* m_book = nullptr;
        lxw_worksheet* m_sheet = nullptr;
        lxw_format* m_bold = nullptr;
        lxw_format* m_date = nullptr;
        std::vector<ExportColumn> m_columns;
        std::vector<std::size_t> m_widths;
        lxw_row_t m_row = 0;
        std::string m_error;
    };

} // namespace

std::unique_ptr<ExportSheets> xlsxSheets()
{
    return std::make_unique<XlsxSheets>();
}

} // namespace tav
