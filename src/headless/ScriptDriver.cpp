/*
 * Reads a script line by line and replays each command on the program's forms through the same
 * Form entry points a front end uses. Each line runs as one program event; a ScriptError thrown by
 * the Driver is caught inside that event, and runScript then stops with status 2 and the line
 * number on the error stream. A reference names a control on the active form, or a FORM.CONTROL on
 * another open form. The show command writes one state line per control, followed for a table by a
 * headings line and one line per shown row.
 */
#include "headless/ScriptDriver.h"
#include "headless/Transcript.h"

#include "codec/Cp1252.h"
#include "platform/Clock.h"
#include "runtime/Program.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace tav {
namespace {

    // A table shows at most this many of its rows in a transcript.
    constexpr std::size_t ShownTableRows = 50;

    // A separate type lets runScript tell a bad script line apart from other exceptions, which the
    // program shows as messages.
    struct ScriptError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    class Driver {
    public:
        Driver(Program& program, SystemClock& clock, std::ostream& out)
            : m_program(program)
            , m_clock(clock)
            , m_out(out)
        {
        }

        void run(const std::string& command, const std::string& argument);

    private:
        Control& control(const std::string& reference);
        void type(const std::string& reference, const std::string& text);
        void key(const std::string& reference, const std::string& name);
        void closeBox();
        void show(Control& target);

        Program& m_program;
        SystemClock& m_clock;
        std::ostream& m_out;
    };

    // Splits "NAME REST" at the first blank; REST is taken literally.
    std::pair<std::string, std::string> splitFirst(const std::string& text)
    {
        // For example, "type Main.Name two words" splits into "type" and "Main.Name two words",
        // and that argument into "Main.Name" and "two words", with any later blanks kept.
        auto blank = text.find(' ');
        if (blank == std::string::npos)
            return {text, {}};
        return {text.substr(0, blank), text.substr(blank + 1)};
    }

    Control& Driver::control(const std::string& reference)
    {
        Form* form = m_program.activeForm();
        std::string name = reference;
        // The form name ends at the first dot, and everything after it is the control name.
        if (auto dot = reference.find('.'); dot != std::string::npos) {
            Form* active = form;
            form = m_program.findForm(reference.substr(0, dot));
            name = reference.substr(dot + 1);
            // A form that stands alone hides every other one.
            if (!form || (active && active->isolates() && form != active))
                throw ScriptError("no open form " + reference.substr(0, dot));
        }
        // An undotted reference fails when no form is active.
        if (!form)
            throw ScriptError("no form is open");
        Control* found = form->find(name);
        if (!found)
            throw ScriptError("unknown control " + reference + " on " + form->name());
        return *found;
    }

    void Driver::type(const std::string& reference, const std::string& text)
    {
        Control& target = control(reference);
        Form& form = target.form();
        // The target is focused first so that typeKey, which acts on the focused control, reaches
        // it.
        form.setFocus(target);
        // Typing stops as soon as a keystroke unloads the form.
        for (std::size_t i = 0; i < text.size() && form.loaded();) {
            // One keystroke per UTF-8 sequence.
            std::size_t length = 1;
            // Bytes of the form 10xxxxxx continue a sequence; for "é" (C3 A9) the second byte
            // masks to 0x80, so the length is 2.
            while (i + length < text.size() && (static_cast<unsigned char>(text[i + length]) & 0xC0) == 0x80)
                ++length;
            // A character outside CP1252 becomes nullopt, which typeKey answers with a beep or
            // with the box's key-down handler.
            auto byte = utf8ToCp1252(text.substr(i, length));
            i += length;
            form.typeKey(byte ? std::optional<char>((*byte)[0]) : std::nullopt);
        }
    }

    void Driver::key(const std::string& reference, const std::string& name)
    {
        static const std::pair<const char*, SpecialKey> keys[] = {
            {"Backspace", SpecialKey::Backspace},
            {"Enter", SpecialKey::Enter},
            {"Escape", SpecialKey::Escape},
            {"Tab", SpecialKey::Tab},
            {"Space", SpecialKey::Space},
            {"Down", SpecialKey::Down},
            {"Up", SpecialKey::Up},
            {"Left", SpecialKey::Left},
            {"Right", SpecialKey::Right},
        };
        auto known
            = std::find_if(std::begin(keys), std::end(keys), [&](const auto& k) { return name == k.first; });
        // Key names are matched exactly and are checked before the control is looked up.
        if (known == std::end(keys))
            throw ScriptError("unknown key " + name);
        Control& target = control(reference);
        Form& form = target.form();
        form.setFocus(target);
        // Focusing may unload the form, and then the key is not pressed.
        if (form.loaded())
            form.pressKey(known->second);
    }

    void Driver::closeBox()
    {
        Form* form = m_program.activeForm();
        if (!form)
            throw ScriptError("no form is open");
        form->requestClose();
    }

    std::string flag(bool value)
    {
        return value ? "1" : "0";
    }

    std::string escaped(const std::string& text)
    {
        std::string out;
        // The text is written as UTF-8, with CR and LF escaped so that each state stays on one
        // line.
        for (char c : cp1252ToUtf8(text)) {
            if (c == '\r')
                out += "\\r";
            else if (c == '\n')
                out += "\\n";
            else
                out += c;
        }
        return out;
    }

    void Driver::show(Control& target)
    {
        m_out << "state " << target.form().name() << '.' << target.name();
        switch (target.kind()) {
        case ControlKind::TextBox: {
            auto& box = static_cast<TextBox&>(target);
            m_out << " text=" << escaped(box.text()) << " locked=" << flag(box.locked());
            if (box.marked())
                m_out << " marked=1";
            break;
        }
        case ControlKind::Label:
            m_out << " caption=" << escaped(static_cast<Label&>(target).caption());
            break;
        case ControlKind::CommandButton:
            m_out << " caption=" << escaped(static_cast<CommandButton&>(target).caption());
            break;
        case ControlKind::CheckBox: {
            auto& box = static_cast<CheckBox&>(target);
            m_out << " caption=" << escaped(box.caption()) << " checked=" << flag(box.checked());
            break;
        }
        case ControlKind::OptionButton: {
            auto& option = static_cast<OptionButton&>(target);
            m_out << " caption=" << escaped(option.caption()) << " checked=" << flag(option.selected());
            break;
        }
        case ControlKind::Chart:
            m_out << " chart=" << escaped(chartDescription(static_cast<ChartBox&>(target).chart()));
            break;
        case ControlKind::QrCode: {
            const auto& modules = static_cast<QrCodeBox&>(target).modules();
            m_out << " qr=" << modules.size() << "x" << modules.size();
            break;
        }
        case ControlKind::Table: {
            auto& table = static_cast<Table&>(target);
            m_out << " rows=" << table.rowCount() << " current="
                  << (table.current() ? std::to_string(*table.current() + 1) : std::string("none"));
            if (table.sortColumn())
                m_out << " sorted=" << escaped(table.headings()[*table.sortColumn()])
                      << (table.sortDescending() ? " descending" : " ascending");
            break;
        }
        }
        m_out << " visible=" << flag(target.visible()) << " enabled=" << flag(target.enabled()) << '\n';
        // A table's rows follow, a state line each, its headings first.
        if (target.kind() == ControlKind::Table) {
            auto& table = static_cast<Table&>(target);
            auto row = [&](const std::string& label, auto cell) {
                m_out << "state " << target.form().name() << '.' << target.name() << ' ' << label << ':';
                for (std::size_t c = 0; c < table.headings().size(); ++c)
                    m_out << (c ? " | " : " ") << escaped(cell(c));
                m_out << '\n';
            };
            row("headings", [&](std::size_t c) { return table.headings()[c]; });
            // At most 50 rows are written; for 120 rows that is 50 row lines and then "and 70 rows
            // more".
            const std::size_t shown = std::min<std::size_t>(table.rowCount(), ShownTableRows);
            for (std::size_t r = 0; r < shown; ++r)
                row("row " + std::to_string(r + 1), [&](std::size_t c) { return table.cell(r, c); });
            if (table.rowCount() > shown)
                m_out << "state " << target.form().name() << '.' << target.name() << " and "
                      << table.rowCount() - shown << " rows more\n";
        }
    }

    void Driver::run(const std::string& command, const std::string& argument)
    {
        if (command == "type") {
            auto [reference, text] = splitFirst(argument);
            type(reference, text);
        } else if (command == "key") {
            auto [reference, name] = splitFirst(argument);
            key(reference, name);
        } else if (command == "click") {
            Control& target = control(argument);
            target.form().click(target);
        } else if (command == "closebox") {
            closeBox();
        } else if (command == "focus") {
            Control& target = control(argument);
            target.form().setFocus(target);
        } else if (command == "show") {
            show(control(argument));
        } else if (command == "select" || command == "heading") {
            auto [reference, number] = splitFirst(argument);
            auto* table = dynamic_cast<Table*>(&control(reference));
            if (!table)
                throw ScriptError(reference + " is no table");
            // Empty, non-digit or over-nine-digit numbers become 0, which the range check below
            // rejects; the nine-digit cap keeps stoul from overflowing.
            const std::size_t n = number.empty() || number.size() > 9
                    || number.find_first_not_of("0123456789") != std::string::npos
                ? 0
                : std::stoul(number);
            const std::size_t count = command == "select" ? table->rowCount() : table->headings().size();
            if (n < 1 || n > count)
                throw ScriptError("no " + std::string(command == "select" ? "row " : "heading ") + number
                    + " in " + reference);
            // Script numbers count from 1, and the table takes indexes from 0.
            table->form().setFocus(*table);
            if (command == "select")
                table->setCurrent(n - 1);
            else
                table->clickHeading(n - 1);
        } else if (command == "answer") {
            // The choice (1 for the first, or cancel) the next question gets.
            auto* ui = dynamic_cast<TranscriptUi*>(&m_program.ui());
            const bool cancel = argument == "cancel";
            // A choice is "cancel" or a number from 1 to 99, and it works only with the transcript
            // UI; cancel is passed as the largest size_t.
            if (!ui
                || (!cancel
                    && (argument.empty() || argument.size() > 2
                        || argument.find_first_not_of("0123456789") != std::string::npos || argument == "0")))
                throw ScriptError("not a choice: " + argument);
            ui->answerNext(cancel ? std::size_t(-1) : std::stoul(argument) - 1);
        } else if (command == "today") {
            // notADate returns an empty string for a date it accepts.
            if (const std::string refusal = notADate(argument); !refusal.empty())
                throw ScriptError(refusal);
            m_clock.fixDate(argument);
        } else {
            throw ScriptError("unknown command " + command);
        }
    }

} // namespace

int runScript(
    Program& program, SystemClock& clock, std::istream& script, std::ostream& out, std::ostream& err)
{
    Driver driver(program, clock, out);
    std::string line;
    int number = 0;
    // The run ends when the program ends or the script runs out.
    while (!program.ended() && std::getline(script, line)) {
        ++number;
        // A CR left by a CRLF line ending is dropped.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank and comment lines are skipped but still counted, so error line numbers match the
        // script.
        if (line.empty() || line[0] == '#')
            continue;
        // Named, not bound: a lambda may not capture a structured binding in every compiler.
        const std::pair<std::string, std::string> parts = splitFirst(line);
        const std::string& command = parts.first;
        const std::string& argument = parts.second;
        // A script error stops the driver; it is caught inside the event, since
        // the program shows any other exception as a message and goes on.
        std::optional<std::string> scriptError;
        program.handle([&] {
            try {
                driver.run(command, argument);
            } catch (const ScriptError& error) {
                scriptError = error.what();
            }
        });
        // Standard output is flushed first, so the transcript up to the failing line comes before
        // the error message.
        if (scriptError) {
            out.flush();
            err << "script line " << number << ": " << *scriptError << '\n';
            return 2;
        }
    }
    // Reaching the end of the script, or the program ending early, counts as success.
    return 0;
}

} // namespace tav
