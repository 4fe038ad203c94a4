#include "services/LoginCtrl.h"

#include "appmsg/CtrlMsg.h"
#include "appmsg/ModelConst.h"
#include "channel/Channel.h"
#include "channel/ChannelMgr.h"
#include "channel/FBStatisticConst.h"
#include "channel/StatisticConst.h"
#include "engine/FileIO.h"
#include "engine/Runtime.h"
#include "engine/media/Media.h"
#include "framework/Delegate.h"
#include "framework/config/JsonConfigParser.h"
#include "framework/dispatcher/AppDispatcher.h"
#include "framework/dispatcher/AppMsg.h"
#include "framework/dispatcher/ChannelDispatcher.h"
#include "framework/dispatcher/ChannelRawMsg.h"
#include "framework/dispatcher/CtrlDispatcher.h"
#include "framework/dispatcher/MainThreadDispatcher.h"
#include "framework/dispatcher/MainThreadMsg.h"
#include "framework/launch/App.h"
#include "framework/launch/AppConst.h"
#include "framework/launch/AppGlobal.h"
#include "framework/launch/FApplication.h"
#include "framework/launch/PathConst.h"
#include "framework/log/LogUtil.h"
#include "framework/module/ModuleMgr.h"
#include "framework/time/DateTimeMgr.h"
#include "framework/timer/SimpleTimer.h"
#include "framework/timer/TimerUtil.h"
#include "net/HttpMgr.h"
#include "net/NetConst.h"
#include "net/WSNetDispatcher.h"
#include "net/WSNetMgr.h"
#include "net/protocol/AESEncryptUtil.h"
#include "net/protocol/SerializeUtil.h"
#include "net/protocol/ZlibHelper.h"
#include "services/InfoCtrl.h"
#include "services/InfoModel.h"
#include "services/LoginModel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <sstream>
#include <string_view>

namespace ProjectApp {

using namespace Protocol;
using Quillon::AppGlobal;
using Quillon::LogUtil;
using Quillon::MakeDelegate;
using Quillon::WSNetMgr;

namespace {

// The largest double, given as the upper limit of a time measurement so that no duration exceeds
// it.
constexpr double NoLimit = std::numeric_limits<double>::max();

const char* BoolText(bool b) {
    return b ? "True" : "False";
}

Engine::KeyValueStore& Store() {
    return Engine::Runtime::Current().Store();
}

bool IsAppPause() {
    return Quillon::App::currApplication && Quillon::App::currApplication->IsAppPause();
}

bool FileExists(const std::string& path) {
    // The error_code overload does not throw; a path that cannot be examined counts as no file.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool IsReadableConfigFile(const std::string& path) {
    if (!FileExists(path)) return false;
    const std::optional<std::string> text = Engine::FileIO::ReadAll(path);
    return text && Quillon::JsonConfigParser::IsReadableDocument(*text);
}

// A configuration version named by the server becomes a file name in the configuration folder.
bool IsSafeFileName(std::string_view name) {
    // Path separators are outside the permitted characters and a leading dot is refused, so
    // "1.2.3" passes while "../x" and ".x" do not. The cast below is needed because isalnum is
    // undefined for negative char values.
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
}

// Server text quoted in a log line: printable and short.
std::string Quoted(std::string_view text) {
    std::string out;
    // A text of 70 characters gives its first 64 and "...". Replacement is one for one, so
    // comparing the sizes is enough to tell that something was cut.
    for (char c : text.substr(0, 64))
        out += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    return out.size() < text.size() ? out + "..." : out;
}

} // namespace

// Applied at both ends: to the stored uid before it is sent, and to the answer's uid before the
// login is accepted. An absent uid is passed in as empty text and fails.
bool LoginCtrl::IsValidUid(std::string_view uid) {
    if (uid.empty() || uid.size() > MaxUidLength) return false;
    return std::all_of(uid.begin(), uid.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
}

bool LoginCtrl::IsSha256Hex(std::string_view hash) {
    return hash.size() == GameSettingsHashLength && std::all_of(hash.begin(), hash.end(), [](char c) {
               return std::isxdigit(static_cast<unsigned char>(c));
           });
}

// Clamps before converting, because turning a double outside the range of int into an int is
// undefined. It rounds up so that the client does not ask before the time is over: 2.1, if within
// the limits, becomes 3.
int LoginCtrl::MustDelaySeconds(double mustDelay) {
    // Written so that NaN takes the lower bound as well.
    if (!(mustDelay >= MinMustDelaySeconds)) mustDelay = MinMustDelaySeconds;
    if (mustDelay > MaxMustDelaySeconds) mustDelay = MaxMustDelaySeconds;
    return static_cast<int>(std::ceil(mustDelay));
}

void LoginCtrl::OnInit() {
    Instance = this;
    loginModel = Quillon::ModuleMgr::Instance().GetModel<LoginModel>(ModelConst::LoginModel);
    infoModel = Quillon::ModuleMgr::Instance().GetModel<InfoModel>(ModelConst::InfoModel);
}

void LoginCtrl::OnDispose() {
    if (Quillon::SimpleTimer* timer = Quillon::TimerUtil::RealTimeSimpleTimer())
        timer->RemoveTimer(MakeDelegate<&LoginCtrl::AutoReConnectStep>(this));
    if (Instance == this) Instance = nullptr;
}

void LoginCtrl::AddListener() {
    if (auto* channel = Quillon::ChannelDispatcher::Instance())
        listeners += channel->SubscribePriority(Quillon::ChannelRawMsg::NetworkStatusChanged_True,
                                                MakeDelegate<&LoginCtrl::OnNetworkUp>(this));
    auto& app = Quillon::AppDispatcher::Instance();
    // A failed attempt and a lost connection are handled alike; an exception differs only in being
    // reported to the statistics first.
    listeners += app.SubscribePriority(Quillon::AppMsg::WebSocketServer_ConnectFailed,
                                       MakeDelegate<&LoginCtrl::OnConnectLost>(this));
    listeners += app.SubscribePriority(Quillon::AppMsg::WebSocketServer_Disconnect,
                                       MakeDelegate<&LoginCtrl::OnConnectLost>(this));
    listeners += app.SubscribePriority(Quillon::AppMsg::WebSocketServer_Exception,
                                       MakeDelegate<&LoginCtrl::OnConnectException>(this));
    if (auto* main = Quillon::MainThreadDispatcher::Instance())
        listeners += main->SubscribePriority(Quillon::MainThreadMsg::App_Pause_False,
                                             MakeDelegate<&LoginCtrl::OnResume>(this));
}

void LoginCtrl::RemoveListener() {
    listeners.Clear();
}

void LoginCtrl::AddServerListener() {
    if (auto* net = Quillon::WSNetDispatcher::Instance())
        serverListeners +=
            net->SubscribePriority(WSNetMsg::S2C_reg_login, MakeDelegate<&LoginCtrl::OnLoginResp>(this));
}

void LoginCtrl::RemoveServerListener() {
    serverListeners.Clear();
}

// ---- connecting -------------------------------------------------------------------------------

bool LoginCtrl::ConnectLogin() {
    // Tested before anything else, so that no caller can connect during the wait the server asked
    // for. OnDelayLoginEnd lifts the block.
    if (isDelayLogin) {
        LogUtil::Log("[LoginCtrl]ConnectLogin Fail: Need DelayLogin");
        return false;
    }
    LogUtil::Log("[LoginCtrl]ConnectLogin");
    AppGlobal::IsLoginSucceed = false;
    WSNetMgr& net = WSNetMgr::Instance();
    const bool started = net.Connect([this] { SendLoginReq(); });
    // Not started although the network is there, or although a connection exists, is no network
    // failure: the result is simply passed back, and AutoReConnectStep uses it to decide on
    // another try. Only when all three are false does the no-network message go out.
    if (started || Quillon::NetConst::IsNetAvailable() || net.isConnected) {
        ChannelMgr::Instance().StartStatisticTimeEvent(StatisticConst::networkavailable_connect_delay);
        return started;
    }
    Quillon::AppDispatcher::Instance().Dispatch(Quillon::AppMsg::WebSocketServer_ConnectNoNetwork);
    return false;
}

void LoginCtrl::AutoReConnectLogin() {
    const bool connected = WSNetMgr::Instance().isConnected;
    const bool netAvailable = Quillon::NetConst::IsNetAvailable();
    LogUtil::LogFormat(
        "[LoginCtrl]AutoReConnectLogin IsAppPause:{0} IsConnected:{1} IsNetAvailable:{2} isDelayLogin:{3} "
        "isAutoReConnecting:{4}",
        BoolText(IsAppPause()), BoolText(connected), BoolText(netAvailable), BoolText(isDelayLogin),
        BoolText(isAutoReConnecting));
    AppGlobal::IsLoginSucceed = false;
    if (IsAppPause() || connected || !netAvailable || isDelayLogin || isAutoReConnecting) return;
    isAutoReConnecting = true;
    ++autoReConnectTimes;
    if (autoReConnectTimes > 1) autoReConnectDelayTime = std::min(2 * autoReConnectDelayTime, 60);
    // Keyed by the callback: scheduling again while pending moves the one pending step.
    const float delay = restartReConnectDelay > 0 ? restartReConnectDelay : float(autoReConnectDelayTime);
    restartReConnectDelay = 0;
    if (Quillon::SimpleTimer* timer = Quillon::TimerUtil::RealTimeSimpleTimer())
        timer->AddTimer(delay, MakeDelegate<&LoginCtrl::AutoReConnectStep>(this));
}

void LoginCtrl::AutoReConnectStep() {
    WSNetMgr& net = WSNetMgr::Instance();
    // The situation may have changed during the wait: another path may have connected, or the
    // server may have imposed a delay.
    if (net.isConnected || isDelayLogin) return;
    // When an attempt has started, isAutoReConnecting stays set. SendLoginReq clears it once the
    // connection calls back, and the connect-failed event clears it through ResetAndReconnect.
    if (ConnectLogin() || net.isConnected || !Quillon::NetConst::IsNetAvailable()) return;
    // An earlier attempt is still opening: try again after a longer wait.
    isAutoReConnecting = false;
    // The flag had to be cleared first, or this call would stop at its own guard.
    // autoReConnectTimes is kept, which is what makes the next wait longer.
    AutoReConnectLogin();
}

// Starts the back-off afresh, but from a base that depends on refused logins. With 0 or 1 refusals
// the base is 1 second, with 2 it is 1 << 1 = 2, with 3 it is 4, and from 7 on the shift of 6
// gives 64, capped at 60. Limiting the shift itself keeps a high count from shifting beyond the
// width of int.
void LoginCtrl::ResumeAutoReConnectState() {
    isAutoReConnecting = false;
    autoReConnectTimes = 0;
    // A server that keeps refusing is asked again ever more slowly: 1, 2, 4 ... 60 seconds.
    autoReConnectDelayTime =
        refusedLoginTimes > 1 ? std::min(1 << std::min(refusedLoginTimes - 1, 6), 60) : 1;
}

// Because the reset clears isAutoReConnecting, a new event moves the pending step instead of being
// ignored. A returning network thus cuts a wait that had grown to 60 seconds back to the base
// delay.
void LoginCtrl::ResetAndReconnect() {
    ResumeAutoReConnectState();
    AutoReConnectLogin();
}

void LoginCtrl::OnNetworkUp(const std::any&) {
    ResetAndReconnect();
}

void LoginCtrl::OnConnectLost(const std::any&) {
    ResumeAutoReConnectState();
    if (WSNetMgr::Instance().lastCloseCode == WSNetMgr::ServiceRestartCode) {
        static std::minstd_rand jitter(std::random_device{}());
        restartReConnectDelay = std::uniform_real_distribution<float>(0.1f, 1.0f)(jitter);
    }
    AutoReConnectLogin();
}

void LoginCtrl::OnConnectException(const std::any&) {
    ChannelMgr::Instance().SendStatisticEventWithParam(StatisticConst::networkavailable_connect_error,
                                                       Channel::Current ? Channel::Current->network() : "");
    ResetAndReconnect();
}

void LoginCtrl::OnResume(const std::any&) {
    // Connection events during a pause schedule nothing, since AutoReConnectLogin turns back while
    // paused. The attempt missed then is made up for here.
    if (!WSNetMgr::Instance().isConnected && Quillon::NetConst::IsNetAvailable()) ResetAndReconnect();
}

// ---- the request ------------------------------------------------------------------------------

void LoginCtrl::SendLoginReq() {
    // The connection has called back, so the reconnect cycle is over and its doubled delay no
    // longer applies.
    ResumeAutoReConnectState();
    ChannelMgr::Instance().EndStatisticTimeEvent(StatisticConst::networkavailable_connect_delay, NoLimit,
                                                 true);
    // May delete both configuration folders. It therefore has to run before they are created
    // below, and before FillPayload looks for cached files and reports their hashes.
    CheckInstallation();
    std::filesystem::create_directories(
        std::filesystem::path(Quillon::PathConst::OperationConfigPath()).parent_path());
    std::filesystem::create_directories(Quillon::PathConst::ConfigDir());
    WSNetMgr::Instance().SetState(Quillon::WSNetState::Logining);

    C2S_reg_login msg;
    C2S_reg_login_data& d = msg.data.emplace();
    // loginTimes goes up only in LoginSucceed, so a retry after a refused first login is still a
    // first login. The flag is kept because LoginSucceed picks its message by it.
    isReLogin = loginTimes > 0;
    d.relogin = isReLogin;
    FillPayload(d);
    WSNetMgr::Instance().ImmediateSend(msg);
}

// Configuration downloaded for an older version of the application is dropped.
void LoginCtrl::CheckInstallation() {
    const int verCode = Channel::Current ? Channel::Current->ver_code() : 0;
    Engine::KeyValueStore& store = Store();
    // The first run only records the version. After that a stored 10 against a current 12 clears
    // the folders, while an equal or lower current version changes nothing.
    if (!store.HasKey(BeforeVerCodeKey)) {
        store.SetInt(BeforeVerCodeKey, verCode);
    } else if (store.GetInt(BeforeVerCodeKey) < verCode) {
        store.SetInt(BeforeVerCodeKey, verCode);
        std::error_code ec;
        // These overloads report errors through ec instead of throwing, so a folder that cannot be
        // removed does not stop the login. The stored hashes stay behind, but their readers check
        // that the file exists before they use one.
        std::filesystem::remove_all(Quillon::PathConst::ConfigDir(), ec);
        std::filesystem::remove_all(
            std::filesystem::path(Quillon::PathConst::OperationConfigPath()).parent_path(), ec);
    }
}

void LoginCtrl::FillPayload(C2S_reg_login_data& d) {
    // A current channel is a precondition of building the request; nearly every field below is
    // read from it.
    BaseChannel& ch = *Channel::Current;
    d.ver_code = ch.ver_code();
    d.pg = ch.pg();
    d.d = ch.debug();

    Info& info = d.info.emplace();
    info.lang = ch.lang();
    info.ver = ch.ver();
    info.dev_fac = ch.dev_fac();
    info.channel = ch.channel();
    info.ver_code = ch.ver_code();
    info.sdk_int = ch.sdk_int();
    info.dev_model = ch.dev_model();
    info.network = ch.network();
    info.imsi = ch.imsi();
    info.os_ver = ch.os_ver();
    info.pg = d.pg;
    // The design size is used when no display can be asked, so the resolution text has both
    // numbers in either case.
    int width = Engine::Display::kDesignWidth, height = Engine::Display::kDesignHeight;
    if (Engine::Media* media = Engine::Media::TryCurrent(); media && media->GetDisplay()) {
        width = media->GetDisplay()->Width();
        height = media->GetDisplay()->Height();
    }
    info.resolution = std::to_string(width) + "x" + std::to_string(height);
    info.root = ch.isRoot() ? 1 : 0;
    info.tz = Quillon::DateTimeMgr::GetCurrTimeZone();

    // Both entries can apply at once. When neither does, an empty list is set rather than no list.
    std::vector<std::string> networkConfig;
    if (ch.isProxy()) networkConfig.emplace_back("Proxy");
    if (ch.isVPN()) networkConfig.emplace_back("VPN");
    d.network_config = std::move(networkConfig);

    CryptInfo& crypt = d.crypt_info.emplace();
    if (Store().HasKey(LocalUidKey)) {
        try {
            std::string uid = AESEncryptUtil::DecryptFromBase64(Store().GetString(LocalUidKey));
            if (IsValidUid(uid)) {
                crypt.uid = std::move(uid);
            } else {
                // Stored before answers were checked: it would make every login unsendable. The
                // next completed login stores the server's uid again.
                LogUtil::LogError("[LoginCtrl]Stored uid is not a valid uid; dropped");
                // Removing the key is what lets a new uid in, because LoginProcess writes one only
                // if the key is missing.
                Store().DeleteKey(LocalUidKey);
            }
        } catch (const std::exception& e) {
            // An entry that cannot be decrypted is only logged, and the request goes out without a
            // uid.
            LogUtil::LogErrorFormat("[LoginCtrl]Stored uid unreadable: {0}", e.what());
        }
    }
    LogUtil::LogFormat("[LoginCtrl]GetLocalUid:{0}", crypt.uid.value_or(""));
    crypt.umid = ch.umid();
    crypt.aid = ch.aid();
    crypt.idfa = ch.idfa();
    crypt.hash = ch.hash();
    crypt.crack_conf = isCrackOperationConfig;

    // The sections asked for by name here come back under extra_fields, where InfoCtrl::UpdateInfo
    // picks them up.
    d.extra_fields = std::vector<std::string>{C2S_info::field_invite_wakeup, C2S_info::field_invite,
                                              C2S_info::field_SPEC_COINs, C2S_info::field_SPEC_COIN_records};
    d.game_settings = true;
    // Worked out anew for each request and read again in LoginProcess, so that the answer's
    // settings are taken in the same way as they were asked for.
    isWss = WSNetMgr::IsWssUrl(Quillon::NetConst::WebSocketUrl);
    if (isWss) {
        GameSettingsReqInfo& gs = d.game_settings_info.emplace();
        gs.hash = LocalGameSettingsHash();
        gs.zip = true;
    }
    // Besides giving the hash, this loads the cached configuration into operationConfig, which
    // LoginProcess falls back on when the answer brings none.
    d.conf_hash = CheckOperationConfig();
}

NString LoginCtrl::LocalGameSettingsHash() {
    const std::string hash = Store().GetString(WssGameConfigLocalHashKey);
    if (hash.empty()) return std::nullopt;
    if (!IsSha256Hex(hash)) {
        LogUtil::LogWarningFormat("[LoginCtrl]Stored game-settings hash is not a hash; ignored");
        return std::nullopt;
    }
    const std::string name = std::string(Quillon::PathConst::WssGameConfigFilePrefix) + hash;
    WssGameConfigPath = Quillon::PathConst::ConfigDir() + name + ".bytes";
    if (!FileExists(WssGameConfigPath)) return std::nullopt;
    Quillon::AppConst::ConfigServerVersion = name;
    try {
        const Json doc = SerializeUtil::Parse(
            AESEncryptUtil::DecryptFromBase64(Engine::FileIO::ReadAll(WssGameConfigPath).value_or("")));
        if (!doc.is_null()) return hash;
    } catch (const std::exception& e) {
        LogUtil::LogWarningFormat("[LoginCtrl]Local game settings unreadable: {0}", e.what());
    }
    return std::nullopt;
}

NString LoginCtrl::CheckOperationConfig() {
    const std::string path = Quillon::PathConst::OperationConfigPath();
    const std::string hash = Store().GetString(OperationConfigLocalHashKey);
    if (!FileExists(path) || hash.empty()) return std::nullopt;
    // Stored before answers were checked: sent back, it would make every login too big.
    if (!IsSha256Hex(hash)) {
        LogUtil::LogWarningFormat("[LoginCtrl]Stored operation configuration hash is not a hash; dropped");
        Store().DeleteKey(OperationConfigLocalHashKey);
        return std::nullopt;
    }
    try {
        operationConfig = SerializeUtil::DeserializeObject<Conf>(
            AESEncryptUtil::DecryptFromBase64(Engine::FileIO::ReadAll(path).value_or("")));
        return hash;
    } catch (const std::exception& e) {
        LogUtil::LogWarningFormat("[LoginCtrl]Cached operation configuration unreadable: {0}", e.what());
        operationConfig.reset();
        isCrackOperationConfig = true;
        return std::nullopt;
    }
}

// ---- the answer -------------------------------------------------------------------------------

void LoginCtrl::OnLoginResp(BaseS2CJsonProto& msg) {
    auto& resp = static_cast<S2C_reg_login&>(msg);
    if (resp.err == "RELOGIN MUST DELAY") {
        const double mustDelay = resp.data ? resp.data->must_delay : 0;
        LogUtil::Log("[LoginCtrl]Login Must Delay: " + fmt::format("{}", mustDelay));
        isDelayLogin = true;
        WSNetMgr::Instance().SetState(Quillon::WSNetState::LoginFailed_MustDelay);
        const int seconds = MustDelaySeconds(mustDelay);
        Quillon::CtrlDispatcher::Instance().Dispatch(CtrlMsg::Login_ReloginWaitDelay, seconds);
        if (Quillon::SimpleTimer* timer = Quillon::TimerUtil::RealTimeSimpleTimer())
            timer->AddTimer(float(seconds), MakeDelegate<&LoginCtrl::OnDelayLoginEnd>(this));
        return;
    }
    if (resp.err == "MUST UPDATE") return;
    if (const std::string reason = RefusalReason(resp); !reason.empty()) {
        RefuseLogin(reason);
        return;
    }
    LoginProcess(resp);
}

// Returns the first reason found, or empty text for an answer that can be accepted. An empty
// result guarantees that the record is there and its uid is valid, which LoginProcess relies on
// when it dereferences the record.
std::string LoginCtrl::RefusalReason(const S2C_reg_login& msg) {
    // The server's other error words come with no record: none of them is a login.
    if (!msg.err.empty()) return "error \"" + Quoted(msg.err) + "\"";
    if (!msg.data) return "no login record";
    if (!IsValidUid(msg.data->uid.value_or(""))) return "the uid is empty, too long or malformed";
    return {};
}

// Nothing of the answer is kept: the client stays logged out, says so on the start-up screen and
// asks again after its back-off.
void LoginCtrl::RefuseLogin(const std::string& reason) {
    LogUtil::LogWarningFormat("[LoginCtrl]Login answer refused: {0}", reason);
    // Raised before the drop, because ResumeAutoReConnectState reads the count when the lost
    // connection is handled; raised later, the wait would be one step short.
    ++refusedLoginTimes;
    WSNetMgr& net = WSNetMgr::Instance();
    net.Drop("login answer refused");
    // Comes after the drop so that the refusal is the last state set here.
    net.SetState(Quillon::WSNetState::LoginRefused);
}

void LoginCtrl::OnDelayLoginEnd() {
    // Has to be cleared before the call, or ConnectLogin would turn back at once. The end of the
    // wait is announced whether or not the attempt started.
    isDelayLogin = false;
    ConnectLogin();
    Quillon::CtrlDispatcher::Instance().Dispatch(CtrlMsg::Login_ReloginWaitDelayEnd);
}

void LoginCtrl::LoginProcess(S2C_reg_login& msg) {
    S2C_reg_login_data& data = *msg.data;
    loginModel->launchAppTime =
        static_cast<std::int32_t>(Quillon::DateTimeMgr::Instance().GetCurrTimestamp());
    loginModel->loginData = data;
    loginModel->isNewUser = data.login_days == 1 && data.login_cnt == 1;

    if (infoModel) {
        if (data.basic) infoModel->infoData.basic = data.basic;
        if (data.personal) infoModel->infoData.personal = data.personal;
    }
    if (InfoCtrl::Instance) InfoCtrl::Instance->UpdateInfo(msg);

    const std::string uid = data.uid.value_or("");
    Quillon::App::UserInfo.userId = uid;
    if (!Store().HasKey(LocalUidKey)) {
        Store().SetString(LocalUidKey, AESEncryptUtil::EncryptToBase64(uid));
        LogUtil::LogFormat("[LoginCtrl]SetLocalUid:{0}", uid);
    }

    S2C_reg_login_data& kept = loginModel->loginData;
    std::string confText = kept.conf ? SerializeUtil::SerializeObject(*kept.conf) : std::string();
    if (kept.conf && confText.size() > MaxOperationConfigBytes) {
        LogUtil::LogErrorFormat("[LoginCtrl]OperationConfig refused: {0} bytes, more than {1}",
                                confText.size(), MaxOperationConfigBytes);
        kept.conf.reset();
    }
    if (kept.conf) {
        Engine::FileIO::WriteAtomically(Quillon::PathConst::OperationConfigPath(),
                                        AESEncryptUtil::EncryptToBase64(confText));
        // A hash that is not one is not kept: the server then sends the configuration again.
        const std::string hash = kept.conf_hash.value_or("");
        if (IsSha256Hex(hash)) {
            Store().SetString(OperationConfigLocalHashKey, hash);
        } else {
            LogUtil::LogErrorFormat(
                "[LoginCtrl]OperationConfig hash \"{0}\" ({1} bytes) is not a hash; not kept", Quoted(hash),
                hash.size());
            Store().DeleteKey(OperationConfigLocalHashKey);
        }
        operationConfig = kept.conf;
        LogUtil::Log("[LoginCtrl]Update OperationConfig Succeed");
    } else {
        // Readers of the login data always find the configuration.
        kept.conf = operationConfig;
    }

    if (Channel::Current) {
        Channel::Current->sendUID(uid);
        Channel::Current->onProfileSignIn(kept.invite_code.value_or(""));
        if (kept.conf) {
            const Conf& conf = *kept.conf;
            if (conf.client) {
                if (!conf.client->ad_limit.is_null())
                    Channel::Current->setAdLimitConfig(conf.client->ad_limit.dump());
                if (conf.client->interstitial_time_interval != 0)
                    Channel::Current->setIntstitlAdInterval(conf.client->interstitial_time_interval);
            }
            if (!conf.ads.is_null()) Channel::Current->setAdConfig(conf.ads.dump());
        }
    }

    if (isWss)
        InlineGameSettings(kept);
    else
        DownloadedGameSettings(kept);
}

void LoginCtrl::InlineGameSettings(S2C_reg_login_data& data) {
    if (data.game_settings_info) {
        const GameSettingsInfo& gs = *data.game_settings_info;
        LogUtil::LogFormat("[LoginCtrl]WssGameConfig Cur_Ver:{0} | Latest_Ver:{1}", gs.cur_ver,
                           gs.latest_ver);
        // An absent or empty zip means that there is nothing to store. The login completes in
        // every case, even when the settings were refused.
        if (gs.zip && !gs.zip->empty()) SaveInlineGameSettings(gs);
    }
    LoginSucceed();
}

// Settings that cannot be taken are refused as a whole: nothing is written, and the game runs on
// the configuration it has.
void LoginCtrl::SaveInlineGameSettings(const GameSettingsInfo& gs) {
    const std::string hash = gs.hash.value_or("");
    if (!IsSha256Hex(hash)) {
        LogUtil::LogErrorFormat(
            "[LoginCtrl]WssGameConfig refused: hash \"{0}\" is not {1} hexadecimal digits", Quoted(hash),
            GameSettingsHashLength);
        return;
    }
    std::string text;
    try {
        text = ZlibHelper::DecompressString(*gs.zip, Quillon::NetConst::MaxGameSettingsBytes);
    } catch (const std::exception& e) {
        LogUtil::LogErrorFormat("[LoginCtrl]WssGameConfig refused: {0}", e.what());
        return;
    }
    const std::string document = AESEncryptUtil::EncryptToBase64(text);
    if (!Quillon::JsonConfigParser::IsReadableDocument(document)) {
        LogUtil::LogError("[LoginCtrl]WssGameConfig refused: the settings are not tables");
        return;
    }
    const std::string name = std::string(Quillon::PathConst::WssGameConfigFilePrefix) + hash;
    WssGameConfigPath = Quillon::PathConst::ConfigDir() + name + ".bytes";
    Engine::FileIO::WriteAtomically(WssGameConfigPath, document);
    Quillon::AppConst::ConfigServerVersion = name;
    Store().SetString(WssGameConfigLocalHashKey, hash);
    LogUtil::Log("[LoginCtrl]Update WssGameConfig Succeed: " + name);
}

void LoginCtrl::DownloadedGameSettings(S2C_reg_login_data& data) {
    configCurrUrl = data.game_settings_url.value_or("");
    configLocalUrl = Store().GetString(ConfigLocalUrlKey);
    std::string version = configCurrUrl.substr(configCurrUrl.rfind('/') + 1);
    if (version.size() >= 5 && version.compare(version.size() - 5, 5, ".json") == 0)
        version.resize(version.size() - 5);
    if (configCurrUrl.size() > MaxGameSettingsUrlLength || !IsSafeFileName(version)) {
        LogUtil::LogErrorFormat("[LoginCtrl]Game settings address refused: \"{0}\" names no version",
                                Quoted(configCurrUrl));
        isUpdateConfigFailed = true;
        LoginSucceed();
        return;
    }
    Quillon::AppConst::ConfigServerVersion = version;
    const bool packaged = version == Quillon::AppConst::ConfigInternalVersion.value_or("");
    // A file cut short or damaged on disk is fetched again rather than taken as current.
    const bool onDisk = !configLocalUrl.empty() && configLocalUrl == configCurrUrl &&
                        IsReadableConfigFile(Quillon::PathConst::ConfigDir() + version + ".bytes");
    if (packaged || onDisk) {
        LoginSucceed();
        return;
    }
    SendDownConfig();
}

void LoginCtrl::SendDownConfig() {
    WSNetMgr::Instance().SetState(Quillon::WSNetState::RequestConfiging);
    Quillon::AppDispatcher::Instance().Dispatch(Quillon::AppMsg::Http_RequestConfiging);
    // Counts the tries for the limit in OnDownConfig and is reported with the request.
    ++sendConfigUrlTimes;
    GetUrl(configCurrUrl, 5, [this](bool isError, std::string bytes) { OnDownConfig(isError, bytes); });
    ChannelMgr::Instance().SendStatisticEventWithParam(StatisticConst::game_settings_url_request,
                                                       std::to_string(sendConfigUrlTimes));
    // The outcome is still open, so both measurements are started; OnDownConfig ends the one that
    // applies and deletes the other.
    ChannelMgr::Instance().StartStatisticTimeEvent(StatisticConst::game_settings_url_success);
    ChannelMgr::Instance().StartStatisticTimeEvent(StatisticConst::game_settings_url_fail);
    LogUtil::Log("[LoginCtrl]SendDownConfig: " + configCurrUrl);
}

void LoginCtrl::OnDownConfig(bool isError, const std::string& bytes) {
    if (!isError) {
        ChannelMgr::Instance().EndStatisticTimeEvent(StatisticConst::game_settings_url_success, NoLimit,
                                                     true);
        ChannelMgr::Instance().DeleteStatisticTimeEvent(StatisticConst::game_settings_url_fail);
        if (SaveDownConfig(bytes))
            LogUtil::Log("[LoginCtrl]Update Config Succeed");
        else
            isUpdateConfigFailed = true;
        LoginSucceed();
        return;
    }
    ChannelMgr::Instance().DeleteStatisticTimeEvent(StatisticConst::game_settings_url_success);
    ChannelMgr::Instance().EndStatisticTimeEvent(StatisticConst::game_settings_url_fail, NoLimit, true);
    if (sendConfigUrlTimes < maxSendConfigUrlTimes) {
        SendDownConfig();
        return;
    }
    isUpdateConfigFailed = true;
    if (Quillon::NetConst::IsNetAvailable()) {
        // The game runs on the configuration it already has; one more try in the background.
        LoginSucceed();
        if (Quillon::SimpleTimer* timer = Quillon::TimerUtil::RealTimeSimpleTimer())
            timer->AddTimer(10, MakeDelegate<&LoginCtrl::RetryDownConfigLater>(this));
    }
    LogUtil::Log("[LoginCtrl]Update Config Failed");
}

void LoginCtrl::RetryDownConfigLater() {
    GetUrl(configCurrUrl, 10, [this](bool isError, std::string bytes) {
        if (!isError && SaveDownConfig(bytes)) LogUtil::Log("[LoginCtrl]Save Update Config Succeed");
    });
}

// Only a document that decodes is kept, so the next start can always read what it finds.
bool LoginCtrl::SaveDownConfig(const std::string& bytes) {
    if (!Quillon::JsonConfigParser::IsReadableDocument(bytes)) {
        LogUtil::LogErrorFormat("[LoginCtrl]Downloaded game settings refused: {0} bytes that do not decode",
                                bytes.size());
        return false;
    }
    try {
        Engine::FileIO::WriteAtomically(Quillon::PathConst::ConfigDir() +
                                            Quillon::AppConst::ConfigServerVersion.value_or("") + ".bytes",
                                        bytes);
    } catch (const std::exception& e) {
        LogUtil::LogErrorFormat("[LoginCtrl]Downloaded game settings not stored: {0}", e.what());
        return false;
    }
    Store().SetString(ConfigLocalUrlKey, configCurrUrl);
    return true;
}

void LoginCtrl::LoginSucceed() {
    LogUtil::Log("[LoginCtrl]LoginSucceed");
    // State, flag and counters are set before any message goes out, so that a handler finds a
    // finished login. Clearing refusedLoginTimes brings the reconnect delay back to 1 second.
    WSNetMgr::Instance().SetState(Quillon::WSNetState::LoginSuccess);
    AppGlobal::IsLoginSucceed = true;
    ++loginTimes;
    refusedLoginTimes = 0;
    ChannelMgr::Instance().SendAdwords();
    // Decided by the flag taken when the request was built, as loginTimes has already been raised
    // here. The relogin message carries that count, so the second login sends 2.
    if (isReLogin)
        Quillon::CtrlDispatcher::Instance().Dispatch(CtrlMsg::Login_ReloginSucceed, loginTimes);
    else
        Quillon::CtrlDispatcher::Instance().Dispatch(CtrlMsg::Login_Succeed);
    ChannelMgr::Instance().SendFBEvent(FBStatisticConst::EVENT_NAME_ACTIVATED_APP);
}

void LoginCtrl::GetUrl(const std::string& url, int timeoutSeconds,
                       std::function<void(bool, std::string)> done) {
    // The downloaded bytes are copied into a string of their own, so the receiver can keep them
    // after the handler is gone. Building it from a range keeps zero bytes inside the data.
    Quillon::HttpMgr::Instance()->Send(
        url,
        [done = std::move(done)](bool isError, const Quillon::DownloadHandler& handler) {
            done(isError, std::string(handler.data.begin(), handler.data.end()));
        },
        timeoutSeconds, false, std::nullopt);
}

} // namespace ProjectApp
