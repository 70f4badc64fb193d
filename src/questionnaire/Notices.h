#pragma once

#include "forms/Form.h"

namespace tav {

// A small notice over the form that shows it, which does not wait for it: it
// beeps as it comes up, and its "&Oops" button closes it.
class Notice : public Form {
public:
    Notice(Program& program, std::string name, const std::string& text);
    void activate() override;

    Label lblNotice;
    CommandButton Command1 {*this, "Command1", "&Oops"};
};

// An identifier that the primary history lacks.
class NotFoundMain : public Notice {
public:
    explicit NotFoundMain(Program& program);
};

// A person without an expanded evaluation, or not in the primary history.
class NotFound : public Notice {
public:
    explicit NotFound(Program& program);
};

} // namespace tav
