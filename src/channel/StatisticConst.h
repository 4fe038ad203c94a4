/*
 * Gives the analytics event names one shared spelling, so that code can report events through
 * constants instead of repeated literals. The values are plain text keys of the kind ChannelMgr's
 * statistic methods take, with no state or logic behind them. Eight constants hold a text
 * different from their own name, so to trace a reported event back to the code, search for the
 * value and not for the constant.
 */
#pragma once
// Names of the channel statistics events. Each value is its constant's name, except where the
// analytics dashboards already knew the event under another text (kept as they are, leading
// blanks included).

namespace ProjectApp {

// The compiler catches a misspelled constant, but nothing checks the text, and a changed text
// counts as a different event from the one reported before.
struct StatisticConst {
    static constexpr const char* get_paypal_card = "get_paypal_card";
    static constexpr const char* paypal_card_range = "paypal_card_range";
    static constexpr const char* stage_unlock = "stage_unlock";
    // A new_user_ name is an event of its own, not a flag on another event: reporting it sends
    // nothing under the name without the prefix.
    static constexpr const char* new_user_arrive = "new_user_arrive";
    static constexpr const char* new_user_open_gifts_switch = "new_user_open_gifts_switch";
    static constexpr const char* new_user_show_pp_module = "new_user_show_pp_module";
    static constexpr const char* new_user_first_collect_pp = "new_user_first_collect_pp";
    static constexpr const char* new_user_collect_pp_count = "new_user_collect_pp_count";
    static constexpr const char* os_arch = "os_arch";
    static constexpr const char* init_launcher_page = "init_launcher_page";
    static constexpr const char* new_user_init_launcher_page = "new_user_init_launcher_page";
    // A name that is timed must go to StartStatisticTimeEvent and EndStatisticTimeEvent as the
    // same constant, because ChannelMgr keeps its start times by text.
    static constexpr const char* launcher_time = "launcher_time";
    static constexpr const char* new_user_onResume = "new_user_onResume";
    static constexpr const char* push_click = "push_click";
    static constexpr const char* push_receiver = "push_receiver";
    static constexpr const char* utm = "utm";
    static constexpr const char* init_loading_page = "init_loading_page";
    static constexpr const char* init_main_page = "init_main_page";
    static constexpr const char* loading_time = "loading_time";
    static constexpr const char* new_user_init_main_page = "new_user_init_main_page";
    // If this is timed alongside loading_time, it needs a start of its own, as the two texts are
    // different keys.
    static constexpr const char* new_user_loading_time = "new_user_loading_time";
    static constexpr const char* network_error = "network_error";
    static constexpr const char* networkavailable_connect_error = "networkavailable_connect_error";
    // This and networkavailable_delay are separate events whose texts differ only by the word
    // connect.
    static constexpr const char* networkavailable_connect_delay = "networkavailable_connect_delay";
    static constexpr const char* networkavailable_delay = "networkavailable_delay";
    // Request, success and fail are three events; the outcome is carried by the name and not by a
    // parameter.
    static constexpr const char* game_settings_url_request = "game_settings_url_request";
    static constexpr const char* game_settings_url_success = "game_settings_url_success";
    static constexpr const char* game_settings_url_fail = "game_settings_url_fail";
    static constexpr const char* offline_video_ad_btn_click = "offline_video_ad_btn_click";
    // The text ends in succeed, not in success as the constant does.
    static constexpr const char* offline_video_ad_btn_click_success = "offline_video_ad_btn_click_succeed";
    static constexpr const char* raffle_buy_ticket_btn_click = "raffle_buy_ticket_btn_click";
    static constexpr const char* raffle_watch_more_people_btn_click = "raffle_watch_more_people_btn_click";
    static constexpr const char* invite_ui_invite_btn_click = "invite_ui_invite_btn_click";
    // The text runs invite and code together as invitecode.
    static constexpr const char* invite_ui_invite_code_copy_btn_click = "invite_ui_invitecode_copy_btn_click";
    static constexpr const char* invite_ui_invite_link_copy_btn_click =
        "invite_ui_invite_link_copy_btn_click";
    static constexpr const char* invite_ui_invite_link_input_btn_click =
        "invite_ui_invite_link_input_btn_click";
    static constexpr const char* invite_ui_invite_link_input_success = "invite_ui_invite_link_input_success";
    static constexpr const char* invite_ui_distribution_btn_get_click =
        "invite_ui_distribution_btn_get_click";
    static constexpr const char* invite_ui_distribution_btn_get_success =
        "invite_ui_distribution_btn_get_success";
    static constexpr const char* wakeUp_ui_wakeup_btn_click = "wakeUp_ui_wakeup_btn_click";
    static constexpr const char* wakeUp_ui_wakeup_btn_click_success = "wakeUp_ui_wakeup_btn_click_success";
    static constexpr const char* setting_ui_signin_account_btn_click = "setting_ui_signin_account_btn_click";
    // The text speaks of signing in rather than of binding a mobile, and differs from the text
    // above it only by lacking btn_. Match the full text to keep the two clicks apart.
    static constexpr const char* setting_ui_bind_mobile_btn_click = "setting_ui_signin_account_click";
    static constexpr const char* setting_ui_rate_btn_click = "setting_ui_rate_btn_click";
    static constexpr const char* setting_ui_feedback_btn_click = "setting_ui_feedback_btn_click";
    static constexpr const char* basicInfo_coin_btn_click = "basicInfo_coin_btn_click";
    static constexpr const char* basicInfo_diamond_btn_click = "basicInfo_diamond_btn_click";
    // The text starts with sbasicInfo, so a filter on the prefix basicInfo_ finds the coin and
    // diamond clicks but not this one.
    static constexpr const char* basicInfos_cash_btn_click = "sbasicInfo_cash_btn_click";
    static constexpr const char* checkin_ui_checkin_btn_click = "checkin_ui_checkin_btn_click";
    static constexpr const char* checkin_ui_checkin_btn_click_failed = "checkin_ui_checkin_btn_click_failed";
    static constexpr const char* checkin_ui_checkin_btn_click_video_failed =
        "checkin_ui_checkin_btn_click_video_failed";
    // The four names from here to new_user_share are repeated below in the same order without the
    // prefix, which makes eight independent events.
    static constexpr const char* new_user_video_ad_play = "new_user_video_ad_play";
    static constexpr const char* new_user_video_ad_complete = "new_user_video_ad_complete";
    static constexpr const char* new_user_interstitial_ad_show = "new_user_interstitial_ad_show";
    static constexpr const char* new_user_share = "new_user_share";
    static constexpr const char* video_ad_play = "video_ad_play";
    static constexpr const char* video_ad_complete = "video_ad_complete";
    static constexpr const char* interstitial_ad_show = "interstitial_ad_show";
    static constexpr const char* share = "share";
    static constexpr const char* paypaltrial_share = "paypaltrial_share";
    static constexpr const char* paypaltrial_ad_click = "paypaltrial_ad_click";
    static constexpr const char* paypaltrial_ad_success = "paypaltrial_ad_success";
    static constexpr const char* paypaltrial_entry_click = "paypaltrial_entry_click";
    static constexpr const char* paypaltrial_redeem = "paypaltrial_redeem";
    static constexpr const char* googleplayCard_ad_click = "googleplayCard_ad_click";
    static constexpr const char* googleplayCard_ad_success = "googleplayCard_ad_success";
    static constexpr const char* googleplayCard_ui_popup_level = "googleplayCard_ui_popup_level";
    // The _sdk_ names are separate events from video_ad_play and its neighbours above. Of the
    // three ad kinds here, only video has a rewarded event.
    static constexpr const char* video_sdk_request = "video_sdk_request";
    static constexpr const char* video_sdk_impression = "video_sdk_impression";
    static constexpr const char* video_sdk_rewarded = "video_sdk_rewarded";
    static constexpr const char* video_sdk_click = "video_sdk_click";
    static constexpr const char* interstitial_sdk_request = "interstitial_sdk_request";
    static constexpr const char* interstitial_sdk_impression = "interstitial_sdk_impression";
    // The blank at the start is part of the event name, so trimming it gives a different event.
    // The interstitial request and impression names above have no such blank, while all three
    // banner names below do.
    static constexpr const char* interstitial_sdk_click = " interstitial_sdk_click";
    static constexpr const char* banner_sdk_request = " banner_sdk_request";
    static constexpr const char* banner_sdk_impression = " banner_sdk_impression";
    static constexpr const char* banner_sdk_click = " banner_sdk_click";
};

} // namespace ProjectApp
