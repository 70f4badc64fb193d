#pragma once

#include "platform/Form.h"

namespace tav {

// The start-up form: prepares the printer, finds the Windows directory and the
// text libraries, loads the configured texts and offers the way in.
class TitlePage : public Form {
public:
    explicit TitlePage(Program& program);
    void activate() override;
    // A close request ends the program, which Esc must not do.
    CommandButton* wayOut() override { return &cmdExit; }

    Label lblTitle {*this, "lblTitle", "Tavolin"};
    Label lblCopyright {*this, "lblCopyright", "Copyright notice"};
    Label lblWebsite {*this, "lblWebsite", "website"};
    Label Label8 {*this, "Label8", "v 2K53"};
    // Where the evaluations are kept, when the program chose the folder.
    Label lblWorkFolder {*this, "lblWorkFolder", ""};
    CommandButton cmdMenu {*this, "cmdMenu", "&Main Menu"};
    CommandButton cmdExit {*this, "cmdExit", "E&xit"};

    static constexpr const char* PrimaryLibraryName = "Tavolin1.lib";
    static constexpr const char* SecondLibraryName = "Tavolin2.lib";

private:
    void fail(const std::string& text);
};

} // namespace tav
