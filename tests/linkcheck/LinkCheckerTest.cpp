// The checker against scripted web servers on loopback addresses, each
// address a host of its own.
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include "ScriptedWebServer.h"
#include "linkcheck/LinkChecker.h"

namespace {

QHostAddress Loopback(int n)
{
    return QHostAddress(QStringLiteral("127.0.0.%1").arg(n));
}

// Each input decided once, unless the check stops early (finishedCount given).
std::vector<TLinkResult> Check(TLinkChecker& checker, const QStringList& urls, int* finishedCount = nullptr)
{
    std::vector<TLinkResult> results(static_cast<std::size_t>(urls.size()));
    std::vector<int> decided(results.size());
    QObject::connect(&checker, &TLinkChecker::Decided, &checker, [&](int index, const TLinkResult& result) {
        results[static_cast<std::size_t>(index)] = result;
        ++decided[static_cast<std::size_t>(index)];
    });
    QEventLoop loop;
    QObject::connect(&checker, &TLinkChecker::Finished, &loop, [&] {
        if (finishedCount)
            ++*finishedCount;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    checker.Start(urls);
    if (checker.Running())
        loop.exec();
    checker.disconnect();
    for (std::size_t i = 0; i < decided.size(); ++i)
        EXPECT_EQ(decided[i], finishedCount ? decided[i] : 1) << urls[static_cast<int>(i)].toStdString();
    return results;
}

TLinkChecker& Quick(TLinkChecker& checker)
{
    checker.Settings.TimeoutMilliseconds = 1000;
    checker.Settings.WaitScale = 0.05;
    return checker;
}

}  // namespace

class LinkCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name :
             {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy"})
            qunsetenv(name);
        TScriptedWebServer::AllOpen = TScriptedWebServer::MostAllOpen = 0;
        TScriptedWebServer::AllConnected = TScriptedWebServer::MostAllConnected = 0;
    }
};

TEST_F(LinkCheckerTest, EveryKindOfAnswerComesToItsOutcome)
{
    TScriptedWebServer a(Loopback(1)), b(Loopback(2));
    const QByteArray bOk = b.Base().toUtf8() + "/ok";
    a.Script = {
        {"/p301", {301, "/ok"}},
        {"/p308", {308, "/ok"}},
        {"/t302", {302, "/ok"}},
        {"/t303", {303, "/ok"}},
        {"/t307", {307, "/ok"}},
        {"/mixed", {301, bOk + "?via"}},
        {"/temporary-first", {302, "/p301"}},
        {"/loop", {301, "/loop2"}},
        {"/loop2", {302, "/loop"}},
        {"/404", {404}},
        {"/410", {410}},
        {"/451", {451}},
        {"/500", {500}},
        {"/403", {403}},
        {"/no-location", {302}},
        {"/to-ftp", {301, "ftp://127.0.0.1/f"}},
        {"/slow", TScriptedAnswer().Delayed(300)},
        {"/hang", TScriptedAnswer().Hanging()},
        {"/endless", TScriptedAnswer().EndlessBody()},
        {"/huge", TScriptedAnswer().EndlessBody(10'000'000'000)},
    };
    b.Script = {{"/ok?via", {302, "/ok"}}};
    for (int i = 0; i < 11; ++i)
        a.Script["/hop" + QByteArray::number(i)] = {307, "/hop" + QByteArray::number(i + 1)};
    int refusedPort;
    {
        TScriptedWebServer closed(Loopback(3));
        refusedPort = closed.serverPort();
    }
    const QString base = a.Base();
    struct TRow {
        QString Url;
        TLinkOutcome Outcome;
        int Status;
        TLinkReason Reason;
        QString Target = {};
    };
    using enum TLinkOutcome;
    using R = TLinkReason;
    const std::vector<TRow> rows = {
        {base + "/ok", Ok, 200, R::None},
        {base + "/p301", Moved, 200, R::None, base + "/ok"},
        {base + "/p308", Moved, 200, R::None, base + "/ok"},
        {base + "/t302", Ok, 200, R::None},
        {base + "/t303", Ok, 200, R::None},
        {base + "/t307", Ok, 200, R::None},
        {base + "/mixed", Moved, 200, R::None, b.Base() + "/ok?via"},
        {base + "/temporary-first", Ok, 200, R::None},
        {base + "/loop", Dead, 302, R::Loop},
        {base + "/hop0", Dead, 307, R::Redirects},
        {base + "/hop1", Ok, 200, R::None},
        {base + "/404", Dead, 404, R::Status},
        {base + "/410", Dead, 410, R::Status},
        {base + "/451", Unverified, 451, R::Status},
        {base + "/500", Unverified, 500, R::Status},
        {base + "/403", Unverified, 403, R::Status},
        {base + "/no-location", Unverified, 302, R::NoLocation},
        {base + "/to-ftp", Unverified, 301, R::OtherScheme},
        {base + "/slow", Ok, 200, R::None},
        {base + "/hang", Unverified, 0, R::Timeout},
        {base + "/endless", Ok, 200, R::None},
        {base + "/huge", Ok, 200, R::None},
        {base + "/ok", Ok, 200, R::None},
        {QStringLiteral("http://127.0.0.3:%1/").arg(refusedPort), Unverified, 0, R::Refused},
        {QStringLiteral("http://user:secret@127.0.0.1/ok"), Skipped, 0, R::UserInfo},
        {QStringLiteral("ftp://127.0.0.1/file"), Skipped, 0, R::NotHttp},
        {QStringLiteral("../a.html"), Skipped, 0, R::NotHttp},
    };
    QStringList urls;
    for (const TRow& row : rows)
        urls << row.Url;
    TLinkChecker checker;
    const std::vector<TLinkResult> results = Check(Quick(checker), urls);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].Url.toStdString());
        EXPECT_EQ(results[i].Outcome, rows[i].Outcome);
        EXPECT_EQ(results[i].Status, rows[i].Status);
        EXPECT_EQ(results[i].Reason, rows[i].Reason);
        EXPECT_EQ(results[i].Target.toString(), rows[i].Target);
    }
    EXPECT_EQ(a.RequestsFor("/ok"), 7) << "the duplicate is asked once, the redirects' targets each time";
    EXPECT_LT(a.BodyBytesSent, 4 << 20) << "large bodies are abandoned";
    EXPECT_EQ(b.RequestsFor("/ok?via"), 1);
    EXPECT_EQ(a.RequestsFor("/"), 0) << "nothing is sent for a skipped address";
    for (const auto& request : a.Requests) {
        EXPECT_TRUE(request.Head.contains("\r\nUser-Agent: Linkrake/")) << request.Head.toStdString();
        EXPECT_FALSE(request.Head.contains("Referer")) << request.Head.toStdString();
    }
}

TEST_F(LinkCheckerTest, HostsThatAskForPatienceGetIt)
{
    TScriptedWebServer a(Loopback(4)), b(Loopback(5));
    a.Script = {
        {"/busy", TScriptedAnswer(429, "", "1").Only(1)},
        {"/date", TScriptedAnswer(503, "",
                                  QLocale::c()
                                      .toString(QDateTime::currentDateTimeUtc().addSecs(2),
                                                QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"))
                                      .toUtf8())
                      .Only(1)},
        {"/long", {429, "", "120"}},
    };
    b.Script = {{"/always", {429}}};
    QStringList urls{a.Base() + "/busy", a.Base() + "/date", a.Base() + "/long", b.Base() + "/always"};
    for (int i = 0; i < 6; ++i)
        urls << a.Base() + "/other" + QString::number(i);
    TLinkChecker checker;
    Quick(checker).Settings.WaitScale = 0.2;
    const std::vector<TLinkResult> results = Check(checker, urls);
    EXPECT_EQ(results[0].Outcome, TLinkOutcome::Ok);
    EXPECT_EQ(results[1].Outcome, TLinkOutcome::Ok);
    EXPECT_EQ(results[2].Outcome, TLinkOutcome::Unverified);
    EXPECT_EQ(results[2].Status, 429);
    EXPECT_EQ(a.RequestsFor("/long"), 1);
    EXPECT_EQ(results[3].Outcome, TLinkOutcome::Unverified);
    EXPECT_EQ(results[3].Status, 429);

    // Four requests, the waits 1, 2 and 4 seconds scaled.
    std::vector<qint64> times;
    for (const auto& request : b.Requests)
        times.push_back(request.At);
    ASSERT_EQ(times.size(), 4u);
    EXPECT_GE(times[1] - times[0], 190);
    EXPECT_GE(times[2] - times[1], 390);
    EXPECT_GE(times[3] - times[2], 790);

    // While a host asked for a pause nothing new was sent to it.
    for (const QByteArray& path : {QByteArray("/busy"), QByteArray("/date")}) {
        qint64 asked = -1, again = -1;
        for (const auto& request : a.Requests)
            if (request.Path == path)
                (asked < 0 ? asked : again) = request.At;
        ASSERT_GT(again, asked);
        EXPECT_GE(again - asked, 190) << path.toStdString();
        for (const auto& request : a.Requests)
            EXPECT_FALSE(request.At > asked + 20 && request.At < again - 20) << request.Path.toStdString();
    }
}

TEST_F(LinkCheckerTest, KeepsToItsLimitsAndStopsWhenAsked)
{
    std::vector<std::unique_ptr<TScriptedWebServer>> hosts;
    QStringList urls;
    for (int n = 1; n <= 4; ++n) {
        hosts.push_back(std::make_unique<TScriptedWebServer>(Loopback(n)));
        for (int i = 0; i < 8; ++i) {
            const QByteArray path = "/slow" + QByteArray::number(i);
            hosts.back()->Script[path] = TScriptedAnswer().Delayed(60);
            urls << hosts.back()->Base() + QString::fromLatin1(path);
        }
    }
    TLinkChecker checker;
    Quick(checker).Settings.Total = 5;
    Check(checker, urls);
    for (const auto& host : hosts)
        EXPECT_EQ(host->MostOpen, 2);
    EXPECT_EQ(TScriptedWebServer::MostAllOpen, 5);

    hosts[0]->Script["/hang"] = TScriptedAnswer().Hanging();
    int finished = 0;
    QObject::connect(&checker, &TLinkChecker::Progress, &checker, [&] { checker.Abort(); });
    checker.Settings.TimeoutMilliseconds = 20000;
    const qint64 started = TScriptedWebServer::Now();
    Check(checker, {hosts[0]->Base() + "/slow0", hosts[0]->Base() + "/hang", hosts[0]->Base() + "/hang"},
          &finished);
    EXPECT_LT(TScriptedWebServer::Now() - started, 2000);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(checker.Running());
}

// Hosts are taken in turn, so each host under way waits for its next turn
// with a connection it could reuse; those must not pile up.
TEST_F(LinkCheckerTest, ManyHostsNeverHoldMoreConnectionsThanTheChecksAtOnce)
{
    std::vector<std::unique_ptr<TScriptedWebServer>> hosts;
    QStringList urls;
    for (int n = 0; n < 30; ++n) {
        hosts.push_back(std::make_unique<TScriptedWebServer>(Loopback(1)));
        for (const char* path : {"/a", "/b", "/c"})
            urls << hosts.back()->Base() + QLatin1String(path);
    }
    TLinkChecker checker;
    Quick(checker).Settings.Total = 4;
    for (const TLinkResult& result : Check(checker, urls))
        EXPECT_EQ(result.Outcome, TLinkOutcome::Ok);
    // Requests and kept connections, 4 each, and the servers hear of a
    // close a turn late: 16, where one connection per host would make 30.
    EXPECT_LE(TScriptedWebServer::MostAllConnected, 4 * 4);
}

TEST_F(LinkCheckerTest, CertificatesThatNobodyVouchesForAreNotTrusted)
{
    QTemporaryDir dir;
    const QString key = dir.filePath(QStringLiteral("key.pem")),
                  certificate = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.9"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.9"), QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), certificate});
    ASSERT_TRUE(openssl.waitForFinished(30000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    QFile keyFile(key), certificateFile(certificate);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));
    TScriptedWebServer tls(Loopback(9));
    tls.UseTls(QSslCertificate(certificateFile.readAll()), QSslKey(keyFile.readAll(), QSsl::Ec));
    TLinkChecker checker;
    const std::vector<TLinkResult> results = Check(Quick(checker), {tls.Base() + "/ok"});
    EXPECT_EQ(results[0].Outcome, TLinkOutcome::Unverified);
    EXPECT_EQ(results[0].Reason, TLinkReason::Certificate);
    EXPECT_TRUE(tls.Requests.empty());
}

TEST_F(LinkCheckerTest, PlainAddressesGoThroughTheProxyTheEnvironmentNames)
{
    // Loopback addresses bypass a proxy; a reserved name is only ever
    // named to the proxy, never looked up.
    TScriptedWebServer proxy(Loopback(10));
    qputenv("http_proxy", proxy.Base().toUtf8());
    const QString url = QStringLiteral("http://checked.example/ok?q");
    TLinkChecker checker;
    const std::vector<TLinkResult> results = Check(Quick(checker), {url});
    EXPECT_EQ(results[0].Outcome, TLinkOutcome::Ok);
    ASSERT_EQ(proxy.Requests.size(), 1u);
    EXPECT_EQ(proxy.Requests[0].Path, url.toUtf8()) << "a proxy is asked for the whole address";
}
