/*
 * Converts text libraries between their editable UTF-8 form and their stored form, and checks an
 * editable library. packLibrary converts each line to Windows-1252 and scrambles it. It gives a
 * located error for each line that fails, and appends the end line when the text does not end with
 * it. unpackLibrary undoes the scramble and the conversion line by line. requiredKeys lists the
 * section keys a library must have. checkLibrary walks the sections between key lines and reports
 * stray or repeated keys, over-long or unstorable body lines, text before the first key, sections
 * with identical bodies and missing keys.
 */
#include "textlib/LibrarySource.h"

#include "codec/Cp1252.h"
#include "platform/Lines.h"
#include "textlib/Scramble.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>

namespace tav {
namespace {

    // Prefix for located messages: where("primary.txt", 12) gives "primary.txt:12: ".
    std::string where(const std::string& source, std::size_t line)
    {
        return source + ":" + std::to_string(line) + ": ";
    }

    // A key line is '~' followed by three digits or lowercase letters, either alone or followed by
    // a space. For example, "~50b" and "~126 note" qualify, while "~12" is too short and "~1267"
    // fails at its fifth character.
    bool isKeyLine(std::string_view line)
    {
        if (line.size() < 4 || line[0] != '~')
            return false;
        for (std::size_t i = 1; i < 4; ++i)
            if (!std::isdigit(static_cast<unsigned char>(line[i]))
                && !std::islower(static_cast<unsigned char>(line[i])))
                return false;
        return line.size() == 4 || line[4] == ' ';
    }

    std::string key(int number)
    {
        char buffer[8];
        // "%03d" pads to three digits, so 7 gives "~007". The 8-byte buffer also holds the larger
        // numbers, though only 1 to 235 are asked for here.
        std::snprintf(buffer, sizeof buffer, "~%03d", number);
        return buffer;
    }

    void addRange(std::vector<std::string>& keys, int first, int last)
    {
        for (int n = first; n <= last; ++n)
            keys.push_back(key(n));
    }

} // namespace

PackResult packLibrary(std::string_view plainUtf8, const std::string& sourceName)
{
    PackResult result;
    auto lines = splitLines(plainUtf8);
    std::size_t number = 0;
    for (std::string_view raw : lines) {
        // The line number counts failed lines too, so each message points at the source line.
        ++number;
        auto plain = utf8ToCp1252(std::string(raw));
        if (!plain) {
            result.errors.push_back(where(sourceName, number) + "a character that Windows-1252 cannot hold");
            continue;
        }
        std::size_t column = 0;
        auto stored = scrambleLine(*plain, &column);
        if (!stored) {
            result.errors.push_back(where(sourceName, number) + "column " + std::to_string(column)
                + ": a character that cannot be stored scrambled");
            continue;
        }
        // Stored lines always end in CR LF, whatever endings the input had.
        result.stored += *stored + "\r\n";
    }
    // Only the first four characters of the last line are compared with the end line, so an end
    // line followed by other text counts as present.
    if (lines.empty() || lines.back().substr(0, 4) != LibraryEndLine)
        result.stored += *scrambleLine(LibraryEndLine) + "\r\n";
    // Any error empties the output, so a caller never receives a partly packed library.
    if (!result.ok())
        result.stored.clear();
    return result;
}

std::string unpackLibrary(std::string_view stored)
{
    std::string plain;
    for (std::string_view raw : splitLines(stored)) {
        std::string line(raw);
        UnscrambleLine(line);
        // Unpacked lines end in "\n" only, and every stored line is unpacked, including the end
        // line.
        plain += cp1252ToUtf8(line) + "\n";
    }
    return plain;
}

std::vector<std::string> requiredKeys(const std::string& library)
{
    std::vector<std::string> keys;
    // Any library name other than "primary" gets the second list.
    if (library == "primary") {
        addRange(keys, 1, 100);
        keys.push_back("~50b");
        addRange(keys, 102, 156);
        keys.insert(keys.end(), {"~158", "~161", "~162", "~164", "~165"});
        addRange(keys, 167, 179);
        addRange(keys, 181, 204);
        keys.push_back("~235");
    } else {
        addRange(keys, 1, 6);
        addRange(keys, 8, 32);
        addRange(keys, 35, 101);
        keys.push_back("~161");
        addRange(keys, 173, 176);
        keys.push_back("~184");
        addRange(keys, 200, 207);
        keys.push_back("~213");
    }
    return keys;
}

std::vector<std::string> checkLibrary(
    std::string_view plainUtf8, const std::vector<std::string>& required, const std::string& sourceName)
{
    std::vector<std::string> problems;
    std::map<std::string, std::size_t> keyLines;
    std::map<std::string, std::string> bodyOwner;
    std::string currentKey;
    std::string body;
    // Bodies are compared whole, including their newlines. Two sections with empty bodies are
    // therefore reported as duplicates, named against the first key that had that body.
    auto closeSection = [&] {
        if (currentKey.empty())
            return;
        auto [it, fresh] = bodyOwner.emplace(body, currentKey);
        if (!fresh)
            problems.push_back("section " + currentKey + " has the same body as " + it->second);
    };

    std::size_t number = 0;
    for (std::string_view raw : splitLines(plainUtf8)) {
        ++number;
        const std::string line(raw);
        if (!line.empty() && line[0] == '~') {
            // The end line stops the scan, so nothing after it is checked; the section before it
            // is still closed after the loop.
            if (line.substr(0, 4) == LibraryEndLine)
                break;
            // A stray line does not start a section, so the lines after it are checked and
            // collected into the current key's body.
            if (!isKeyLine(line)) {
                problems.push_back(where(sourceName, number) + "stray \"~\" line: " + line);
                continue;
            }
            closeSection();
            currentKey = line.substr(0, 4);
            body.clear();
            // A repeated key is reported with the line of its first use, yet still starts its own
            // section, so its body is compared too.
            if (auto [it, fresh] = keyLines.emplace(currentKey, number); !fresh)
                problems.push_back(where(sourceName, number) + "key " + currentKey + " again (first at line "
                    + std::to_string(it->second) + ")");
            continue;
        }
        auto plain = utf8ToCp1252(line);
        if (!plain) {
            problems.push_back(where(sourceName, number) + "a character that Windows-1252 cannot hold");
            continue;
        }
        // The limit counts Windows-1252 characters, one byte each, not the longer UTF-8 bytes of
        // the source.
        if (plain->size() > MaxBodyLine)
            problems.push_back(where(sourceName, number) + "line of " + std::to_string(plain->size())
                + " characters (at most " + std::to_string(MaxBodyLine) + ")");
        if (currentKey.empty())
            problems.push_back(where(sourceName, number) + "text before the first key line");
        if (!scrambleLine(*plain))
            problems.push_back(where(sourceName, number) + "a character that cannot be stored scrambled");
        // The body keeps the UTF-8 text, so duplicate detection works on the source as written.
        body += line;
        body += '\n';
    }
    closeSection();
    std::set<std::string> present;
    for (const auto& [k, line] : keyLines)
        present.insert(k);
    // Each required key not seen as a key line anywhere before the end line is reported once,
    // after all located problems.
    for (const std::string& k : required)
        if (!present.count(k))
            problems.push_back("missing section " + k);
    return problems;
}

} // namespace tav
