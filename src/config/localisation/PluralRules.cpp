#include "config/localisation/PluralRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace ProjectApp {

namespace {

// The rule text as words: names, numbers and the signs = != % .. ,
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isalnum(c)) {
            std::size_t j = i;
            while (j < text.size() && std::isalnum(static_cast<unsigned char>(text[j])))
                ++j;
            words.push_back(text.substr(i, j - i));
            i = j;
        } else if (text.compare(i, 2, "!=") == 0 || text.compare(i, 2, "..") == 0) {
            words.push_back(text.substr(i, 2));
            i += 2;
        } else {
            words.push_back(std::string(1, text[i]));
            ++i;
        }
    }
    return words;
}

std::int64_t Number(const std::string& word, const std::string& rule) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < 0)
        throw std::invalid_argument("plural rule \"" + rule + "\": \"" + word + "\" is no count");
    return value;
}

} // namespace

PluralRules::PluralRules(const std::string& text) {
    std::istringstream parts(text);
    for (std::string part; std::getline(parts, part, ';');) {
        if (std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isspace(c); })) continue;
        const auto colon = part.find(':');
        const auto bad = [&part](const std::string& why) {
            return std::invalid_argument("plural rule \"" + part + "\": " + why);
        };
        if (colon == std::string::npos) throw bad("no \"category:\"");
        const std::vector<std::string> name = Words(part.substr(0, colon));
        if (name.size() != 1) throw bad("one category name before the ':'");
        Rule rule{name[0], {AllOf{}}};
        const std::vector<std::string> w = Words(part.substr(colon + 1));
        std::size_t i = 0;
        const auto next = [&]() -> const std::string& {
            if (i >= w.size()) throw bad("it ends too early");
            return w[i++];
        };
        do {
            Relation r;
            if (next() != "n") throw bad("a relation starts with n");
            std::string op = next();
            if (op == "%") {
                r.modulus = Number(next(), part);
                if (r.modulus == 0) throw bad("% 0");
                op = next();
            }
            if (op != "=" && op != "!=") throw bad("\"" + op + "\" where = or != belongs");
            r.equal = op == "=";
            for (bool more = true; more;) {
                const std::int64_t from = Number(next(), part);
                std::int64_t to = from;
                if (i < w.size() && w[i] == "..") {
                    ++i;
                    to = Number(next(), part);
                }
                r.ranges.push_back({from, to});
                more = i < w.size() && w[i] == ",";
                if (more) ++i;
            }
            rule.anyOf.back().push_back(std::move(r));
            if (i < w.size()) {
                const std::string& joint = next();
                if (joint == "or")
                    rule.anyOf.emplace_back();
                else if (joint != "and")
                    throw bad("\"" + joint + "\" where and, or belongs");
                if (i >= w.size()) throw bad("it ends too early");
            }
        } while (i < w.size());
        rules_.push_back(std::move(rule));
    }
}

bool PluralRules::Holds(const Relation& relation, std::int64_t n) {
    const std::int64_t value = relation.modulus ? n % relation.modulus : n;
    const bool in = std::any_of(relation.ranges.begin(), relation.ranges.end(),
                                [value](const Range& r) { return value >= r.from && value <= r.to; });
    return in == relation.equal;
}

const std::string& PluralRules::Category(std::int64_t count) const {
    static const std::string other = Other;
    const std::int64_t n = count >= 0 ? count : count == INT64_MIN ? INT64_MAX : -count;
    for (const Rule& rule : rules_)
        for (const AllOf& all : rule.anyOf)
            if (std::all_of(all.begin(), all.end(), [n](const Relation& r) { return Holds(r, n); }))
                return rule.category;
    return other;
}

} // namespace ProjectApp
