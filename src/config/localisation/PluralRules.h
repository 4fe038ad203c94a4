#pragma once
// Which plural form a count takes in one language, read from the language table's "@plural" row:
// "one: n = 1" for English, empty for Chinese (every count takes the general form). Each rule is
// `category: condition`, rules apart by ';', tried in order; a count no rule takes is "other".
// A condition joins relations by `and` (binding closer) and `or`; a relation is `n`, optionally
// `% M`, then `=` or `!=`, then values and ranges a..b apart by commas: "n % 10 = 2..4 and
// n % 100 != 12..14".
#include <cstdint>
#include <string>
#include <vector>

namespace ProjectApp {

class PluralRules {
public:
    static constexpr const char* Other = "other";

    PluralRules() = default;
    // Raises std::invalid_argument with the rule text for a rule it cannot read.
    explicit PluralRules(const std::string& text);

    // The category of a whole count; negative counts take the form of their size.
    const std::string& Category(std::int64_t count) const;

private:
    struct Range {
        std::int64_t from, to;
    };
    struct Relation {
        std::int64_t modulus = 0; // 0: n itself
        bool equal = true;
        std::vector<Range> ranges;
    };
    using AllOf = std::vector<Relation>;
    struct Rule {
        std::string category;
        std::vector<AllOf> anyOf;
    };
    static bool Holds(const Relation& relation, std::int64_t n);
    std::vector<Rule> rules_;
};

} // namespace ProjectApp
