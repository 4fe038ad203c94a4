/*
 * Merges partial account updates into the one infoData record of InfoModel and announces the
 * changes. The login's extra sections come in through UpdateInfo and later updates through the
 * S2C_info subscription; both end in Merge, which takes over only the sections that are present.
 * The raw JSON of the basic section travels along with the parsed record. Invitation results
 * bypass Merge and set a single field.
 */
#include "services/InfoCtrl.h"

#include "appmsg/CtrlMsg.h"
#include "appmsg/ModelConst.h"
#include "channel/Channel.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/module/ModuleMgr.h"
#include "net/WSNetDispatcher.h"
#include "services/InfoModel.h"
#include "services/LoginModel.h"

namespace ProjectApp {

using namespace Protocol;

namespace {

// The member `key` of a JSON object, or none.
const Json* Member(const Json* obj, const char* key) {
    // Null is passed through, so lookups can be nested and a missing link at any depth gives null
    // at the end. A key whose value is JSON null still counts as found.
    if (!obj || !obj->is_object()) return nullptr;
    auto it = obj->find(key);
    return it == obj->end() ? nullptr : &*it;
}

} // namespace

void InfoCtrl::OnInit() {
    Instance = this;
    model = Quillon::ModuleMgr::Instance().GetModel<InfoModel>(ModelConst::InfoModel);
    loginModel = Quillon::ModuleMgr::Instance().GetModel<LoginModel>(ModelConst::LoginModel);
}

void InfoCtrl::OnDispose() {
    // A newer controller that has taken over the pointer keeps it.
    if (Instance == this) Instance = nullptr;
}

void InfoCtrl::AddServerListener() {
    if (Quillon::WSNetDispatcher* net = Quillon::WSNetDispatcher::Instance()) {
        serverListeners +=
            net->SubscribePriority(WSNetMsg::S2C_info, Quillon::MakeDelegate<&InfoCtrl::OnInfo>(this));
        serverListeners +=
            net->SubscribePriority(WSNetMsg::S2C_invited, Quillon::MakeDelegate<&InfoCtrl::OnInvited>(this));
    }
}

void InfoCtrl::RemoveServerListener() {
    serverListeners.Clear();
}

void InfoCtrl::UpdateInfo(S2C_reg_login& loginMsg) {
    if (!loginMsg.data || !loginMsg.data->extra_fields) return;
    // The login nests the record one level deeper than S2C_info does: data.extra_fields.basic
    // here, data.basic in OnInfo.
    const Json* raw = Member(Member(Member(&loginMsg.GetJsonTree(), "data"), "extra_fields"), "basic");
    Merge(*loginMsg.data->extra_fields, raw, false);
}

void InfoCtrl::OnInfo(BaseS2CJsonProto& msg) {
    auto& info = static_cast<S2C_info&>(msg);
    if (!info.err.empty() || !info.data) return;
    const Json* raw = Member(Member(&info.GetJsonTree(), "data"), "basic");
    Merge(*info.data, raw, true);
}

void InfoCtrl::OnInvited(BaseS2CJsonProto& msg) {
    auto& invited = static_cast<S2C_invited&>(msg);
    if (!invited.err.empty() || !invited.data || !model) return;
    // The result may come before any personal data, so a default record is made to hold it. A
    // later update with a personal section replaces that record whole, this field included.
    if (!model->infoData.personal) model->infoData.personal.emplace();
    model->infoData.personal->invited = invited.data->invited;
    Quillon::CtrlDispatcher::Instance().Dispatch(CtrlMsg::Info_Updated);
}

void InfoCtrl::Merge(S2C_info_data& update, const Json* rawBasic, bool fromInfo) {
    if (!model) return;
    S2C_info_data& info = model->infoData;
    Quillon::CtrlDispatcher& ctrl = Quillon::CtrlDispatcher::Instance();

    // A count that came with the login is announced by Info_Updated alone; the special message is
    // kept for S2C_info.
    if (update.invite) {
        info.invite = update.invite;
        if (fromInfo) ctrl.Dispatch(CtrlMsg::Module_InviteCountChange, info.invite->count);
    }
    if (update.invite_wakeup) info.invite_wakeup = update.invite_wakeup;
    if (update.basic) {
        // Basic is merged field by field. With USD 5 and IDP 7 held, an update whose text is
        // {"USD": 3} gives USD 3 and leaves IDP at 7.
        if (!info.basic) info.basic.emplace();
        Basic& basic = *info.basic;
        const Basic& got = *update.basic;
        if (got.daily_check_in) basic.daily_check_in = got.daily_check_in;
        // A number or flag missing from the text reads as 0 or false; only keys that came count.
        if (Member(rawBasic, "USD")) basic.USD = got.USD;
        if (Member(rawBasic, "IDP")) basic.IDP = got.IDP;
        if (Member(rawBasic, "gifts_switch") && basic.gifts_switch != got.gifts_switch) {
            basic.gifts_switch = got.gifts_switch;
            // Goes out in the middle of the merge: USD and IDP are already new, while SPEC_COIN
            // and the sections below still hold their old values.
            ctrl.Dispatch(CtrlMsg::Module_GiftSwitchChange);
        }
        if (Member(rawBasic, "SPEC_COIN")) basic.SPEC_COIN = got.SPEC_COIN;
    }
    // From here on a section that came replaces the held one whole, and an absent one leaves it
    // alone.
    if (update.gifts) info.gifts = update.gifts;
    if (update.redeem_cashes) info.redeem_cashes = update.redeem_cashes;
    if (update.personal) info.personal = update.personal;
    if (update.rank_commision) {
        info.rank_commision = update.rank_commision;
        ctrl.Dispatch(CtrlMsg::Module_RankCommissionChange, *info.rank_commision);
    }
    if (update.SPEC_COINs) info.SPEC_COINs = update.SPEC_COINs;
    if (update.SPEC_COIN_records) info.SPEC_COIN_records = update.SPEC_COIN_records;
    // Sent last, when the record is complete, and also when the update held no section at all.
    ctrl.Dispatch(CtrlMsg::Info_Updated);
}

void InfoCtrl::SendFirebaseTokenToServer() {
    if (!Channel::Current) return;
    C2S_set_personal msg;
    msg.data.emplace().firebase_token = Channel::Current->getFirebaseToken();
    msg.Send();
}

} // namespace ProjectApp
