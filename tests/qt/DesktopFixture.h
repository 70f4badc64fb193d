#pragma once

// The real program on the desktop front end, run offscreen in a fresh
// temporary folder with the build tree's libraries and Win.ini. Messages are
// acknowledged at once and kept for the test to read.

#include "app/StandardForms.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "qt/FormWindow.h"
#include "qt/OkMessage.h"
#include "qt/QtPrinter.h"
#include "qt/QtUi.h"
#include "runtime/Program.h"

#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

namespace tav::test {

class BuildDataEnvironment : public Environment {
public:
    std::optional<std::string> get(const std::string& name) override
    {
        if (name == "windir")
            return std::string(TAV_BUILD_DATA);
        return std::nullopt;
    }
};

class DesktopFixture {
public:
    // openHistory: how the program opens its history store; none, a folder.
    explicit DesktopFixture(HistoryOpener openHistory = {})
        : m_previous(QDir::currentPath())
        , printer([this] { return program.settings(); }, [this](const std::string& note) { ui.status(note); })
        , program({ui, printer, files, clock, environment, std::string(TAV_BUILD_DATA) + "/", {},
                      std::move(openHistory)},
              standardForms())
    {
        QDir::setCurrent(m_folder.path());
        printer.onPdfWritten([this](const QString& path) { ui.offerPdf(path); });
        OkMessage::setAutoAccept(true);
        OkMessage::takeShown();
    }

    ~DesktopFixture()
    {
        // Unloads the forms while their windows can still let go of them.
        program.end();
        QDir::setCurrent(m_previous);
    }

    void start()
    {
        ui.handle(program, [this] { program.start(); });
    }

    // The window of the active form, once it is that form, shown and active.
    FormWindow* activeWindow(const char* formName)
    {
        if (!program.activeForm() || program.activeForm()->name() != formName)
            return nullptr;
        FormWindow* window = ui.windowOf(*program.activeForm());
        if (!window || !QTest::qWaitForWindowActive(window))
            return nullptr;
        return window;
    }

    // Starts the program and clicks through the forms on the way to a form:
    // each step is "Form.button", clicked once that form is active. The
    // window of the form reached, or null when a step could not be taken.
    FormWindow* open(std::initializer_list<const char*> steps, const char* formName)
    {
        start();
        for (const char* step : steps) {
            const QString reference = QString::fromLatin1(step);
            FormWindow* window
                = activeWindow(reference.section(QLatin1Char('.'), 0, 0).toLatin1().constData());
            auto* button
                = window ? window->findChild<QPushButton*>(reference.section(QLatin1Char('.'), 1)) : nullptr;
            if (!button)
                return nullptr;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        return activeWindow(formName);
    }

    // The primary response form, through the title page and the main menu.
    FormWindow* openResponseForm()
    {
        return open({"TitlePage.cmdMenu", "MainMenu.cmdPrimaryEval"}, "EMSResponse");
    }

    // The focused control of the active form, by name.
    std::string focusedControl() const
    {
        Form* form = program.activeForm();
        return form && form->focused() ? form->focused()->name() : std::string();
    }

    QString folder() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
    QString m_previous;

public:
    QtUi ui;
    QtPrinter printer;
    DiskFiles files;
    SystemClock clock;
    BuildDataEnvironment environment;
    Program program;
};

} // namespace tav::test
