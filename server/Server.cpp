/*
 * Builds the game server from its settings and runs its life cycle. The constructor opens the
 * store, loads the configuration, and wires services, writer, TLS and listeners together, each
 * taking references to parts made earlier and owned by Impl. Start then sets the parts running,
 * and Stop takes them down in an order that lets open sessions and queued store work finish. Each
 * has effect once, so a stopped server can't be started again.
 */
#include "Server.h"

#include "CertGenerator.h"
#include "GameService.h"
#include "Listener.h"
#include "NetworkThreads.h"
#include "OpenStore.h"
#include "ServerContext.h"
#include "ServerLog.h"
#include "ServiceContext.h"
#include "console/Console.h"
#include "console/LiveSampler.h"

#include "net/protocol/AESEncryptUtil.h"
#include "net/protocol/Base64EncodeUtil.h"
#include "net/protocol/EncryptConst.h"
#include "net/protocol/ProtoCatalogue.h"
#include "net/protocol/SerializeUtil.h"
#include "net/protocol/ZlibHelper.h"

#include <boost/asio/ssl/context.hpp>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace Server {

namespace net = boost::asio;
namespace P = ProjectApp::Protocol;

namespace {

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string; one that
// can't be opened throws.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// Declaration order matters twice: the constructor initialises in it, and destruction runs it
// backwards, so the console, sampler and listeners go before the network, services and store they
// were given.
struct GameServer::Impl {
    // The parameter is moved into settings first, so the later initialisers must read settings. A
    // null clock selects the system clock. A thread count of zero or less means one per hardware
    // thread, and max turns an unknown count, reported as 0, into 1.
    Impl(ServerSettings s, std::shared_ptr<const Clock> c)
        : settings(std::move(s)), clock(c ? std::move(c) : std::make_shared<SystemClock>()),
          tables(GameTables::LoadFile(settings.tablesFile)),
          registry(settings.maxSessions, settings.maxConnections, settings.maxUnloggedPerAddress),
          network(settings.threads > 0
                      ? settings.threads
                      : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))) {}

    ServerSettings settings;
    std::shared_ptr<const Clock> clock;
    GameTables tables;
    Metrics metrics;
    SessionRegistry registry;
    // Filled in by the GameServer constructor, since they depend on one another; serverContext
    // refers to writer and is therefore made after it.
    std::unique_ptr<Store> store;
    std::unique_ptr<ServiceContext> serviceContext;
    std::unique_ptr<GameService> service;
    std::unique_ptr<ServerContext> serverContext;
    std::unique_ptr<StoreWriter> writer;
    NetworkThreads network;
    // Holds a value when a listener or the enabled console uses TLS. They receive a pointer to it,
    // so it must stay in place while they live.
    std::optional<net::ssl::context> tls;
    std::vector<std::shared_ptr<Listener>> listeners;
    std::unique_ptr<LiveSampler> sampler;
    std::unique_ptr<Console> console;
    // Plain flags without a lock, so Start and Stop must not run at the same time.
    bool started = false;
    bool stopped = false;
};

GameServer::GameServer(ServerSettings settings, std::shared_ptr<const Clock> clock)
    : impl_(std::make_unique<Impl>(std::move(settings), std::move(clock))) {
    // The parameter has been moved from by now; everything below must read the stored settings.
    auto& s = impl_->settings;
    // The codec reads the process-wide AES settings; the embedding client sets the same values.
    P::EncryptConst::Set(s.aesKey, s.aesIv);
    impl_->store = OpenStore(s);

    auto& ctx = *(impl_->serviceContext = std::make_unique<ServiceContext>(
                      s, *impl_->store, impl_->tables, *impl_->clock, impl_->metrics, impl_->registry));
    P::ProtoCatalogue::RegisterAll(ctx.protocols);
    std::string confText = ReadText(s.operationConfigFile);
    ctx.operationConfig = P::SerializeUtil::DeserializeObject<P::Conf>(confText);
    // The hash covers the record written out again, not the text of the file.
    ctx.operationConfigHash = Sha256Hex(P::SerializeUtil::SerializeObject(ctx.operationConfig));
    ctx.tablesZip = P::ZlibHelper::CompressString(impl_->tables.JsonText());
    impl_->service = std::make_unique<GameService>(ctx);
    // The housekeeping callback reaches the service through this object, so the service must
    // outlive the running writer; Stop sees to that.
    impl_->writer = std::make_unique<StoreWriter>(
        *impl_->store, [this] { impl_->service->Housekeeping(); }, impl_->store->Concurrency(),
        &impl_->metrics);
    // The tables are encrypted once here, which is why the AES settings have to be in place before
    // this point.
    impl_->serverContext.reset(new ServerContext{s, *impl_->service, impl_->registry, impl_->metrics,
                                                 P::AESEncryptUtil::EncryptToBase64(impl_->tables.JsonText()),
                                                 *impl_->writer, TrustedProxies(s.trustedProxies)});

    // A console that is switched off doesn't count, even with its TLS setting on, so a wholly
    // plain server needs no certificate files.
    bool anyTls = s.console.enabled && s.console.tls;
    for (const auto& l : s.listeners)
        anyTls = anyTls || l.tls;
    if (anyTls) {
        // One missing file is enough to replace both, because a certificate is of use only with
        // its own key.
        if (s.generateCertIfMissing &&
            (!std::filesystem::exists(s.certFile) || !std::filesystem::exists(s.keyFile))) {
            ServerLog::Info("generating a self-signed certificate at {}", s.certFile.string());
            CertGenerator::Generate(s.certFile, s.keyFile);
        }
        impl_->tls.emplace(net::ssl::context::tls_server);
        // Leaves TLS 1.2 and newer.
        impl_->tls->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 |
                                net::ssl::context::no_sslv3 | net::ssl::context::no_tlsv1 |
                                net::ssl::context::no_tlsv1_1);
        // Both loads throw when a file is missing or unreadable, which makes construction fail.
        impl_->tls->use_certificate_chain_file(s.certFile.string());
        impl_->tls->use_private_key_file(s.keyFile.string(), net::ssl::context::pem);
        if (auto warning = CertGenerator::ExpiryWarning(s.certFile, impl_->clock->NowSeconds());
            !warning.empty())
            ServerLog::Warning("{}", warning);
    }
    for (const auto& l : s.listeners) {
        // Takes numeric addresses only: a host name such as localhost throws here.
        net::ip::tcp::endpoint endpoint(net::ip::make_address(l.address), l.port);
        // The dereference holds because a listener with tls set has already made anyTls true
        // above.
        auto listener = std::make_shared<Listener>(impl_->network, endpoint, *impl_->serverContext,
                                                   l.tls ? &*impl_->tls : nullptr, l);
        // Zero means not configured, and the first plain listener then supplies the port: with TLS
        // on 8443 and plain on 8080 and 8081 it becomes 8080. With TLS listeners alone it stays 0.
        if (!l.tls && ctx.downloadPort == 0) ctx.downloadPort = listener->Port();
        impl_->listeners.push_back(std::move(listener));
    }
    // Live figures go to the database, where the console of any process on it reads them.
    if (s.console.liveFigures)
        impl_->sampler = std::make_unique<LiveSampler>(*impl_->store, *impl_->clock, impl_->metrics,
                                                       s.console.sampleSeconds);
    if (s.console.enabled)
        impl_->console = std::make_unique<Console>(s, *impl_->store, *impl_->clock, impl_->metrics,
                                                   impl_->registry, s.console.tls ? &*impl_->tls : nullptr);
}

GameServer::~GameServer() {
    Stop();
}

void GameServer::Start() {
    if (impl_->started) return;
    // Set before the steps that can throw, so that Stop still takes down a start that failed
    // half-way.
    impl_->started = true;
    // Logins elsewhere close this process's session of the account.
    impl_->store->WatchLogins(
        [this](const std::string& uid, int64_t claim) { impl_->registry.ReplaceAccount(uid, claim); },
        [this] { return impl_->registry.HeldAccounts(); });
    // Runs before the listeners start, so that the first connection finds a working writer.
    impl_->writer->Start();
    for (auto& l : impl_->listeners) {
        l->Start();
        // The constructor made one listener per setting in the same order, so the distance from
        // the first element is the index of its setting: 2 for the third.
        ServerLog::Info("listening on {}:{} ({})",
                        impl_->settings.listeners[&l - &impl_->listeners[0]].address, l->Port(),
                        l->Tls() ? "TLS" : "plain");
    }
    impl_->network.Start();
    if (impl_->sampler) impl_->sampler->Start();
    if (impl_->console) impl_->console->Start();
}

// Returns at once when the server never started or has already stopped, so the destructor can call
// it after an explicit Stop.
void GameServer::Stop() {
    if (!impl_->started || impl_->stopped) return;
    impl_->stopped = true;
    // Draining: no new connections, /healthz says so, every session is asked to reconnect
    // elsewhere once its message in hand is answered.
    impl_->serverContext->draining = true;
    if (impl_->console) impl_->console->Stop();
    if (impl_->sampler) impl_->sampler->Stop();
    for (auto& l : impl_->listeners)
        l->Stop();
    // Comes after the listeners stop, so that no new connection slips in behind the sweep.
    impl_->registry.ShutdownAll();
    // Sessions answer the close; a peer that never does is cut off when the time is up.
    bool drained = impl_->registry.WaitEmpty(std::chrono::seconds(impl_->settings.drainTimeout));
    if (!drained) ServerLog::Warning("shutdown: sessions still open, cut off");
    // The argument is true only when sessions were left over. The network stops before the writer,
    // so connections can't queue jobs on a writer that has ended.
    impl_->network.Stop(!drained);
    // Queued store jobs finish their transactions before the writer stops.
    impl_->writer->Stop();
    ServerLog::Info("stopped");
}

std::vector<uint16_t> GameServer::Ports() const {
    std::vector<uint16_t> out;
    for (const auto& l : impl_->listeners)
        out.push_back(l->Port());
    return out;
}

// The first plain listener in settings order, or 0 when there is none.
uint16_t GameServer::PlainPort() const {
    for (const auto& l : impl_->listeners)
        if (!l->Tls()) return l->Port();
    return 0;
}

uint16_t GameServer::TlsPort() const {
    for (const auto& l : impl_->listeners)
        if (l->Tls()) return l->Port();
    return 0;
}

// Gives 0 when the console is disabled.
uint16_t GameServer::ConsolePort() const {
    return impl_->console ? impl_->console->Port() : 0;
}

const ServerSettings& GameServer::Settings() const {
    return impl_->settings;
}
// The reference is good only as long as this GameServer lives.
Store& GameServer::GetStore() {
    return *impl_->store;
}
const Metrics& GameServer::GetMetrics() const {
    return impl_->metrics;
}

} // namespace Server
