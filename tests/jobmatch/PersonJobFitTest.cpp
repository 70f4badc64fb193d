// Given a person's code and a job's, the fit should stand pair by pair on
// the distance between their positions, the overall fit on the mean, and the
// page choose each pair's paragraph by side and level, in words true wherever
// the job stands, and fit one sheet.

#include "jobmatch/PersonJobFit.h"

#include "report/PairLetters.h"
#include "support/PageLength.h"
#include "textlib/LoadedLibrary.h"

#include <algorithm>
#include <cctype>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <vector>

namespace tav::test {
namespace {

    TEST(PersonJobFitTest, FitsPairByPairAndOverall)
    {
        struct Case {
            const char* person;
            const char* job;
            std::array<int, 4> distances;
            std::array<int, 4> fits;
            int overall;
            const char* band;
        };
        const Case cases[] = {
            {"C3L2I3P2", "C3L2I3P2", {0, 0, 0, 0}, {100, 100, 100, 100}, 100, "strong"}, // equal codes
            // The ends of a pair: 75, but an opposite pair keeps the band from "good".
            {"C4L2I3P2", "G4L2I3P2", {8, 0, 0, 0}, {0, 100, 100, 100}, 75, "partial"},
            {"C4L2I3P2", "G2L2I3P2", {6, 0, 0, 0}, {0, 100, 100, 100}, 75, "partial"},
            {"C4L2I3P2", "C*L2I3P2", {4, 0, 0, 0}, {0, 100, 100, 100}, 75, "good"}, // a centre: differs
            {"C1L2I3P2", "G1L2I3P2", {2, 0, 0, 0}, {50, 100, 100, 100}, 88, "strong"}, // across: 87.5 up
            {"C1L1E1P1", "G1S1I1U1", {2, 2, 2, 2}, {50, 50, 50, 50}, 50, "partial"},
            {"C3S2I3P2", "C2L2E1U3", {1, 4, 4, 5}, {75, 0, 0, 0}, 19, "weak"}, // 75 / 4 = 18.75
            {"C3L2I3P2", "C2L2I3P2", {1, 0, 0, 0}, {75, 100, 100, 100}, 94, "strong"}, // 93.75
            {"C*L2I3P2", "G1L2I3P2", {1, 0, 0, 0}, {75, 100, 100, 100}, 94, "strong"}, // no digit: the centre
        };
        for (const Case& c : cases) {
            const PersonJobFit fit = personJobFit(c.person, c.job);
            for (std::size_t pair = 0; pair < 4; ++pair) {
                EXPECT_EQ(fit.pairs[pair].distance, c.distances[pair])
                    << c.person << " " << c.job << " " << pair;
                EXPECT_EQ(fit.pairs[pair].fit, c.fits[pair]) << c.person << " " << c.job << " " << pair;
            }
            EXPECT_EQ(fit.overall, c.overall) << c.person << " " << c.job;
            EXPECT_EQ(fit.band, c.band) << c.person << " " << c.job;
        }
        for (auto [overall, band] : {std::pair {100, "strong"}, {85, "strong"}, {84, "good"}, {60, "good"},
                 {59, "partial"}, {35, "partial"}, {34, "weak"}, {0, "weak"}})
            EXPECT_EQ(fitBand(overall), band) << overall;
        EXPECT_EQ(fitBand(75, true), "partial");
        EXPECT_EQ(fitBand(60, true), "partial");
        EXPECT_EQ(fitBand(34, true), "weak");
    }

    TEST(PersonJobFitTest, NamesLevelAndSideAndWritesThemAsJson)
    {
        const PersonJobFit fit = personJobFit("C3L2I3P2", "C2S1E1P2");
        EXPECT_EQ(fitJson(fit),
            "{\"person\": \"C3L2I3P2\", \"job\": \"C2S1E1P2\", \"overall\": 50, \"band\": \"partial\", "
            "\"pairs\": ["
            "{\"pair\": \"C-G\", \"person\": \"C3\", \"job\": \"C2\", \"distance\": 1, \"fit\": 75, "
            "\"level\": "
            "\"close\", \"towards\": \"C\"}, "
            "{\"pair\": \"L-S\", \"person\": \"L2\", \"job\": \"S1\", \"distance\": 3, \"fit\": 25, "
            "\"level\": "
            "\"differs\", \"towards\": \"L\"}, "
            "{\"pair\": \"E-I\", \"person\": \"I3\", \"job\": \"E1\", \"distance\": 4, \"fit\": 0, "
            "\"level\": "
            "\"opposite\", \"towards\": \"I\"}, "
            "{\"pair\": \"P-U\", \"person\": \"P2\", \"job\": \"P2\", \"distance\": 0, \"fit\": 100, "
            "\"level\": "
            "\"matches\", \"towards\": \"\"}]}");
    }

    // Each pair's paragraph by the side the person leans to and the level.
    TEST(PersonJobFitTest, ChoosesThePairsParagraphBySideAndLevel)
    {
        struct Case {
            const char* person;
            const char* job;
            std::array<const char*, 4> keys;
        };
        const Case cases[] = {
            {"C3L2I3P2", "C3L2I3P2", {"~301", "~302", "~303", "~304"}},
            {"C4L4E4P4", "C3L3E3P3", {"~310", "~316", "~322", "~328"}}, // towards the left, close
            {"C1L1E1P1", "G1S1I1U1", {"~311", "~317", "~323", "~329"}}, // towards the left, differs
            {"C4L4E4P4", "C1L1E1P1", {"~311", "~317", "~323", "~329"}}, // the same, both on the left
            {"C4L4E4P4", "G1S1I1U1", {"~312", "~318", "~324", "~330"}}, // towards the left, opposite
            {"G2S2I2U2", "G1S1I1U1", {"~313", "~319", "~325", "~331"}}, // towards the right, close
            {"G1S3I1U1", "C1L1E2P2", {"~314", "~321", "~326", "~332"}}, // the right, mixed
            {"G4S4I4U4", "C1L1E4P4", {"~315", "~321", "~327", "~333"}}, // towards the right, opposite
            {"C4S4E4U4", "C*L*I*P*", {"~311", "~320", "~323", "~332"}}, // a job at the centre: differs
            {"C*L*E*P*", "G4S4I4U4", {"~311", "~317", "~323", "~329"}}, // a person at the centre: differs
        };
        for (const Case& c : cases) {
            const PersonJobFit fit = personJobFit(c.person, c.job);
            for (std::size_t pair = 0; pair < 4; ++pair)
                EXPECT_EQ(pairFitKey(pair, fit.pairs[pair]), c.keys[pair])
                    << c.person << " " << c.job << " " << pair;
        }
        for (auto [band, key] :
            {std::pair {"strong", "~334"}, {"good", "~335"}, {"partial", "~336"}, {"weak", "~337"}})
            EXPECT_EQ(bandKey(band), key) << band;
    }

    // The words that place someone on one side of a pair, as stems matched at
    // the start of a word: the left letter's side, then the right's.
    const std::array<std::string_view, 9> SideWords[4][2] = {
        {{"structur", "method", "procedur", "precis", "exact", "strict", "rule-bound", "orderly", "defined"},
            {"independen", "freedom", "free", "flexib", "loose", "improvis", "rule-bend", "open-ended"}},
        {{"lead", "direct", "decid", "charge", "authorit", "command", "instruct", "firm"},
            {"support", "serv", "backing", "cooperat", "assist", "follow"}},
        {{"express", "talk", "persuad", "outgoing", "lively", "convers", "contact", "sociab"},
            {"reflect", "quiet", "reserved", "solitar", "self-contained", "alone", "silen"}},
        {{"patien", "steady", "steadi", "slow", "unhurried", "calm", "persist"},
            {"urgen", "brisk", "fast", "speed", "quick", "hurr", "rapid", "restless"}},
    };

    // The sides a paragraph places someone on: each side word it holds
    // outside a comparison, with its side (0 left, 1 right). A side word
    // between "more", "less" or "further" and the next "than" of its clause
    // says only which way person and job differ; anywhere else ("than this
    // brisk job") it places someone on that side. The pair's name, both
    // sides at once, places no one.
    std::vector<std::pair<std::string, int>> placedSides(std::string text, std::size_t pair)
    {
        const std::string name = pairNames(pair);
        for (std::size_t at; (at = text.find(name)) != std::string::npos;)
            text.replace(at, name.size(), " ");
        std::vector<std::pair<std::string, int>> placed;
        std::vector<std::pair<std::string, int>> compared;
        bool comparing = false;
        std::string word;
        auto endWord = [&] {
            if (word == "more" || word == "less" || word == "further")
                comparing = true;
            else if (word == "than") {
                compared.clear();
                comparing = false;
            }
            for (int side : {0, 1})
                if (std::ranges::any_of(SideWords[pair][side],
                        [&](std::string_view stem) { return !stem.empty() && word.starts_with(stem); }))
                    (comparing ? compared : placed).emplace_back(word, side);
            word.clear();
        };
        for (char c : text + ".") {
            const auto byte = static_cast<unsigned char>(c);
            if (std::isalpha(byte) || c == '-' || c == '\'') {
                word += static_cast<char>(std::tolower(byte));
                continue;
            }
            endWord();
            if (c == '.' || c == ',' || c == ';' || c == ':') {
                // A comparison its clause never finishes compares nothing.
                placed.insert(placed.end(), compared.begin(), compared.end());
                compared.clear();
                comparing = false;
            }
        }
        return placed;
    }

    std::string libraryText(const std::string& library, const std::string& key)
    {
        std::string text;
        for (const std::string& line : sectionBody(library, key))
            text += line + " ";
        return text;
    }

    // The sentences of a paragraph.
    std::vector<std::string> sentences(const std::string& text)
    {
        std::vector<std::string> all;
        std::string sentence;
        for (char c : text) {
            sentence += c;
            if (c == '.') {
                all.push_back(sentence);
                sentence.clear();
            }
        }
        if (sentence.find_first_not_of(' ') != std::string::npos)
            all.push_back(sentence);
        return all;
    }

    // Given the bundled second library, every one of the 81 pairs of a
    // person's and a job's positions on a pair (-4 to 4, the left letter
    // negative, 0 the centre) should read true for that pair, on each of the
    // four pairs:
    //  - the level says "matches" only for equal positions and "opposite"
    //    only for two on opposite sides, neither at the centre;
    //  - a paragraph that names a direction names the side the person stands
    //    towards from the job and not the other, says "well apart" only of an
    //    opposite pair, and holds a comparison ("than") in every sentence, so
    //    it speaks of the person only against the job;
    //  - no paragraph places anyone on a side outside a comparison unless
    //    both the person and the job stand on that side.
    TEST(PersonJobFitTest, EveryPositionPairReadsTrueForItsPair)
    {
        const std::string library = builtLibrary("Tavolin2.lib");
        ASSERT_GT(library.size(), 10000u) << "the built second library is missing";
        const char* const Names[2][4] = {
            {"Structure", "Leadership", "Expression", "Patience"},
            {"Independence", "Support", "Reflection", "Urgency"},
        };
        auto code = [](int position) {
            std::string code;
            for (std::size_t pair = 0; pair < 4; ++pair)
                (code += (position > 0 ? RightLetters : LeftLetters)[pair])
                    += position == 0 ? '*' : static_cast<char>('0' + std::abs(position));
            return code;
        };
        auto sideOf = [](int position) { return position < 0 ? 0 : position > 0 ? 1 : -1; };
        std::map<std::string, int> printed;
        for (int person = -4; person <= 4; ++person)
            for (int job = -4; job <= 4; ++job) {
                const PersonJobFit fit = personJobFit(code(person), code(job));
                for (std::size_t pair = 0; pair < 4; ++pair) {
                    const PairFit& p = fit.pairs[pair];
                    const std::string key = pairFitKey(pair, p);
                    const std::string text = libraryText(library, key);
                    ++printed[key];
                    const std::string where = "person at " + std::to_string(person) + ", job at "
                        + std::to_string(job) + ", pair " + std::to_string(pair) + ", " + key + ": " + text;
                    ASSERT_FALSE(text.empty()) << where;
                    EXPECT_EQ(p.level == "matches", person == job) << where;
                    EXPECT_EQ(p.level == "opposite", person * job < 0 && std::abs(person - job) >= 4)
                        << where;
                    EXPECT_EQ(text.find("well apart") != std::string::npos, p.level == "opposite") << where;
                    if (person != job) {
                        const int towards = person < job ? 0 : 1;
                        EXPECT_EQ(p.towards, std::string(1, (towards ? RightLetters : LeftLetters)[pair]));
                        EXPECT_NE(
                            text.find(std::string("towards ") + Names[towards][pair]), std::string::npos)
                            << where;
                        EXPECT_EQ(
                            text.find(std::string("towards ") + Names[1 - towards][pair]), std::string::npos)
                            << where;
                        for (const std::string& sentence : sentences(text))
                            EXPECT_NE(sentence.find(" than "), std::string::npos)
                                << "no comparison in \"" << sentence << "\"; " << where;
                    }
                    for (const auto& [word, side] : placedSides(text, pair))
                        EXPECT_TRUE(sideOf(person) == side && sideOf(job) == side)
                            << "\"" << word << "\" places someone on side " << side << "; " << where;
                }
            }
        EXPECT_EQ(printed.size(), 28u) << "every pair paragraph is printed for some pair of positions";
    }

    // Given every person's code against a job at the ends, one at the centre
    // and one of mixed strengths, the band's paragraph should agree with the
    // pairs below it: "good" or "strong", which call the differences modest,
    // never above an opposite pair; "weak", which says the two differ on most
    // pairs, only where three pairs or more are at least two steps apart.
    TEST(PersonJobFitTest, TheBandAgreesWithThePairsBelowIt)
    {
        int opposites = 0;
        for (const char* job : {"C4L4E4P4", "C*L*E*P*", "G2S1E3U4"})
            for (int code = 0; code < 9 * 9 * 9 * 9; ++code) {
                std::string person;
                for (int pair = 0, rest = code; pair < 4; ++pair, rest /= 9) {
                    const int position = rest % 9 - 4;
                    (person += (position > 0 ? RightLetters : LeftLetters)[static_cast<std::size_t>(pair)])
                        += position == 0 ? '*' : static_cast<char>('0' + std::abs(position));
                }
                const PersonJobFit fit = personJobFit(person, job);
                int opposite = 0;
                int apart = 0;
                for (const PairFit& p : fit.pairs) {
                    opposite += p.level == "opposite";
                    apart += p.distance >= 2;
                }
                opposites += opposite > 0;
                if (opposite > 0) {
                    EXPECT_TRUE(fit.band == "partial" || fit.band == "weak") << person << " " << job;
                } else {
                    EXPECT_EQ(fit.band, fitBand(fit.overall)) << person << " " << job;
                }
                EXPECT_TRUE(fit.band != "weak" || apart >= 3) << person << " " << job;
            }
        EXPECT_GT(opposites, 0);
    }

    // Given the bundled second library, the fit page may not run past its
    // 69th counted line. Each pair's paragraph depends on that pair's two
    // positions alone, so giving every pair the same pair of positions, for
    // all 64 of them, prints every paragraph of every pair and the page of
    // the longest paragraphs together (all four opposite).
    TEST(PersonJobFitPageTest, EveryFitPageFitsOneSheet)
    {
        MeasuringProgram measuring(builtLibrary("Tavolin2.lib"));
        ASSERT_GT(measuring.files.files["lib"].size(), 10000u) << "the built second library is missing";
        auto code = [](int position) {
            std::string code;
            for (std::size_t pair = 0; pair < 4; ++pair)
                (code += (position < 0 ? "CLEP" : "GSIU")[pair]) += std::to_string(std::abs(position));
            return code;
        };
        int longest = 0;
        std::string worst;
        for (int person : {-4, -3, -2, -1, 1, 2, 3, 4})
            for (int job : {-4, -3, -2, -1, 1, 2, 3, 4}) {
                measuring.printer.pages.clear();
                const HistoryRecord who {"123456789", {code(person), "", 0, "", 0, 4, 2}, "03-15-2002",
                    std::string(30, 'W'), "CLERK"};
                const JobProfile job_ {{code(job), "", 0, "", 0, 4, 2}, std::string(30, 'J')};
                printFitPage(measuring.tav(), who, job_);
                ASSERT_EQ(measuring.printer.pages.size(), 1u) << code(person) << " against " << code(job);
                if (measuring.printer.pages[0] > longest) {
                    longest = measuring.printer.pages[0];
                    worst = code(person) + " against " + code(job);
                }
            }
        std::cout << "fit page: longest " << longest << " of 68 counted lines, for " << worst << '\n';
        EXPECT_LE(longest, 68);
    }

} // namespace
} // namespace tav::test
