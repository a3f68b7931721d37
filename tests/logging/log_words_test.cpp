// The word scan and its fast number paths against the exact lenient parser: every
// word the fast paths answer for must read as the parser reads it, and a file of
// words of every shape, split across the scan's buffers at every place, must give
// the records that splitting it by hand and parsing each word exactly gives.
#include "logging/log_words.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "log_test_state.h"
#include "logging/mdl_file.h"
#include "model/lenient_number.h"

namespace {

// Bit for bit, so that -0.0 and 0.0 differ.
bool SameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectFastPathsAgree(const std::string& word) {
    double fast = 0;
    if (FastLogDecimal(word, &fast)) {
        EXPECT_TRUE(SameDouble(fast, LenientDouble(word)))
            << "'" << word << "': " << fast << " against " << LenientDouble(word);
    }
    int fastInt = 0;
    if (FastLogInt(word, &fastInt)) {
        EXPECT_EQ(fastInt, LenientInt(word)) << "'" << word << "'";
    }
}

TEST(LogWords, TheFastPathsAnswerForPlainNumbersAndAgreeWithTheExactParser) {
    const struct {
        const char* word;
        bool decimal, integer;
    } cases[] = {
        {"0", true, true},
        {"-0", true, true},
        {"+7", true, true},
        {"820", true, true},
        {"-0.65", true, false},
        {"14.70", true, false},
        {".5", true, false},
        {"-.5", true, false},
        {"5.", true, false},
        {"999999999", true, true},
        {"1000000000", true, false},  // ten digits do not fit the int path
        {"123456789012345", true, false},
        {"1234567890123456", false, false},  // sixteen digits go to the parser
        {"0.1234567890123456", false, false},
        {"1e5", false, false},
        {"1.2.3", false, false},
        {"12,5", false, false},
        {"3000rpm", false, false},
        {"+", false, false},
        {"-", false, false},
        {".", false, false},
        {"--5", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        double d;
        int i;
        EXPECT_EQ(FastLogDecimal(c.word, &d) == 1, c.decimal) << "'" << c.word << "'";
        EXPECT_EQ(FastLogInt(c.word, &i) == 1, c.integer) << "'" << c.word << "'";
        ExpectFastPathsAgree(c.word);
    }
    // Words from an alphabet of digits, signs, points, exponents and a letter: plain
    // numbers of every length and almost-numbers alike.
    std::mt19937 random(20240611);
    const char alphabet[] = "0123456789012345678901234567890123456789..+-eEx";
    for (int n = 0; n < 300000; n++) {
        std::string word;
        size_t length = 1 + random() % (n % 3 == 0 ? 24 : 9);
        for (size_t k = 0; k < length; k++) word += alphabet[random() % (sizeof alphabet - 1)];
        ExpectFastPathsAgree(word);
        if (testing::Test::HasFailure()) return;
    }
}

// A word of every kind the scan meets, and white space of every kind between.
std::string RandomWord(std::mt19937& random) {
    switch (random() % 8) {
    case 0: return std::to_string(static_cast<int>(random() % 20000) - 10000);
    case 1: {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(random() % 4),
                      (static_cast<double>(random() % 2000000) - 1000000.0) / 997.0);
        return text;
    }
    case 2: return std::string(1 + random() % 40, static_cast<char>('0' + random() % 10));  // long, cut at 31
    case 3: return "1e" + std::to_string(random() % 30);
    case 4:
        return std::string(
            "12\0"
            "3",
            4);  // a zero byte inside
    case 5: return "x" + std::to_string(random() % 100);
    case 6: return std::to_string(random() % 100) + "." + std::string(random() % 20, '5');
    default: return std::to_string(random() % 10);
    }
}

std::string RandomSpace(std::mt19937& random) {
    static const char kinds[] = " \t\r\n\v\f";
    std::string space;
    size_t length = 1 + random() % (random() % 5 == 0 ? 30 : 9);
    for (size_t k = 0; k < length; k++) space += kinds[random() % 6];
    return space;
}

// The word as the reader keeps it: its first 31 characters.
std::string Kept(const std::string& word) {
    return word.substr(0, LOG_WORD_SIZE - 1);
}

class LogScan : public LogTest {};

// Each seed puts the buffers' ends at other places in the words and the white space.
TEST_F(LogScan, AFileOfEveryWordShapeReadsAsTheExactParserReadsEachWord) {
    for (unsigned seed = 1; seed <= 12; seed++) {
        std::mt19937 random(seed);
        std::string text;
        std::vector<std::string> words;
        while (text.size() < 3 * 65536 + 5000) {
            for (int k = 0; k < 6; k++) {
                words.push_back(RandomWord(random));
                text += RandomSpace(random) + words.back();
            }
        }
        text += RandomSpace(random);
        ReadMdlFile(dir.Write("words.mdl", text).c_str());
        ASSERT_EQ(gLogCount, static_cast<int>(words.size() / 6)) << "seed " << seed;
        for (int i = 0; i < gLogCount; i++) {
            const std::string& duty = words[6 * i];
            const std::string& rpm = words[6 * i + 2];
            ASSERT_EQ(gLogRecords[i].injDuty, static_cast<float>(LenientDouble(Kept(duty))))
                << "seed " << seed << ", record " << i << ": '" << duty << "'";
            ASSERT_EQ(gLogRecords[i].rpm, LenientInt(Kept(rpm)))
                << "seed " << seed << ", record " << i << ": '" << rpm << "'";
        }
    }
}

}  // namespace
