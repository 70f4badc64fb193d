#pragma once

#include "platform/Ui.h"
#include "report/Printer.h"

#include <deque>
#include <memory>
#include <ostream>
#include <vector>

namespace tav {

// The headless user interface: every visible event becomes a transcript line.
class TranscriptUi : public Ui {
public:
    explicit TranscriptUi(std::ostream& out);
    ~TranscriptUi() override;

    void beep() override;
    void message(const std::string& text) override;
    void formShown(Form& form) override;
    void formActivated(Form& form) override;
    void formClosed(Form& form) override;
    void programEnded() override;
    bool fontAvailable(const std::string& family) override;
    void status(const std::string& text) override;
    // Says that something was copied, not what: a link holds a token.
    void copyText(const std::string& text) override;
    // No file dialog can be answered here: it is told, and counts as cancelled.
    std::optional<ChosenFile> chooseFile(const FileDialog& dialog) override;
    // A question takes the answer a script gave for it (`answer N`; a
    // choice beyond the last cancels), else counts as cancelled.
    std::optional<std::size_t> chooseOne(const Choice& choice) override;
    void answerNext(std::size_t choice) { m_answers.push_back(choice); }

    // Pretend that no report font is installed.
    void setFontsMissing(bool missing) { m_fontsMissing = missing; }
    void focusMoved(Form& form);

private:
    class View;
    std::ostream& m_out;
    std::vector<std::unique_ptr<View>> m_views;
    bool m_fontsMissing = false;
    std::deque<std::size_t> m_answers;
};

// The headless printer: every call becomes a transcript line, and is passed on
// to a second printer (a PDF writer) when one is given.
class TranscriptPrinter : public Printer {
public:
    TranscriptPrinter(std::ostream& out, Printer* tee = nullptr);
    void setFont(const std::string& name, int size) override;
    void print(int column, const std::string& text, bool endLine) override;
    void newPage() override;
    // Passed on to the PDF writer; the transcript holds the job's lines already.
    void nameJob(const std::string& subject, const std::string& report) override;
    // Passed on; the transcript shows the pages as they are sent.
    void lastPageFirst() override;

    // "printer chart CODE", or "printer chart CODE OTHERCODE" for a chart of two.
    void drawChart(const ProfileChart& chart, int column, int lines) override;
    // "printer end", and "printer failed" when the PDF writer or printer it
    // passes the job on to could not take it.
    bool endDocument() override;
    // How many jobs could not be delivered.
    int failedJobs() const { return m_failedJobs; }

private:
    std::ostream& m_out;
    Printer* m_tee;
    int m_failedJobs = 0;
};

} // namespace tav
