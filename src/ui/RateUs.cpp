/*
 * Fills the platform's dialog with translated texts and the store link, and hands its answer on as
 * this class's own enum. Show registers the handler first and opens the dialog last, so an answer
 * finds its handler in place. Showing asks the dialog itself, so no flag has to be kept in step
 * here.
 */
#include "ui/RateUs.h"

#include "config/localisation/TranslatorTools.h"
#include "framework/launch/AppConst.h"
#include "framework/log/LogUtil.h"
#include "platform/RateUsDialog.h"

namespace ProjectApp {

void RateUs::Show(Callback callback) {
    // Calling an empty std::function throws, so the logging handler takes its place before the
    // lambda takes the callback over.
    if (!callback) callback = &RateUs::RateUsCallback;
    Platform::RateUsDialog::AddCallback([callback = std::move(callback)](Platform::RateUsAnswer answer) {
        // The cast goes by number, so both enums must count their answers alike: a platform answer
        // of 3 arrives as RATED.
        callback(static_cast<RateUsMessageState>(static_cast<int>(answer)));
    });
    Platform::RateUsTexts texts;
    texts.title = TranslatorTools::GetTranslate("like_this_game");
    texts.message = TranslatorTools::GetTranslate("rate_us");
    texts.link = AppLink();
    Platform::RateUsDialog::Show(texts);
}

bool RateUs::Showing() {
    return Platform::RateUsDialog::Current() != nullptr;
}

std::string RateUs::AppLink() {
    return StoreLinkPrefix + Quillon::AppConst::PackageName;
}

void RateUs::RateUsCallback(RateUsMessageState state) {
    switch (state) {
    case RateUsMessageState::RATED:
        Quillon::LogUtil::Log("Rate Button pressed");
        break;
    case RateUsMessageState::REMIND:
        Quillon::LogUtil::Log("Remind Button pressed");
        break;
    case RateUsMessageState::DECLINED:
        Quillon::LogUtil::Log("Declined Button pressed");
        break;
    default:
        break;
    }
}

} // namespace ProjectApp
