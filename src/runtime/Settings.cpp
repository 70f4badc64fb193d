/*
 * Reads Tavolin's settings from one or more Win.ini files. Raw bytes are first turned by
 * settingsText into Windows-1252 text with LF line ends. applySettings then walks the lines,
 * tracking whether it is inside the [Tavolin] section, and overwrites only the fields whose keys
 * appear. settingsFiles chooses the paths from windir, the data folder and, for the installed
 * program, the office and user folders. readSettingsFiles lays each readable file over the ones
 * before, so a later file wins key by key, and readSettings falls back to the defaults when the
 * first file cannot be read.
 */
#include "runtime/Settings.h"

#include "codec/Cp1252.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Lines.h"

#include <algorithm>
#include <cctype>

namespace tav {
namespace {

    std::string_view trim(std::string_view text)
    {
        // The cast to unsigned char matters: a Windows-1252 byte above 0x7F is a negative char,
        // and passing a negative value to std::isspace is undefined.
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
            text.remove_prefix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
            text.remove_suffix(1);
        return text;
    }

    std::string lower(std::string_view text)
    {
        std::string out(text);
        // Each byte goes through std::tolower on its own, so only the bytes the current C locale
        // folds change; with the default locale that is A-Z alone.
        std::transform(out.begin(), out.end(), out.begin(),
            [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return out;
    }

    // UTF-16 code units as Windows-1252; a character it cannot hold is "?".
    std::string fromUtf16(std::string_view bytes, bool littleEndian)
    {
        std::string out;
        // Bytes are taken in pairs, and an odd byte left at the end is dropped.
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]);
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            // For example, the bytes 0x41 0x00 give unit 0x0041 ("A") when little-endian and
            // 0x4100 when big-endian.
            const char32_t unit = littleEndian ? first | (second << 8) : (first << 8) | second;
            const auto byte = cp1252Byte(unit);
            out += byte ? static_cast<char>(*byte) : '?';
        }
        return out;
    }

    // Win.ini as editors save it, in Windows-1252 with LF line ends: a
    // byte-order mark, UTF-16, UTF-8 or Windows-1252 text, and lines ended by
    // CR LF, LF or CR alone.
    std::string settingsText(std::string_view raw)
    {
        std::string text;
        // FF FE marks little-endian UTF-16 and FE FF big-endian, so the first byte alone picks the
        // order. The two-byte mark itself is cut off before decoding.
        if (raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF")) {
            text = fromUtf16(raw.substr(2), raw[0] == '\xFF');
        } else {
            // The UTF-8 mark has to go before parsing: trim does not treat its bytes as blanks, so
            // a first line of "[Tavolin]" would never match.
            if (raw.starts_with("\xEF\xBB\xBF"))
                raw.remove_prefix(3);
            // Valid UTF-8 is read as UTF-8; anything else is Windows-1252.
            text = utf8ToCp1252Lossy(raw).value_or(std::string(raw));
        }
        std::string lines;
        lines.reserve(text.size());
        // CR LF becomes a single LF and a lone CR becomes LF, so "a\r\r\nb" turns into "a\n\nb":
        // two line ends, as the file meant.
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                lines += '\n';
                if (i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
            } else {
                lines += text[i];
            }
        }
        return lines;
    }

} // namespace

Settings parseSettings(std::string_view bytes)
{
    Settings settings;
    // Parsing is applying the text over a default-constructed Settings.
    applySettings(settings, bytes);
    return settings;
}

void applySettings(Settings& settings, std::string_view bytes)
{
    // Keys before any section header are ignored, because this starts false.
    bool inSection = false;
    const std::string ini = settingsText(bytes);
    for (std::string_view raw : splitLines(ini)) {
        std::string_view line = trim(raw);
        // A line is a comment only when ";" or "#" is its first non-blank character; a ";" after a
        // value stays part of that value.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Any header leaves the section, and a second [Tavolin] enters it again, so its keys
            // also count. The whole trimmed line is compared in lower case, which means
            // "[TAVOLIN]" matches but "[Tavolin] ; note" does not.
            inSection = lower(line) == "[tavolin]";
            continue;
        }
        const auto equals = line.find('=');
        // Lines without "=" are skipped. Only the first "=" splits the line, so a value may itself
        // contain "=".
        if (!inSection || equals == std::string_view::npos)
            continue;
        const std::string key = lower(trim(line.substr(0, equals)));
        const std::string value(trim(line.substr(equals + 1)));
        // A repeated key leaves its last value. An empty value keeps the earlier printer,
        // pdffolder and serveaddress, but clears organisation, fineprint, history,
        // servecertificate and servekey. An unknown verification word sets Off, and retentionyears
        // takes 0 to 999, with anything else becoming 0.
        if (key == "organisation")
            settings.organisation = value;
        else if (key == "fineprint")
            settings.finePrint = value;
        else if (key == "printer" && !value.empty())
            settings.printer = value;
        else if (key == "pdffolder" && !value.empty())
            settings.pdfFolder = value;
        else if (key == "history")
            settings.history = value;
        else if (key == "verification")
            settings.verification = lower(value) == "required" ? Verification::Required
                : lower(value) == "optional"                   ? Verification::Optional
                                                               : Verification::Off;
        else if (key == "respondentwindow")
            settings.respondentFullScreen = lower(value) != "window";
        else if (key == "serveaddress" && !value.empty())
            settings.serveAddress = value;
        else if (key == "invitationdays") {
            // At most three digits keeps std::stoi from overflowing. "30" gives 30; "0", "400",
            // "-5" and "abc" all give 14.
            const bool number = !value.empty() && value.size() <= 3
                && value.find_first_not_of("0123456789") == std::string::npos;
            const int days = number ? std::stoi(value) : 0;
            settings.invitationDays = days >= 1 && days <= 365 ? days : 14;
        } else if (key == "servecertificate")
            settings.serveCertificate = value;
        else if (key == "servekey")
            settings.serveKey = value;
        else if (key == "retentionyears")
            settings.retentionYears = value.size() <= 3
                    && value.find_first_not_of("0123456789") == std::string::npos && !value.empty()
                ? std::stoi(value)
                : 0;
    }
}

std::string windowsDir(Environment& environment, const std::string& dataDir)
{
    auto windir = environment.get("windir");
    // A windir value gets "/" appended, while dataDir is returned unchanged and is expected to end
    // in "/" already.
    return windir && !windir->empty() ? *windir + "/" : dataDir;
}

std::string officeSettingsDir(const std::string& dataDir)
{
    std::string installed = TAV_INSTALLED_DATA_DIR;
    // The data folder is matched with or without its trailing "/".
    return dataDir == installed + "/" || dataDir == installed ? std::string(TAV_OFFICE_SETTINGS_DIR) + "/"
                                                              : std::string();
}

std::vector<std::string> settingsFiles(
    Environment& environment, const std::string& dataDir, const std::string& officeDir)
{
    const std::string windows = windowsDir(environment, dataDir);
    std::vector<std::string> paths {windows + SettingsFileName};
    // When windir names another folder, only its Win.ini is read; the same happens when there is
    // no office folder. A windir whose value plus "/" equals dataDir counts as unset.
    if (windows != dataDir || officeDir.empty())
        return paths;
    paths.push_back(officeDir + SettingsFileName);
    const auto config = environment.get("XDG_CONFIG_HOME");
    const auto home = environment.get("HOME");
    // An empty XDG_CONFIG_HOME counts as unset, and an empty HOME adds no user file.
    if (config && !config->empty())
        paths.push_back(*config + "/tavolin/" + SettingsFileName);
    else if (home && !home->empty())
        paths.push_back(*home + "/.config/tavolin/" + SettingsFileName);
    return paths;
}

std::optional<Settings> readSettingsFiles(Files& files, const std::vector<std::string>& paths)
{
    std::optional<Settings> settings;
    for (const std::string& path : paths) {
        const auto ini = files.read(path);
        // Only the first path must be readable. Later unreadable files are skipped, and an empty
        // path list also gives nullopt.
        if (!settings && !ini)
            return std::nullopt;
        if (!settings)
            settings.emplace();
        if (ini)
            applySettings(*settings, *ini);
    }
    return settings;
}

Settings readSettings(Files& files, Environment& environment, const std::string& dataDir)
{
    // The same file order as readStartUp, but a missing first file quietly yields the defaults
    // instead of a failure.
    return readSettingsFiles(files, settingsFiles(environment, dataDir, officeSettingsDir(dataDir)))
        .value_or(Settings {});
}

} // namespace tav
