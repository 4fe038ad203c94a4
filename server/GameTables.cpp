/*
 * Turns the JSON tables document into typed rows and constants for lookups, and works out the
 * daily limit of a redemption row. FromJsonText does the checking and throws on a document it
 * cannot use, so callers never receive a half-filled object. Missing optional constants keep the
 * defaults from the class. The kept text and its hash come from the parsed document written out
 * again, not from the input bytes.
 */
#include "GameTables.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <sstream>
#include <stdexcept>

namespace Server {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Bad(const std::string& why) {
    throw std::runtime_error("game tables: " + why);
}

const Json& Table(const Json& doc, const char* name) {
    auto it = doc.find(name);
    if (it == doc.end() || !it->is_array()) Bad(std::string("table \"") + name + "\" missing");
    return *it;
}

// A missing or null value reads as zero, while a value of another type, such as the string "5",
// ends the load. A fraction read as int loses its decimals.
template <typename T> T Num(const Json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || it->is_null()) return T{};
    if (!it->is_number()) Bad(std::string("\"") + key + "\" must be a number");
    return it->get<T>();
}

// A constant's value read through its text form, as the client reads it: a text that does not
// parse gives 0.
std::string ValueText(const Json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

// The whole text must be one integer that fits: "35" gives 35, but "35.0", " 35", "+35" and an
// overflowing number give 0.
int ParseIntText(const std::string& text) {
    int out = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() ? out : 0;
}

// The returned pointer refers into the table, so it is valid only while the document lives.
const Json* ConstRow(const Json& table, int id) {
    const Json* found = nullptr;
    for (const auto& row : table)
        if (row.is_object() && Num<int>(row, "id") == id) found = &row; // a later row replaces an earlier one
    return found;
}

// "1.10.x" gives the parts "1", "10", "x" and the numbers 1, 10, 0. An empty text gives no parts
// at all.
std::vector<int> SplitVersion(const std::string& v, std::vector<std::string>& parts) {
    parts.clear();
    std::vector<int> nums;
    std::string cur;
    std::stringstream ss(v);
    while (std::getline(ss, cur, '.')) {
        parts.push_back(cur);
        nums.push_back(ParseIntText(cur));
    }
    return nums;
}

} // namespace

std::string Sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &len, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("sha256 failed");
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned i = 0; i < len; ++i) {
        // The high half of the byte goes first, so 0x2f becomes "2f".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

GameTables GameTables::LoadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Bad("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return FromJsonText(text.str());
}

GameTables GameTables::FromJsonText(const std::string& text) {
    // With exceptions switched off, a syntax error comes back as a discarded value, reported below
    // like a document that is not an object.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) Bad("not a JSON object");
    GameTables t;
    // The dump drops whitespace and sorts object keys, so two files that differ only in layout or
    // key order get the same hash.
    t.jsonText_ = doc.dump();
    t.hash_ = Sha256Hex(t.jsonText_);

    const Json& consts = Table(doc, "GpCardConst");
    if (const Json* row = ConstRow(consts, 1); row && row->contains("staticValue"))
        t.cardTableName_ = ValueText((*row)["staticValue"]);
    for (const char* name : {"gpCard1", "gpCard2"}) {
        auto it = doc.find(name);
        // One absent card table is accepted here; the check after the loop requires only the table
        // that is selected.
        if (it == doc.end()) continue;
        if (!it->is_array()) Bad(std::string(name) + " must be an array");
        std::vector<CardRow> rows;
        int index = 0;
        for (const auto& r : *it) {
            if (!r.is_object()) Bad(std::string(name) + " rows must be objects");
            CardRow c;
            // index is the row's position in the array, counted from 0 and independent of its id.
            c.index = index++;
            c.id = Num<int>(r, "id");
            c.gpCardMin = Num<float>(r, "gpCardMin");
            c.gpCardMax = Num<float>(r, "gpCardMax");
            c.rewardMin = Num<float>(r, "rewardMin");
            c.rewardMax = Num<float>(r, "rewardMax");
            rows.push_back(c);
        }
        t.cardTables_[name] = std::move(rows);
    }
    // Only gpCard1 and gpCard2 are loaded, so a constant naming another table also fails here.
    if (!t.CardTable(t.cardTableName_)) Bad("card table \"" + t.cardTableName_ + "\" missing");
    // Each card table has its own limit constant: row 3 for gpCard1, row 4 for gpCard2. Without
    // the row the default stays, but a text that is not an integer sets the limit to 0.
    int limitId = t.cardTableName_ == "gpCard1" ? 3 : 4;
    if (const Json* row = ConstRow(consts, limitId); row && row->contains("staticValue"))
        t.cardDailyLimit_ = ParseIntText(ValueText((*row)["staticValue"]));

    // Read without Table() because AppCommon is optional: without it the default reward stays.
    if (auto it = doc.find("AppCommon"); it != doc.end() && it->is_array())
        if (const Json* row = ConstRow(*it, 1); row && row->contains("staticValue"))
            t.inviteReward_ = ParseIntText(ValueText((*row)["staticValue"]));

    for (const auto& r : Table(doc, "redeemCondition")) {
        if (!r.is_object()) Bad("redeemCondition rows must be objects");
        RedeemRow row;
        row.id = Num<int>(r, "id");
        row.reward = Num<int>(r, "reward");
        row.activeDays = Num<int>(r, "activeDays");
        row.usePropTimes = Num<int>(r, "usePropTimes");
        try {
            // A missing list becomes an empty one. A list of the wrong type, or null, throws a
            // JSON exception, which is turned into the same error type as other bad tables.
            row.dailyRedeemLimit = r.value("dailyRedeemLimit", std::vector<int>{});
            row.redeemCountries = r.value("redeemCountries", std::vector<std::string>{});
            row.redeemVers = r.value("redeemVers", std::vector<std::string>{});
        } catch (const Json::exception& e) {
            Bad(std::string("redeemCondition: ") + e.what());
        }
        t.redeemRows_.push_back(std::move(row));
    }
    return t;
}

const std::vector<CardRow>* GameTables::CardTable(const std::string& name) const {
    auto it = cardTables_.find(name);
    // The pointer refers into this object and must not outlive it.
    return it == cardTables_.end() ? nullptr : &it->second;
}

const RedeemRow* GameTables::RedeemRowByReward(double amount) const {
    // The tolerance of half a cent absorbs rounding in the amount: 9.996 matches a reward of 10,
    // 9.99 does not. Of several matching rows the first wins.
    for (const auto& row : redeemRows_)
        if (std::fabs(amount - row.reward) < 0.005) return &row;
    return nullptr;
}

int RedeemDailyLimit(const RedeemRow& row, const std::string& country, const std::string& appVersion,
                     std::string& counterCountry) {
    // The list size stands for "not found". The search does not stop at a match, so the last of
    // duplicate countries counts, and an empty country goes on to "all".
    size_t i = row.redeemCountries.size();
    for (size_t k = 0; k < row.redeemCountries.size(); ++k)
        if (!country.empty() && row.redeemCountries[k] == country) i = k;
    counterCountry = country;
    if (i == row.redeemCountries.size()) {
        counterCountry = "all";
        for (size_t k = 0; k < row.redeemCountries.size(); ++k)
            if (row.redeemCountries[k] == "all") i = k;
    }
    // The lists run in parallel by index: a country at position 2 uses the third limit. Without a
    // limit at that position the result is 0.
    if (i >= row.redeemCountries.size() || i >= row.dailyRedeemLimit.size()) return 0;
    // An entry with no version at its position has no minimum, and its limit applies directly.
    if (i < row.redeemVers.size()) {
        std::vector<std::string> appParts, needParts;
        auto app = SplitVersion(appVersion, appParts);
        auto need = SplitVersion(row.redeemVers[i], needParts);
        if (app.size() != need.size()) return 0;
        for (size_t k = 0; k < app.size(); ++k)
            if (appParts[k].size() < needParts[k].size() || app[k] < need[k]) return 0;
    }
    return row.dailyRedeemLimit[i];
}

} // namespace Server
