#pragma once

#include "forms/Form.h"

namespace tav {

// The start-up form: prepares the printer, reads what every run reads as it
// starts (see readStartUp), shows the texts, offers to erase old evaluations
// and the way in.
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

private:
    void fail(const std::string& text);
};

} // namespace tav
