/*
 * Answers the game's native calls on a desktop and sends network changes back to it. Install
 * builds the one live object, held in Slot, and registers lambdas that capture it. The "init" call
 * then reads the device facts and install id that several getters return, while other getters look
 * at the host or the settings each time. With AttachTo, a frame hook polls the network and passes
 * changes through the sink to the receiver object.
 */
#include "platform/DesktopNativeApi.h"

#include "engine/EngineLog.h"
#include "engine/Runtime.h"
#include "engine/ui/Toast.h"
#include "platform/Clipboard.h"
#include "platform/InstallId.h"

#include <unistd.h>

namespace Platform {

namespace {

// The object lives on the heap, so the address captured by the registered methods stays the same
// until Uninstall resets the slot.
std::unique_ptr<DesktopNativeApi>& Slot() {
    static std::unique_ptr<DesktopNativeApi> slot;
    return slot;
}

// The argument the caller passed at index i, of the type the method takes: a mismatch is a call
// to a method that does not exist with that signature.
template <class T> const T& Arg(const NativeArgs& args, std::size_t i, const char* method) {
    // The variant must hold exactly T, with no conversion: a number passed where text is expected
    // raises the same error as a missing argument.
    if (i >= args.size() || !std::holds_alternative<T>(args[i]))
        throw NativeMethodError(std::string("native method called with wrong arguments: ") + method);
    return std::get<T>(args[i]);
}

bool ProxyConfigured(const std::function<const char*(const char*)>& getEnv) {
    if (!getEnv) return false;
    for (const char* key :
         {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
        const char* value = getEnv(key);
        // A variable that is set but empty counts as no proxy. The first filled one decides, in
        // either spelling.
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

} // namespace

DesktopNativeApi& DesktopNativeApi::Install(DesktopSettings settings, CallbackSink sink) {
    // Clears the earlier object and its registrations first, so two sets of methods never mix.
    Uninstall();
    Slot() = std::make_unique<DesktopNativeApi>(std::move(settings), std::move(sink));
    auto& api = NativeApi::Instance();
    Slot()->RegisterMethods(api);
    NativeApi::RegisterClass(ClassName, api);
    return *Slot();
}

DesktopNativeApi& DesktopNativeApi::InstallOn(Engine::Runtime& runtime, DesktopSettings settings) {
    // Must be settled before Install, because the constructor fixes the paths of the analytics and
    // crash-report files from it.
    if (settings.dataDir.empty()) settings.dataDir = runtime.GetApplication().DataPath();
    auto& installed = Install(std::move(settings), SceneSink());
    installed.AttachTo(runtime);
    return installed;
}

// The registered methods point into the slot's object, so the instance is reset before that object
// is destroyed. The frame hook captures it too, and is removed only if its runtime is still the
// current one; a runtime that has gone must not be reached through the stored pointer.
void DesktopNativeApi::Uninstall() {
    NativeApi::ResetInstance();
    if (Slot() && Slot()->runtime_ != nullptr && Engine::Runtime::Exists() &&
        &Engine::Runtime::Current() == Slot()->runtime_)
        Slot()->runtime_->RemoveHook(Slot()->pollHook_);
    Slot().reset();
}

DesktopNativeApi::CallbackSink DesktopNativeApi::SceneSink() {
    return [](const std::string& object, const std::string& method, const std::string& arg) {
        // The receiver is looked up for each callback rather than kept, so a scene that was
        // rebuilt in between is no problem.
        Engine::SceneObject* target =
            Engine::Runtime::Exists() ? Engine::Runtime::Current().GetScene().Find(object) : nullptr;
        if (target == nullptr) {
            Engine::EngineLog::Warning("[NativeApi]callback " + method + " has no receiver " + object);
            return;
        }
        target->SendMessage(method, std::any(arg));
    };
}

void DesktopNativeApi::AttachTo(Engine::Runtime& runtime) {
    // A second attach moves the hook instead of leaving two of them polling.
    if (runtime_ != nullptr) runtime_->RemoveHook(pollHook_);
    runtime_ = &runtime;
    pollHook_ = runtime.AddPlatformEventsHook([this] {
        PollNetwork(runtime_->GetTime().realtimeAsDouble);
        // Set on every frame from the last known state, including frames on which the poll was
        // skipped. Any available network is reported as a local one, whatever its kind.
        runtime_->GetApplication().SetInternetReachability(
            lastAvailable_.value_or(true) ? Engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                          : Engine::NetworkReachability::NotReachable);
    });
}

DesktopNativeApi* DesktopNativeApi::Current() {
    return Slot().get();
}

// The two files take their paths from settings_, not from the parameter, which has been moved from
// by then. This relies on settings_ being declared before them in the class.
DesktopNativeApi::DesktopNativeApi(DesktopSettings settings, CallbackSink sink)
    : settings_(std::move(settings)), sink_(std::move(sink)),
      analytics_(settings_.dataDir / AnalyticsLog::FileName),
      crashReports_(settings_.dataDir / CrashReportFile::FileName) {}

// Records the current availability as the starting point and forgets the last poll time. The next
// poll therefore looks at once and announces only a change that came after this call.
void DesktopNativeApi::Init() {
    facts_ = DeviceFacts::Read(settings_.facts);
    installId_ = InstallId::LoadOrCreate(settings_.dataDir);
    lastAvailable_ = Network().available;
    lastPoll_.reset();
    Engine::EngineLog::Info("[NativeApi]init lang:" + facts_.lang + " network:" + Network().kind);
}

// Nothing is cached: without an override, each call reads the interfaces again.
NetworkState DesktopNativeApi::Network() const {
    if (settings_.networkOverride) return NetworkState::Forced(*settings_.networkOverride);
    return NetworkState::Classify(ReadHostInterfaces(settings_.facts.root / "sys"));
}

void DesktopNativeApi::SetNetworkOverride(std::optional<std::string> kind) {
    // Announces nothing itself; a poll that is due finds the difference. An empty value goes back
    // to the host's interfaces.
    settings_.networkOverride = std::move(kind);
}

void DesktopNativeApi::PollNetwork(double realtime) {
    // With an interval of 2.0 and a look at 10.0, a call at 11.9 is skipped and one at 12.0 looks
    // again.
    if (lastPoll_ && realtime - *lastPoll_ < settings_.networkPollInterval) return;
    lastPoll_ = realtime;
    const bool available = Network().available;
    // The first look only learns the state: there is no change to announce yet.
    const bool changed = lastAvailable_.has_value() && *lastAvailable_ != available;
    lastAvailable_ = available;
    // The new state is sent as text, since the sink carries strings only.
    if (changed) Callback("networkStatusChanged", available ? "true" : "false");
}

void DesktopNativeApi::Callback(const std::string& method, const std::string& arg) const {
    if (sink_) sink_(ReceiverName, method, arg);
}

// Names are joined from the settings, so a prefix of "abc" makes "abc_lang". The helper lambdas
// serve only during this call; what they register owns its getter.
void DesktopNativeApi::RegisterMethods(NativeApi& api) {
    const std::string prefix = settings_.apiPrefix + "_";
    const auto add = [&](const char* name, NativeApi::Method method) {
        api.Register(prefix + name, std::move(method));
    };
    const auto text = [&](const char* name, std::function<std::string()> get) {
        add(name, [get = std::move(get)](const NativeArgs&) -> NativeValue { return get(); });
    };
    // Kept apart from the text helper so that the answer is stored as a bool and not as a string.
    const auto flag = [&](const char* name, std::function<bool()> get) {
        add(name, [get = std::move(get)](const NativeArgs&) -> NativeValue { return get(); });
    };

    // The one method registered without the prefix. Until it is called, getters built on facts_
    // and installId_ return their initial values, an empty string for the install id.
    api.Register("init", [this](const NativeArgs&) -> NativeValue {
        Init();
        return {};
    });

    text("lang", [this] { return facts_.lang; });
    text("dev_fac", [this] { return facts_.manufacturer; });
    add("sdk_int", [this](const NativeArgs&) -> NativeValue { return facts_.apiLevel; });
    text("dev_model", [this] { return facts_.model; });
    // The effective user id counts, so a program raised to root by other means also answers true.
    flag("isRoot", [] { return ::geteuid() == 0; });
    flag("isProxy", [this] { return ProxyConfigured(settings_.facts.getEnv); });
    // Takes a fresh look at the network, as do "network" and "isNetworkAvailable"; none of them
    // waits for the poll.
    flag("isVPN", [this] { return Network().vpn; });
    text("pg", [this] { return settings_.packageName; });
    add("ver_code", [this](const NativeArgs&) -> NativeValue { return settings_.versionCode; });
    text("ver", [this] { return settings_.versionName; });
    text("os_ver", [this] { return facts_.osVersion; });
    text("channel", [this] { return settings_.distributionChannel; });
    // No SIM, no advertising id, no signing certificate on a desktop: honest empty answers.
    text("imsi", [] { return std::string(); });
    text("idfa", [] { return std::string(); });
    text("hash", [] { return std::string(); });
    // This and "umid" give the same install id, kept in the data folder rather than taken from the
    // hardware.
    text("aid", [this] { return installId_; });
    text("umid", [this] { return installId_; });
    flag("debug", [this] { return settings_.debugBuild; });
    text("network", [this] { return Network().kind; });
    flag("isNetworkAvailable", [this] { return Network().available; });
    // No push service and no install referrer on a desktop.
    text("getFirebaseToken", [] { return std::string(); });
    text("getAdWords", [] { return std::string(); });
    add("clearAdWords", [](const NativeArgs&) -> NativeValue { return {}; });
    // There is no splash screen to take down when the scene is ready.
    add("directorInitSuccess", [](const NativeArgs&) -> NativeValue { return {}; });
    add("copy", [](const NativeArgs& args) -> NativeValue {
        const auto& copied = Arg<std::string>(args, 0, "copy");
        const auto& hint = Arg<std::string>(args, 1, "copy");
        // Both arguments are checked before the clipboard is touched. The hint shows only after a
        // successful copy, so the player is not told of one that failed.
        if (Clipboard::SetText(copied) && !hint.empty()) Engine::Toast::Show(hint);
        return {};
    });
    add("toast", [](const NativeArgs& args) -> NativeValue {
        Engine::Toast::Show(Arg<std::string>(args, 0, "toast"));
        return {};
    });
    add("checkAppInstalled", [](const NativeArgs& args) -> NativeValue {
        // The value is not used, but the check still raises for a call with the wrong signature.
        Arg<std::string>(args, 0, "checkAppInstalled");
        return false;
    });
    add("onEvent", [this](const NativeArgs& args) -> NativeValue {
        analytics_.Event(Arg<std::string>(args, 0, "onEvent"));
        return {};
    });
    add("onEventParam", [this](const NativeArgs& args) -> NativeValue {
        analytics_.EventParam(Arg<std::string>(args, 0, "onEventParam"),
                              Arg<std::string>(args, 1, "onEventParam"));
        return {};
    });
    // The value must arrive as a 32-bit integer; any other type in the argument raises before a
    // line is written.
    add("onEventValue", [this](const NativeArgs& args) -> NativeValue {
        analytics_.EventValue(Arg<std::string>(args, 0, "onEventValue"),
                              Arg<std::int32_t>(args, 1, "onEventValue"));
        return {};
    });
    // The packaged data sits next to the program: there are no expansion files to look for.
    flag("obbExist", [] { return false; });
    add("reportError", [this](const NativeArgs& args) -> NativeValue {
        // A failed write is logged there, so the game gets its empty answer either way.
        crashReports_.Report(Arg<std::string>(args, 0, "reportError"));
        return {};
    });
}

} // namespace Platform
