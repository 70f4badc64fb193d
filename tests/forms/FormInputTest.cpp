#include "questionnaire/KeyFilters.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

namespace tav::test {
namespace {

    // A form with one of each kind of control, and a close box.
    class InputForm : public Form {
    public:
        explicit InputForm(Program& program)
            : Form(program, "InputForm", "Input")
        {
            txtId.keyFilter = identifierKey;
            cmdOk.onClick = [this] { ++okClicks; };
            cmdCancel.onClick = [this] { ++cancelClicks; };
            cmdCancel.setCancel(true);
            txtViewer.onKeyDown = [this] { ++viewerKeys; };
            txtViewer.onClick = [this] { ++viewerClicks; };
        }
        bool hasCloseBox() const override { return closeBox; }
        void closeBoxClicked() override { ++closes; }

        TextBox txtId {*this, "txtId", 3};
        Label lblNote {*this, "lblNote", "note"};
        CheckBox chkOption {*this, "chkOption", "Option"};
        CommandButton cmdOk {*this, "cmdOk", "&OK"};
        CommandButton cmdCancel {*this, "cmdCancel", "&Cancel"};
        TextBox txtViewer {*this, "txtViewer"};

        bool closeBox = false;
        int okClicks = 0;
        int cancelClicks = 0;
        int viewerKeys = 0;
        int viewerClicks = 0;
        int closes = 0;
    };

    class FormInputTest : public testing::Test {
    protected:
        void SetUp() override
        {
            t.start();
            form = &t.program.show<InputForm>();
        }
        int beeps() const { return t.ui.beeps(); }

        TestProgram t;
        InputForm* form = nullptr;
    };

    // Given characters typed into a box, the key filter maps them, a refused one
    // or one the files cannot hold beeps, and a full box takes no more.
    TEST_F(FormInputTest, TypedCharactersGoThroughTheBox)
    {
        form->setFocus(form->txtId);
        for (std::optional<char> c :
            {std::optional<char>('a'), std::optional<char>('"'), std::optional<char>(),
                std::optional<char>('b'), std::optional<char>('c'), std::optional<char>('d')})
            form->typeKey(c);
        EXPECT_EQ(form->txtId.text(), "ABC");
        EXPECT_EQ(beeps(), 2);

        form->pressKey(SpecialKey::Backspace);
        EXPECT_EQ(form->txtId.text(), "AB");
        form->editText(form->txtId, std::string("x\"y"));
        EXPECT_EQ(form->txtId.text(), "AB");
        EXPECT_EQ(beeps(), 3);
        form->editText(form->txtId, std::string("xyz"));
        EXPECT_EQ(form->txtId.text(), "XYZ");
    }

    // Given a box that answers keys, any key reaches its key-down event instead.
    TEST_F(FormInputTest, ViewerBoxAnswersEveryKey)
    {
        form->setFocus(form->txtViewer);
        form->typeKey('a');
        form->pressKey(SpecialKey::Down);
        form->pressKey(SpecialKey::Escape);
        EXPECT_EQ(form->viewerKeys, 3);
        EXPECT_EQ(form->txtViewer.text(), "");
        EXPECT_EQ(form->cancelClicks, 0);
        form->click(form->txtViewer);
        EXPECT_EQ(form->viewerClicks, 1);
    }

    // Given the special keys, Enter and Space press the focused button, Escape the
    // cancel button, and Tab moves to the next control that takes the focus.
    TEST_F(FormInputTest, EnterSpacePressEscapeCancelsTabMovesOn)
    {
        form->setFocus(form->cmdOk);
        form->pressKey(SpecialKey::Enter);
        form->pressKey(SpecialKey::Space);
        EXPECT_EQ(form->okClicks, 2);
        form->pressKey(SpecialKey::Escape);
        EXPECT_EQ(form->cancelClicks, 1);

        form->setFocus(form->txtId);
        form->pressKey(SpecialKey::Tab); // past the label
        EXPECT_EQ(form->focused(), &form->chkOption);
        form->pressKey(SpecialKey::Space);
        EXPECT_TRUE(form->chkOption.checked());
        form->setFocus(form->txtViewer);
        form->cmdOk.setEnabled(false);
        form->txtViewer.onKeyDown = nullptr;
        form->pressKey(SpecialKey::Tab); // wraps round
        EXPECT_EQ(form->focused(), &form->txtId);
    }

    // Given clicks, a control takes the focus and acts; a disabled one ignores it.
    TEST_F(FormInputTest, ClicksFocusThenAct)
    {
        form->click(form->chkOption);
        EXPECT_EQ(form->focused(), &form->chkOption);
        EXPECT_TRUE(form->chkOption.checked());
        form->cmdOk.setEnabled(false);
        form->click(form->cmdOk);
        EXPECT_EQ(form->okClicks, 0);
        EXPECT_EQ(form->focused(), &form->chkOption);
    }

    // Given a close request, a form with a close box should answer it; any
    // other form should take its way out, the cancel button.
    TEST_F(FormInputTest, CloseRequestClicksTheCloseBoxOrTheWayOut)
    {
        form->requestClose();
        EXPECT_EQ(form->closes, 0);
        EXPECT_EQ(form->cancelClicks, 1);
        form->closeBox = true;
        form->requestClose();
        EXPECT_EQ(form->closes, 1);
        EXPECT_EQ(form->cancelClicks, 1);
    }

    // Given an event that arrives while another is handled, it is dropped, and the
    // forms unloaded meanwhile go once the outer event is done.
    TEST_F(FormInputTest, NestedEventsAreDroppedAndUnloadedFormsCollected)
    {
        bool inner = false;
        EXPECT_TRUE(t.program.handle([&] {
            EXPECT_FALSE(t.program.handle([&] { inner = true; }));
            t.program.unload(*form);
            EXPECT_FALSE(form->loaded());
        }));
        EXPECT_FALSE(inner);
        EXPECT_FALSE(t.program.handling());
    }

} // namespace
} // namespace tav::test
