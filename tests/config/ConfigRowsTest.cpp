/*
 * Checks how one table row is filled from JSON and how free-form constant values become text and
 * numbers. Rows are read straight from parsed JSON, without a runtime or a document. Wrong types
 * and numbers out of range must raise two different exceptions, while absent members stay zero.
 * Constants take two steps: the JSON value becomes text, and the number is then read from that
 * text.
 */
#include "config/GpCardConstVO.h"
#include "config/StaticValueText.h"
#include "config/gpCard2VO.h"
#include "config/redeemConditionVO.h"
#include "framework/Exceptions.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ProjectApp;

TEST(ConfigRows, ReadKnownMembersIgnoreOthersAndKeepZeroForMissing) {
    redeemConditionVO vo;
    // `level` is null and `activeDays` is absent; both must end as zero. `unknown` holds a list,
    // so skipping a member may not depend on its type.
    vo.Read(nlohmann::json::parse(R"({"id": 4, "index": 7, "reward": 10, "unknown": [1, 2], "level": null,
        "dailyRedeemLimit": [30, 20], "redeemCountries": ["US", "all"], "redeemVers": ["0.1.0", "0.1.0"]})"));
    EXPECT_EQ(vo.id, 4);
    EXPECT_EQ(vo.reward, 10);
    EXPECT_EQ(vo.level, 0);
    EXPECT_EQ(vo.activeDays, 0);
    EXPECT_EQ(vo.dailyRedeemLimit, (std::vector<std::int32_t>{30, 20}));
    EXPECT_EQ(vo.redeemCountries, (std::vector<std::string>{"US", "all"}));
    EXPECT_EQ(vo.VOName(), "redeemCondition");

    gpCard2VO card;
    card.Read(nlohmann::json::parse(R"({"id": 1, "gpCardMin": 0, "gpCardMax": 1.5, "confPos": [0.5, 1]})"));
    EXPECT_FLOAT_EQ(card.gpCardMax, 1.5f);
    EXPECT_EQ(card.confPos, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(card.VOName(), "gpCard2");
}

TEST(ConfigRows, MemberOfTheWrongTypeIsAnError) {
    gpCard2VO card;
    EXPECT_THROW(card.Read(nlohmann::json::parse(R"({"id": 1, "rewardMin": "cheap"})")),
                 nlohmann::json::exception);
    redeemConditionVO vo;
    EXPECT_THROW(vo.Read(nlohmann::json::parse(R"({"id": "one"})")), nlohmann::json::exception);
}

TEST(ConfigRows, NumbersBeyondTheirFieldAreAnError) {
    for (const char* row : {
             // a float beyond a whole-number field, then integers beyond it
             R"({"id": 5e64})",
             R"({"id": 2147483648})",
             R"({"id": -2147483649})",
             R"({"id": 18446744073709551615})",
             // beyond single precision, also in a list
             R"({"gpCardMax": 1e39})",
             R"({"confPos": [0.5, -1e39]})",
         }) {
        SCOPED_TRACE(row);
        // A fresh row for each input, so no case sees a value left by an earlier one. The integers
        // sit just past the 32-bit range on either side, and 18446744073709551615 is also too
        // large for a signed 64-bit integer.
        gpCard2VO card;
        EXPECT_THROW(card.Read(nlohmann::json::parse(row)), Quillon::OverflowException);
    }
    redeemConditionVO vo;
    EXPECT_THROW(vo.Read(nlohmann::json::parse(R"({"dailyRedeemLimit": [30, 1e10]})")),
                 Quillon::OverflowException);
    // The edges still fit; a fraction is cut toward zero.
    gpCard2VO card;
    // The float edge is written as the exact double value of the largest float, so the conversion
    // loses nothing and can be compared with `max()`. The index 7.9 becomes 7, not 8.
    card.Read(
        nlohmann::json::parse(R"({"id": -2147483648, "index": 7.9, "gpCardMax": 3.4028234663852886e38})"));
    EXPECT_EQ(card.id, -2147483648);
    EXPECT_EQ(card.index, 7);
    EXPECT_EQ(card.gpCardMax, std::numeric_limits<float>::max());
}

TEST(ConfigRows, StaticValuesAreReadThroughTheirText) {
    struct Case {
        const char* json;
        std::string text;
        std::int32_t asInt;
        float asFloat;
    };
    // The columns are the JSON value, its text, and that text read as int and as float. 96.5 is
    // not a whole number, so it reads as 0 and not 96, whereas 150.0 turns into the text "150" and
    // does read as an int. Blanks stay in the text but do not stop the number from being read.
    const Case cases[] = {
        {R"("gpCard2")", "gpCard2", 0, 0.0f},
        {"35", "35", 35, 35.0f},
        {"96.5", "96.5", 0, 96.5f},
        {"150.0", "150", 150, 150.0f},
        {R"("abc")", "abc", 0, 0.0f},
        {R"(" 20 ")", " 20 ", 20, 20.0f},
        {"true", "true", 0, 0.0f},
        {"null", "", 0, 0.0f},
    };
    for (const auto& c : cases) {
        const std::string text = StaticValueText::Of(nlohmann::json::parse(c.json));
        EXPECT_EQ(text, c.text) << c.json;
        EXPECT_EQ(StaticValueText::ToInt(text), c.asInt) << c.json;
        EXPECT_FLOAT_EQ(StaticValueText::ToFloat(text), c.asFloat) << c.json;
    }
}
