#pragma once

#include "platform/HistoryStore.h"
#include "platform/Result.h"

#include <string>

namespace tav {

// The messages that every response and print form shows alike.
namespace messages {

    inline constexpr const char* AllDataRequired = "All data MUST be entered before printing report.";
    inline constexpr const char* ItemNotInHistory
        = "Item not found in History file.  All data MUST be entered before printing report.";
    inline constexpr const char* Tampering
        = "Detect strong possibility of response tampering.  Invalidating report.";
    // On leaving the identifier box.
    inline constexpr const char* ShortIdentifier = "SSN/ID must be 9 characters in length.  If your ID code "
                                                   "is not 9 characters in length, please add 0's to "
                                                   "the end of your number.";
    // On the print button (with its own double blank).
    inline constexpr const char* ShortIdentifierOnPrint
        = "SSN/ID must be 9 characters  in length.  If your ID code is not 9 characters in length, please "
          "add 0's "
          "to the end of your number.";
    inline constexpr const char* FontsMissing
        = "Fonts have not been properly installed.  Please see READNOW.TXT file for information.";

    // A data file that could not be written.
    std::string storeFailure(const std::string& file, const Result& result);
    // A history that could not take a record: its file, or the database.
    std::string storeFailure(const HistoryStore& store, History history, const Result& result);
    // A history that could not be read to look a person up (error names it).
    std::string historyUnreadable(const std::string& error);

} // namespace messages

// Captions the response forms share.
namespace captions {

    inline constexpr const char* PrintBlankForm = "Click to print evaluation form";
    inline constexpr const char* PrintAnotherBlankForm = "Click to print additional";
    // What the primary and expanded questionnaires ask.
    inline constexpr const char* RateYourself
        = "     On a scale of 1 to 5, indicate HOW WELL THE TERM DESCRIBES YOU AS A PERSON.";
    inline constexpr const char* LetAnswer = "Let the Person &Answer...";
    inline constexpr const char* Invite = "&Invite to Answer...";
    inline constexpr const char* RatingScale
        = "                 1-Not very   2-Just a little   3-Somewhat   4-Ordinarily   5-Very";
    inline constexpr const char* RatingGuide = "                                                             "
                                               "Please use the following as a guide:";

} // namespace captions
} // namespace tav
