#include "platform/Files.h"
#include "records/HistoryRecord.h"
#include "store/PgTestServer.h"
#include "store/PostgresHistoryStore.h"
#include "support/Fakes.h"
#include "support/Records.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>

// What every history store does, run against each: the unit tests' fake, the
// folder store on a scratch folder, and PostgreSQL on the test server.

namespace tav {
namespace {

    std::string record(const std::string& id, const std::string& name)
    {
        return test::Evaluation {id, name, "01-02-2002"}.line();
    }

    std::string expandedRecord(const std::string& id, const std::string& name)
    {
        return test::ExpandedEvaluation {id, name, "01-02-2002", {"G3L2", "G", "L"}}.line();
    }

    // Lines as stored: without their line ends.
    std::vector<std::string> withoutLineEnds(const std::vector<std::string>& lines)
    {
        std::vector<std::string> bare;
        for (const std::string& line : lines)
            bare.push_back(line.substr(0, line.size() - 2));
        return bare;
    }

    void addLines(LineBlocks& blocks, std::vector<std::string>& lines)
    {
        forEachLine(blocks, [&](std::string_view line) {
            lines.emplace_back(line);
            return true;
        });
    }

    std::vector<std::string> listed(LineBlocks* blocks)
    {
        std::vector<std::string> lines;
        if (blocks)
            addLines(*blocks, lines);
        return lines;
    }

    std::string nameOf(const std::optional<HistoryRecord>& found)
    {
        return found ? found->PersonName : "(nobody)";
    }

    // A store made afresh for one test, with what it stands on.
    class StoreUnderTest {
    public:
        virtual ~StoreUnderTest() = default;
        virtual HistoryStore& store() = 0;
    };

    class FakeStore : public StoreUnderTest {
    public:
        HistoryStore& store() override { return m_store; }

    private:
        test::MemoryHistoryStore m_store;
    };

    class FolderStore : public StoreUnderTest {
    public:
        HistoryStore& store() override { return m_store; }

    private:
        test::ScratchFolder m_folder {"tav-store"};
        DiskFiles m_files;
        FolderHistoryStore m_store {m_files, m_folder.markedForHistories()};
    };

    class DatabaseStore : public StoreUnderTest {
    public:
        explicit DatabaseStore(const std::string& serverUri)
            : m_database(serverUri)
            , m_store(m_database.uri())
        {
        }
        HistoryStore& store() override { return m_store; }
        const Result& made() const { return m_database.made(); }

    private:
        test::PgTestDatabase m_database;
        PostgresHistoryStore m_store;
    };

    struct StoreKind {
        const char* name;
        // nullptr, with why, when the store cannot be had here.
        std::function<std::unique_ptr<StoreUnderTest>(std::string& whyNot)> make;
    };

    const StoreKind Kinds[] = {
        {"Fake", [](std::string&) { return std::make_unique<FakeStore>(); }},
        {"Folder", [](std::string&) { return std::make_unique<FolderStore>(); }},
        {"Postgres",
            [](std::string& whyNot) -> std::unique_ptr<StoreUnderTest> {
                const auto server = test::testServerUri(whyNot);
                if (!server)
                    return nullptr;
                auto store = std::make_unique<DatabaseStore>(*server);
                if (!store->made()) {
                    whyNot = "cannot make a database: " + store->made().error();
                    return nullptr;
                }
                return store;
            }},
    };

    class HistoryStoreContract : public testing::TestWithParam<StoreKind> {
    protected:
        void SetUp() override
        {
            std::string whyNot;
            m_under = GetParam().make(whyNot);
            if (!m_under)
                GTEST_SKIP() << whyNot;
        }
        HistoryStore& store() { return m_under->store(); }

        void appendAll(History history, const std::vector<std::string>& lines)
        {
            for (const std::string& line : lines)
                ASSERT_TRUE(store().append(history, line).ok());
        }

    private:
        std::unique_ptr<StoreUnderTest> m_under;
    };

    // Given a history that holds nothing yet, we should list nothing (as for
    // a missing file) and find nobody.
    TEST_P(HistoryStoreContract, AnEmptyHistoryListsNothing)
    {
        EXPECT_EQ(store().lines(History::Primary), nullptr);
        EXPECT_EQ(store().lines(History::Expanded), nullptr);
        EXPECT_EQ(nameOf(findPerson(store(), "123456789", PersonMatch::Last)), "(nobody)");
    }

    // Given a person's records around another's, we should find the first
    // and the last of them, and only the records of that identifier.
    TEST_P(HistoryStoreContract, AppendedRecordsAreFoundFirstAndLast)
    {
        appendAll(History::Primary,
            {record("123456789", "EARLIER"), record("1234567890", "LONGER"), record("ABC456789", "OTHER"),
                record("123456789", "LATER")});
        EXPECT_EQ(nameOf(findPerson(store(), "123456789", PersonMatch::First)), "EARLIER");
        EXPECT_EQ(nameOf(findPerson(store(), "123456789", PersonMatch::Last)), "LATER");
        EXPECT_EQ(nameOf(findPerson(store(), "ABC456789", PersonMatch::Last)), "OTHER");
        EXPECT_EQ(nameOf(findPerson(store(), "999999999", PersonMatch::Last)), "(nobody)");
        // The expanded history is apart, and found the same way.
        appendAll(History::Expanded, {expandedRecord("123456789", "EXPANDED")});
        EXPECT_EQ(listed(linesOfPerson(store(), History::Expanded, "123456789").get()),
            withoutLineEnds({expandedRecord("123456789", "EXPANDED")}));
        EXPECT_EQ(nameOf(findPerson(store(), "123456789", PersonMatch::Last)), "LATER");
    }

    // Given records stored one by one and in batches, the listing should hand
    // out every line as stored, in stored order, whatever runs it uses.
    TEST_P(HistoryStoreContract, ListsEveryLineInStoredOrder)
    {
        std::vector<std::string> stored;
        for (int batch = 0; batch < 12; ++batch) {
            std::vector<std::string> lines;
            for (int i = 0; i < 1000; ++i)
                lines.push_back(
                    record(std::to_string(100000000 + batch * 1000 + i), "PERSON " + std::to_string(i)));
            ASSERT_TRUE(store().appendBatch(History::Primary, lines).ok());
            stored.insert(stored.end(), lines.begin(), lines.end());
            const std::string single = record(std::to_string(900000000 + batch), "SINGLE");
            ASSERT_TRUE(store().append(History::Primary, single).ok());
            stored.push_back(single);
        }
        auto history = store().lines(History::Primary);
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(listed(history.get()), withoutLineEnds(stored));
        EXPECT_FALSE(history->failed());
        EXPECT_EQ(store().lines(History::Expanded), nullptr);
    }

    // Given a batch, we should find each of its records, in its order.
    TEST_P(HistoryStoreContract, ABatchIsStoredInItsOrder)
    {
        const std::vector<std::string> batch
            = {record("111111111", "FIRST"), record("222222222", "SECOND"), record("111111111", "THIRD")};
        ASSERT_TRUE(store().appendBatch(History::Primary, batch).ok());
        ASSERT_TRUE(store().appendBatch(History::Primary, {}).ok());
        EXPECT_EQ(nameOf(findPerson(store(), "111111111", PersonMatch::First)), "FIRST");
        EXPECT_EQ(nameOf(findPerson(store(), "111111111", PersonMatch::Last)), "THIRD");
        auto history = store().lines(History::Primary);
        ASSERT_NE(history, nullptr);
        std::vector<std::string> names;
        EXPECT_EQ(
            forEachHistoryRecord(*history, [&](const HistoryRecord& r) { names.push_back(r.PersonName); }),
            0u);
        EXPECT_EQ(names, (std::vector<std::string> {"FIRST", "SECOND", "THIRD"}));
    }

    // Given a person's records among others in both histories, an erasure
    // should take out exactly the lines it picks, keep the others in their
    // order, and the store should take appends as before afterwards.
    TEST_P(HistoryStoreContract, ErasesThePickedLinesOfBothHistories)
    {
        appendAll(History::Primary,
            {record("123456789", "GONE"), record("987654321", "KEPT"), record("123456789", "KEPT TOO"),
                record("123456789", "GONE")});
        appendAll(
            History::Expanded, {expandedRecord("123456789", "GONE"), expandedRecord("555555555", "KEPT")});
        const Erasure erasure {
            [](History, std::string_view line) { return line.find("\"GONE\"") != line.npos; }, "123456789",
            "identifier", "2002-03-15 14:05:09", {}};
        ErasedCounts removed;
        ASSERT_TRUE(store().erase(erasure, removed).ok());
        EXPECT_EQ(removed, (ErasedCounts {2, 1}));
        EXPECT_EQ(listed(store().lines(History::Primary).get()),
            withoutLineEnds({record("987654321", "KEPT"), record("123456789", "KEPT TOO")}));
        EXPECT_EQ(listed(store().lines(History::Expanded).get()),
            withoutLineEnds({expandedRecord("555555555", "KEPT")}));
        EXPECT_EQ(nameOf(findPerson(store(), "123456789", PersonMatch::First)), "KEPT TOO");

        ASSERT_TRUE(store().erase(erasure, removed).ok());
        EXPECT_EQ(removed, (ErasedCounts {0, 0}));
        appendAll(History::Primary, {record("123456789", "LATER")});
        EXPECT_EQ(nameOf(findPerson(store(), "123456789", PersonMatch::Last)), "LATER");
    }

    // Given a listing open while the same store looks a person up and stores
    // a record, the listing should still hand out every line it began with,
    // whole and in order.
    TEST_P(HistoryStoreContract, AListingStaysWholeWhileTheStoreIsUsed)
    {
        std::vector<std::string> stored;
        for (int i = 0; i < 12000; ++i)
            stored.push_back(record(std::to_string(100000000 + i), "PERSON"));
        ASSERT_TRUE(store().appendBatch(History::Primary, stored).ok());
        auto history = store().lines(History::Primary);
        ASSERT_NE(history, nullptr);
        std::vector<std::string> lines;
        TextBlocks firstRun(history->next());
        addLines(firstRun, lines);
        EXPECT_EQ(nameOf(findPerson(store(), "100000005", PersonMatch::Last)), "PERSON");
        ASSERT_TRUE(store().append(History::Primary, record("999999999", "DURING")).ok());
        addLines(*history, lines);
        // A store may or may not show the record stored during the listing.
        if (lines.size() == stored.size() + 1
            && lines.back() == withoutLineEnds({record("999999999", "DURING")})[0])
            lines.pop_back();
        EXPECT_EQ(lines, withoutLineEnds(stored));
        EXPECT_EQ(nameOf(findPerson(store(), "999999999", PersonMatch::Last)), "DURING");
    }

    INSTANTIATE_TEST_SUITE_P(Stores, HistoryStoreContract, testing::ValuesIn(Kinds),
        [](const testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

    // Given a damaged line written into the History file between two
    // records, the folder store's listing should count it and hand out both
    // records, and a lookup should pass it over.
    TEST(FolderHistoryStoreTest, ADamagedLineIsCountedAndPassedOver)
    {
        test::ScratchFolder folder("tav-store");
        DiskFiles files;
        FolderHistoryStore store(files, folder.markedForHistories());
        ASSERT_TRUE(store.append(History::Primary, record("123456789", "BEFORE")).ok());
        ASSERT_TRUE(files.appendDurably(store.path(History::Primary), "\"123456789\",\"C3L2\r\n").ok());
        ASSERT_TRUE(store.append(History::Primary, record("123456789", "AFTER")).ok());
        auto history = store.lines(History::Primary);
        ASSERT_NE(history, nullptr);
        std::vector<std::string> names;
        EXPECT_EQ(
            forEachHistoryRecord(*history, [&](const HistoryRecord& r) { names.push_back(r.PersonName); }),
            1u);
        EXPECT_EQ(names, (std::vector<std::string> {"BEFORE", "AFTER"}));
        EXPECT_EQ(nameOf(findPerson(store, "123456789", PersonMatch::Last)), "AFTER");
    }

} // namespace
} // namespace tav
