#pragma once
// The game tables the server validates money against, read from the readable tables document,
// and the forms in which the document is handed to clients (inline zlib text, encrypted download).
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Server {

struct CardRow {
    int index = 0;
    int id = 0;
    float gpCardMin = 0, gpCardMax = 0;
    float rewardMin = 0, rewardMax = 0;
};

struct RedeemRow {
    int id = 0;
    int reward = 0;
    int activeDays = 0;
    int usePropTimes = 0;
    std::vector<int> dailyRedeemLimit;
    std::vector<std::string> redeemCountries;
    std::vector<std::string> redeemVers;
};

class GameTables {
public:
    // Parses the readable document (a JSON object of tables); throws std::runtime_error on a
    // document that lacks the card tables, the card constants or the redemption table.
    static GameTables FromJsonText(const std::string& text);
    static GameTables LoadFile(const std::filesystem::path& file);

    const std::string& CardTableName() const { return cardTableName_; }
    int CardDailyLimit() const { return cardDailyLimit_; }
    int InviteReward() const { return inviteReward_; }
    // Rows of a card table by name ("gpCard1", "gpCard2"); null when the document has none.
    const std::vector<CardRow>* CardTable(const std::string& name) const;
    const std::vector<RedeemRow>& RedeemRows() const { return redeemRows_; }
    const RedeemRow* RedeemRowByReward(double amount) const;

    // The document as compact JSON text, and its hash (hex SHA-256 of that text).
    const std::string& JsonText() const { return jsonText_; }
    const std::string& Hash() const { return hash_; }

private:
    std::string jsonText_;
    std::string hash_;
    std::string cardTableName_ = "gpCard2";
    int cardDailyLimit_ = 35;
    int inviteReward_ = 800;
    std::map<std::string, std::vector<CardRow>> cardTables_;
    std::vector<RedeemRow> redeemRows_;
};

// Daily limit of a redemption row for a country code and the client's version text: the entry of
// the country, or of "all" when the country is not listed; 0 when the version is below the entry's
// minimum or the row lists neither. `counterCountry` receives the code used for the counter name.
int RedeemDailyLimit(const RedeemRow& row, const std::string& country, const std::string& appVersion,
                     std::string& counterCountry);

std::string Sha256Hex(const std::string& text);

} // namespace Server
