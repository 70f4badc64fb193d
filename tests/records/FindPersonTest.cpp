#include "records/HistoryRecord.h"
#include "support/Fakes.h"
#include "support/Records.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

    std::string line(const char* id, const char* name)
    {
        return test::Evaluation {id, name, "01-02-2002"}.line();
    }

    // Two records of 123456789 around another person's, and a damaged line
    // that holds the identifier too.
    const std::string History = line("123456789", "EARLIER") + line("ABC456789", "OTHER")
        + "\"123456789\",\"C3L2\r\n" + line("123456789", "LATER");

    struct FindCase {
        const char* what;
        std::optional<std::string> history; // nullopt: no History file
        const char* typed;
        PersonMatch which;
        std::optional<std::string> name; // nullopt: nobody found
    };

    const FindCase Cases[] = {
        {"the last record", History, "123456789", PersonMatch::Last, "LATER"},
        {"the first record", History, "123456789", PersonMatch::First, "EARLIER"},
        {"nine characters of a longer text", History, "ABC4567890", PersonMatch::Last, "OTHER"},
        {"the case as typed", History, "abc456789", PersonMatch::Last, std::nullopt},
        {"fewer than nine characters", History, "12345678", PersonMatch::First, std::nullopt},
        {"an identifier not in History", History, "999999999", PersonMatch::Last, std::nullopt},
        {"a damaged line alone", "\"123456789\",\"C3L2\r\n", "123456789", PersonMatch::First, std::nullopt},
        {"a damaged last line", line("123456789", "ONLY") + "\"123456789\",3", "123456789", PersonMatch::Last,
            "ONLY"},
        {"an empty History", "", "123456789", PersonMatch::Last, std::nullopt},
        {"no History", std::nullopt, "123456789", PersonMatch::First, std::nullopt},
    };

    // Given a History and a typed identifier, we should find the person's
    // first or last whole record, or nobody.
    TEST(FindPersonTest, FindsTheFirstOrLastRecordOfTheNineCharactersTyped)
    {
        for (const FindCase& c : Cases) {
            SCOPED_TRACE(c.what);
            test::MemoryFiles files;
            if (c.history)
                files.files[HistoryFile] = *c.history;
            FolderHistoryStore store(files);
            const auto found = findPerson(store, c.typed, c.which);
            EXPECT_EQ(found ? std::optional(found->PersonName) : std::nullopt, c.name);
        }
    }

    // Given a History that opens but cannot be read, we should find nobody.
    TEST(FindPersonTest, UnreadableHistoryNamesNobody)
    {
        test::MemoryFiles files;
        files.files[HistoryFile] = History;
        files.unreadable.push_back(HistoryFile);
        FolderHistoryStore store(files);
        EXPECT_FALSE(findPerson(store, "123456789", PersonMatch::First));
        EXPECT_FALSE(findPerson(store, "123456789", PersonMatch::Last));
    }

} // namespace
} // namespace tav
