/*
 * Takes one table row through two pages of the same window: the conditions, then the e-mail form.
 * Open copies the row into `curVo`; a cash-out tap asks the server for today's count, and
 * OnGetCounter either switches the page or closes the window. OnRedeemClick sends the request and
 * keeps its row in `pendingVo`, from which OnRedeemSpecCoin does the bookkeeping, whatever the
 * window shows by then. Init must follow Create and precede Open, because it makes the three
 * condition rows that RefreshConditions dereferences.
 */
#include "rewards/RedeemWindow.h"

#include <algorithm>

#include "appmsg/ModelConst.h"
#include "channel/Channel.h"
#include "config/localisation/TranslatorTools.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/UIRect.h"
#include "framework/Delegate.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/log/LogUtil.h"
#include "framework/module/ModuleMgr.h"
#include "gameplay/GameController.h"
#include "net/WSNetDispatcher.h"
#include "net/protocol/AccountProto.h"
#include "net/protocol/BalanceProto.h"
#include "net/protocol/ReportProto.h"
#include "net/protocol/WSNetMsg.h"
#include "rewards/BalanceWindow.h"
#include "rewards/CommonWindow.h"
#include "rewards/GpCardCtrl.h"
#include "rewards/GpCardHud.h"
#include "rewards/RedeemCondition.h"
#include "rewards/RedeemPanel.h"
#include "rewards/RedeemRules.h"
#include "rewards/RedeemSuccessWindow.h"
#include "rewards/RewardUi.h"
#include "rewards/TipsWindow.h"
#include "services/LoginModel.h"
#include "services/PreferencesMgr.h"

namespace ProjectApp {

namespace {

constexpr Engine::Vector2 kSize{940, 1240};

// Null when the login model is not there; the callers then go on with an empty country and zero
// login days.
const Protocol::S2C_reg_login_data* LoginData() {
    auto* model = Quillon::ModuleMgr::Instance().GetModel<LoginModel>(ModelConst::LoginModel);
    return model ? &model->loginData : nullptr;
}

// Empty when the login or its country is missing. RedeemRules::Country then uses "all", unless the
// row lists the empty name.
std::string IpCountry() {
    const auto* login = LoginData();
    return login && login->ip_country ? *login->ip_country : std::string();
}

// The translation, in the form the target's count takes, with {0} replaced by the highlighted target.
std::string ConditionText(const std::string& key, int target) {
    return TranslatorTools::Fill(TranslatorTools::GetTranslate(key, target),
                                 "<color=yellow>" + std::to_string(target) + "</color>");
}

void Toast(const std::string& text) {
    if (Channel::Current) Channel::Current->toast(text);
}

} // namespace

// Text and placeholder are two labels over the same box, 720 wide in a field of 760, which leaves
// a margin of 20 on either side.
Engine::InputField& RedeemWindow::EmailField(Engine::Transform& parent, const std::string& name, float y) {
    Engine::SceneObject& o = RewardUi::Node(parent, name, {0, y}, {760, 110}).GameObject();
    auto& back = o.AddComponent<Engine::Image>();
    back.color = Engine::Color::White();
    auto& field = o.AddComponent<Engine::InputField>();
    field.contentType = Engine::InputField::ContentType::Email;
    field.characterLimit = 254;
    field.textLabel = &RewardUi::Text(o.GetTransform(), "Text", "", 40, RewardUi::kInk, {0, 0}, {720, 90});
    field.textLabel->alignment = Engine::HorizontalAlign::Left;
    field.placeholder = &RewardUi::Text(o.GetTransform(), "Placeholder", "PayPal e-mail address", 40,
                                        Engine::Color::FromBytes(170, 160, 180), {0, 0}, {720, 90});
    field.placeholder->alignment = Engine::HorizontalAlign::Left;
    return field;
}

RedeemWindow& RedeemWindow::Create(Engine::Transform& parent) {
    Engine::SceneObject& window = RewardUi::WindowBody(parent, "RedeemWindow", "PayPal Cash", kSize);
    Engine::Transform& t = window.GetTransform();
    auto& w = window.AddComponent<RedeemWindow>();
    RewardUi::Picture(t, "RewardBack", RewardUi::Art("ui/cash_card"), {0, 320}, {440, 240});
    w.RewardLabel = &RewardUi::Text(t, "RewardLabel", "", 110, Engine::Color::White(), {0, 330}, {360, 140});
    w.RewardLabel->bold = true;
    w.CloseBtn = &RewardUi::CloseButton(window, kSize);
    w.BalanceBtn = &RewardUi::CaptionButton(t, "BalanceBtn", "ui/button_small_grey", "History",
                                            {-kSize.x / 2 + 130, 160}, {190, 90}, 34);
    w.HelpBtn = &RewardUi::CaptionButton(t, "HelpBtn", "ui/button_small_grey", "?", {kSize.x / 2 - 100, 160},
                                         {100, 90}, 52);
    w.DesLabel = &RewardUi::Text(t, "DesLabel", "", 38, RewardUi::kInk, {0, 160}, {460, 80});

    w.CashOutGo = &RewardUi::Node(t, "CashOutGo", {0, -200}, {900, 700}).GameObject();
    w.ConditionLayout =
        &RewardUi::Node(w.CashOutGo->GetTransform(), "ConditionLayout", {0, 180}, {780, 400}).GetTransform();
    w.NormalRedeemSprite = RewardUi::Art("ui/button_green");
    w.DisableRedeemSprite = RewardUi::Art("ui/button_grey");
    w.CashOutBtn = &RewardUi::CaptionButton(w.CashOutGo->GetTransform(), "CashOutBtn", "ui/button_green",
                                            "Cash Out", {0, -270}, {420, 140}, 56);
    // Kept because RefreshConditions swaps the sprite on this image as well as on the button.
    w.cashOutImg = w.CashOutBtn->GameObject().GetComponent<Engine::Image>();

    // This page covers the same rectangle as CashOutGo, so the two must not be active together.
    // Code that shows one hides the other.
    w.RedeemGo = &RewardUi::Node(t, "RedeemGo", {0, -200}, {900, 700}).GameObject();
    Engine::Transform& r = w.RedeemGo->GetTransform();
    RewardUi::Text(r, "FirstTitle", "Your PayPal e-mail", 40, RewardUi::kInk, {0, 250}, {760, 60});
    w.FirstEmailInputField = &EmailField(r, "FirstEmailInputField", 170);
    RewardUi::Text(r, "SecondTitle", "Type it once more", 40, RewardUi::kInk, {0, 60}, {760, 60});
    w.SecondEmailInputField = &EmailField(r, "SecondEmailInputField", -20);
    // The caption is left empty here; Init and Retranslate set it from the key "redeem".
    w.RedeemBtn = &RewardUi::CaptionButton(r, "RedeemBtn", "ui/button_orange", "", {0, -270}, {420, 140}, 56);
    w.RedeemGo->SetActive(false);
    return w;
}

void RedeemWindow::Init() {
    CloseBtn->onClick.AddListener([this] { Close(); });
    BalanceBtn->onClick.AddListener([] {
        if (GpCardHud::Instance && GpCardHud::Instance->balanceWindow)
            GpCardHud::Instance->balanceWindow->Open();
    });
    // The tips are about a particular row, so nothing opens before the first Open has set `curVo`.
    HelpBtn->onClick.AddListener([this] {
        if (curVo && GpCardHud::Instance && GpCardHud::Instance->tipsWindow)
            GpCardHud::Instance->tipsWindow->Open(*curVo);
    });
    CashOutBtn->onClick.AddListener([this] { OnCashOutClick(); });
    RedeemBtn->onClick.AddListener([this] { OnRedeemClick(); });
    // The index carries meaning: RefreshConditions writes the login days into row 0, the level
    // into row 1 and the prop uses into row 2.
    for (int i = 0; i < 3; ++i)
        conditions[static_cast<std::size_t>(i)] = &RedeemCondition::Create(*ConditionLayout, i);
    RewardUi::CaptionOf(*RedeemBtn).SetText(TranslatorTools::GetTranslate("redeem"));
    // These texts are set from code by key, so the window has to redo them itself when the
    // language changes.
    language.Listen([this] { Retranslate(); });
    // Without a dispatcher the window still opens and shows its conditions, but the two answers
    // have no handler.
    if (auto* net = Quillon::WSNetDispatcher::Instance()) {
        using Quillon::MakeDelegate;
        serverListeners += net->Subscribe(Protocol::WSNetMsg::S2C_redeem_spec_coin,
                                          MakeDelegate<&RedeemWindow::OnRedeemSpecCoin>(this));
        serverListeners += net->Subscribe(Protocol::WSNetMsg::S2C_get_counter,
                                          MakeDelegate<&RedeemWindow::OnGetCounter>(this));
    }
    // An answer cannot come over a connection that is gone: the player may ask again.
    listeners += Quillon::AppDispatcher::Instance().Subscribe(
        Quillon::AppMsg::WebSocketServer_Disconnect,
        Quillon::MakeDelegate<&RedeemWindow::OnDisconnect>(this));
}

// The row is copied, so the caller's reference need not outlive the call. `pendingVo` is left
// alone on purpose: a request still under way belongs to its own row, even when another one is
// opened now.
void RedeemWindow::Open(const redeemConditionVO& row) {
    curVo = row;
    RewardLabel->SetText("$ " + std::to_string(row.reward));
    counterAsked = false;
    RefreshConditions();
    DesLabel->SetText(TranslatorTools::GetTranslate("delivered_72h"));
    CashOutGo->SetActive(true);
    RedeemGo->SetActive(false);
    OpenWindow(false);
}

void RedeemWindow::Retranslate() {
    RewardUi::CaptionOf(*RedeemBtn).SetText(TranslatorTools::GetTranslate("redeem"));
    if (!curVo) return;
    RefreshConditions();
    // The line under the amount depends on the page, and the active state of RedeemGo tells which
    // one is up.
    DesLabel->SetText(TranslatorTools::GetTranslate(RedeemGo->ActiveSelf() ? "gift_ready" : "delivered_72h"));
}

void RedeemWindow::Close() {
    HideWindow(false);
}

// Needs `curVo` to be set, as it is dereferenced unchecked; Open and Retranslate see to that.
void RedeemWindow::RefreshConditions() {
    const auto* login = LoginData();
    const int days = login ? login->login_days : 0;
    // The game counts levels from 0 and the table value is compared with a count from 1: a
    // CurrentLevel of 9 gives 10 and meets a required level of 10. An empty CurrentLevel counts as
    // level 1.
    const int level = (CurrentLevel ? CurrentLevel() : 0) + 1;
    const int props = PreferencesMgr::Instance().UsePropTimes();
    conditions[0]->Refresh(ConditionText("active_days", curVo->activeDays), days, curVo->activeDays);
    conditions[1]->Refresh(ConditionText("level_condition", curVo->level), level, curVo->level);
    conditions[2]->Refresh(ConditionText("use_prop_times", curVo->usePropTimes), props, curVo->usePropTimes);
    // The button's own look is what it redraws every frame, so the grey goes there as well as
    // onto the image.
    const Engine::SpritePtr& look = AllConditionsMet() ? NormalRedeemSprite : DisableRedeemSprite;
    cashOutImg->sprite = look;
    CashOutBtn->normalSprite = look;
}

// Reads what the last Refresh stored, not the live numbers. Progress made since then counts after
// the next RefreshConditions, which Open and a language change run.
bool RedeemWindow::AllConditionsMet() const {
    return std::all_of(conditions.begin(), conditions.end(),
                       [](const RedeemCondition* c) { return c->IsFinish; });
}

int RedeemWindow::GameLevel() {
    GameController* game = GameController::Instance();
    return game ? game->Level() : 0;
}

std::string RedeemWindow::AppVersion() {
    return Channel::Current ? Channel::Current->ver() : std::string();
}

std::string RedeemWindow::CounterName() const {
    return curVo ? RedeemRules::CounterName(*curVo, IpCountry()) : std::string();
}

// With no row the limit is 0, and OnGetCounter lets no count through at 0, since the count must be
// below the limit.
std::int32_t RedeemWindow::DailyLimit() const {
    return curVo ? RedeemRules::DailyLimit(*curVo, IpCountry(), AppVersion()) : 0;
}

void RedeemWindow::OnCashOutClick() {
    if (!curVo) return;
    // Decided by the conditions shown, not by the picture the button happens to wear.
    if (!AllConditionsMet()) {
        // A tap on the grey button is answered with a pointer to what is still to be done.
        OnHelpClick();
        return;
    }
    // One question at a time: a second tap before the answer would only ask again.
    if (counterAsked) return;
    counterAsked = true;
    Protocol::C2S_get_counter msg;
    auto& d = msg.data.emplace();
    // Type and name must match those of the C2S_add_counter sent after a redemption; otherwise the
    // count asked for here would not be the one raised there.
    d.type = std::string("daily");
    d.name = CounterName();
    msg.Send();
}

// Points at the first unmet condition in row order, then opens the tips. With the days met but the
// level and prop uses not, row 1 blinks. With nothing unmet there is nothing to point at, and the
// tips open at once.
void RedeemWindow::OnHelpClick() {
    TipsWindow* tips = GpCardHud::Instance ? GpCardHud::Instance->tipsWindow : nullptr;
    auto unmet = std::find_if(conditions.begin(), conditions.end(),
                              [](const RedeemCondition* c) { return !c->IsFinish; });
    if (unmet == conditions.end()) {
        if (tips && curVo) tips->Open(*curVo);
        return;
    }
    // Both buttons stay locked while the hand blinks, because another tap would restart the hint.
    // The callback unlocks them before it opens the tips.
    HelpBtn->interactable = false;
    CashOutBtn->interactable = false;
    (*unmet)->Hint([this, tips] {
        HelpBtn->interactable = true;
        CashOutBtn->interactable = true;
        if (tips && curVo) tips->Open(*curVo);
    });
}

// The cast relies on this handler being subscribed to S2C_get_counter alone.
void RedeemWindow::OnGetCounter(Protocol::BaseS2CJsonProto& msg) {
    auto& counter = static_cast<Protocol::S2C_get_counter&>(msg);
    if (!counter.err.empty() || !counter.data) return;
    todayRedeemTimes = counter.data->cnt;
    counterAsked = false;
    // The player may have closed the window while waiting; the count is stored, but no page is
    // switched and no other window pops up.
    if (!IsOpen()) return;
    // Strictly below, since the redemption about to be made takes one place itself. With a limit
    // of 1, a count of 0 opens the e-mail page, while a count of 1 closes the window and opens the
    // common one.
    if (todayRedeemTimes < DailyLimit()) {
        CashOutGo->SetActive(false);
        RedeemGo->SetActive(true);
        DesLabel->SetText(TranslatorTools::GetTranslate("gift_ready"));
        return;
    }
    Close();
    if (GpCardHud::Instance && GpCardHud::Instance->commonWindow) GpCardHud::Instance->commonWindow->Open();
}

void RedeemWindow::OnRedeemClick() {
    // One request at a time: until the pending one is answered or the connection drops, further
    // taps do nothing, even for another row.
    if (!curVo || pendingVo) return;
    const std::string first = FirstEmailInputField->Text();
    const std::string second = SecondEmailInputField->Text();
    // CheckEmails returns the message to show, so an empty string is the success case.
    if (const std::string failure = RedeemRules::CheckEmails(first, second); !failure.empty()) {
        Toast(failure);
        return;
    }
    Protocol::C2S_redeem_spec_coin msg;
    auto& d = *msg.data;
    d.amount = static_cast<float>(curVo->reward);
    d.redeem_email = first;
    d.type = std::string("PP");
    d.country = std::string("US");
    // The row is remembered when Send reports success; after a failed send the button works again
    // at once.
    if (msg.Send()) pendingVo = curVo;
}

// Frees the redeem button for a new request. An answer to the old one that still arrives is then
// ignored by OnRedeemSpecCoin, unless a new request has been sent.
void RedeemWindow::OnDisconnect(const std::any&) {
    pendingVo.reset();
}

void RedeemWindow::OnRedeemSpecCoin(Protocol::BaseS2CJsonProto& msg) {
    if (!pendingVo) {
        Quillon::LogUtil::LogWarningFormat("[RedeemWindow]Redemption answer without a request ignored");
        return;
    }
    // Copied out before the reset because the row is needed to the end of the method, while
    // `pendingVo` must be free again on the error path too.
    const redeemConditionVO row = *pendingVo;
    pendingVo.reset();
    // On an error nothing is marked as redeemed and the balance stays as it is; the window remains
    // open, so the player can try again.
    if (!msg.err.empty()) {
        Quillon::LogUtil::LogError("[RedeemWindow]" + msg.err);
        return;
    }
    // Another row may have been opened while the answer was on its way, and its window must stay
    // open.
    if (IsOpen() && curVo && curVo->id == row.id) Close();
    GpCardHud* hud = GpCardHud::Instance;
    if (hud && hud->redeemSuccessWindow) hud->redeemSuccessWindow->Open();
    PreferencesMgr& prefs = PreferencesMgr::Instance();
    auto& ids = prefs.RedeemCardIds();
    // An id is stored once, however often its row is redeemed. It has to be in the list before the
    // panel's Refresh below, which reads this list to decide which cards to remove.
    if (std::find(ids.begin(), ids.end(), row.id) == ids.end()) ids.push_back(row.id);
    prefs.SaveRedeemCardIds();
    if (hud && hud->redeemPanel) hud->redeemPanel->Refresh();
    // The server's balance follows with the info answer; a local guess never goes below nothing.
    if (GpCardCtrl* cards = GpCardCtrl::instance)
        cards->Balance(std::max(0.0f, cards->Balance() - static_cast<float>(row.reward)));
    if (hud) hud->UpdateGpCardLabel();

    Protocol::C2S_add_counter counter;
    auto& c = counter.data.emplace();
    c.cnt = 1;
    // Named after the row that was paid for. The window's own CounterName uses `curVo`, which may
    // be a different row by now.
    c.name = RedeemRules::CounterName(row, IpCountry());
    c.type = std::string("daily");
    counter.Send();

    Protocol::C2S_info info;
    info.data.emplace().fields = std::vector<std::string>{"basic"};
    info.Send();
}

} // namespace ProjectApp
