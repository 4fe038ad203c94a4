/*
 * Fills the static application constants in two stages: SetDefaultLinks supplies the deployment's
 * legal links, then Fill reads the table with those links as fallbacks. The order matters, because
 * SetDefaultLinks also writes the three public link fields and would replace values that Fill had
 * taken from the table.
 */
#include "config/AppCommonVOStatic.h"

#include "config/AppCommonVOModel.h"
#include "config/ConstTableReader.h"

#include <toml++/toml.h>

namespace ProjectApp {

AppCommonVOStatic::Links AppCommonVOStatic::ReadLinks(const std::filesystem::path& settingsFile) {
    toml::table settings = toml::parse_file(settingsFile.string());
    // This is a view into settings, so the table must outlive it. value_or copies the strings out,
    // and a missing links table or an entry that is not a string gives an empty string.
    auto links = settings["links"];
    return {links["privacy_policy_link"].value_or(std::string{}),
            links["service_agreement_link"].value_or(std::string{}),
            links["tos_link"].value_or(std::string{})};
}

void AppCommonVOStatic::SetDefaultLinks(Links links) {
    // The parameter is moved from here, so the fields below copy from s_defaultLinks instead.
    s_defaultLinks = std::move(links);
    PrivacyPolicyLink = s_defaultLinks.privacyPolicy;
    ServiceAgreement = s_defaultLinks.serviceAgreement;
    TosLink = s_defaultLinks.tos;
}

void AppCommonVOStatic::Fill(const AppCommonVOModel& model) {
    using K = AppCommonVOStaticKey;
    ConstTableReader<AppCommonVOModel> r(model);
    // The defaults 800 here and 20 below repeat the field initializers in the header; change both
    // places together.
    r.Read(K::InviteReward, InviteReward, 800);
    r.Read(K::ShareContentWhiteList, ShareContentWhiteList, DefaultShareContent);
    r.Read(K::ShareContentBlackList, ShareContentBlackList, DefaultShareContent);
    r.Read(K::ShareContentPayPalTrial, ShareContentPayPalTrial, DefaultShareContentPayPalTrial);
    r.Read(K::gpCardRewardDailyMaxCount, gpCardRewardDailyMaxCount, 20);
    r.Read(K::gpCardTips, gpCardTips, DefaultGpCardTips);
    r.Read(K::gpCardExchangeTip, gpCardExchangeTip, DefaultGpCardExchangeTip);
    r.Read(K::PrivacyPolicyLink, PrivacyPolicyLink, s_defaultLinks.privacyPolicy);
    r.Read(K::ServiceAgreement, ServiceAgreement, s_defaultLinks.serviceAgreement);
    r.Read(K::TosLink, TosLink, s_defaultLinks.tos);
}

} // namespace ProjectApp
