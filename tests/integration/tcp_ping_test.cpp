// The TCP latency probe against loopback listeners: a connection is timed, a
// refusal and an empty host give nothing, the port written after the host
// is ignored, and the 3-second time-out runs on the injected clock.

#include "platform/fake/virtual_clock.h"
#include "platform/qt/event_loop_clock.h"
#include "services/tcp_ping.h"

#include "wait_for.h"

#include <QCoreApplication>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace talvik;
using namespace std::chrono_literals;

namespace {

TEST(TcpPing, TimesAConnectionToTheListenerOnTheProbePortWhateverPortIsWritten)
{
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    EventLoopClock clock;
    for (const QString &text : {QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1:9"),
                                QStringLiteral("localhost:1:2")}) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<int> latency = test::waitFor(tcpPing(text, clock, listener.serverPort()));
        ASSERT_TRUE(latency);
        EXPECT_GE(*latency, 0);
        EXPECT_LT(*latency, 3000);
    }
}

TEST(TcpPing, NothingForAnEmptyHostOrARefusal)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 refusingPort = closed.serverPort();
    closed.close();
    EventLoopClock clock;
    for (const QString &text : {QString(), QStringLiteral(""), QStringLiteral(":443"), QStringLiteral("127.0.0.1")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(test::waitFor(tcpPing(text, clock, refusingPort)), std::nullopt);
    }
}

// A listener whose accept queue is full: the kernel drops further SYNs, so a
// connection attempt neither succeeds nor fails until the probe gives up.
class SilentListener {
public:
    SilentListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_fd, 0) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
        // Fill the queue with one connection that is never accepted.
        m_filler = ::socket(AF_INET, SOCK_STREAM, 0);
        if (::connect(m_filler, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
            port = 0;
    }
    ~SilentListener()
    {
        ::close(m_filler);
        ::close(m_fd);
    }

    quint16 port = 0;

private:
    int m_fd = -1;
    int m_filler = -1;
};

TEST(TcpPing, GivesUpAfterThreeSecondsOfTheClock)
{
    SilentListener silent;
    ASSERT_NE(silent.port, 0);
    VirtualClock clock;
    std::optional<std::optional<int>> result;
    auto probe = [](VirtualClock *clock, quint16 port,
                    std::optional<std::optional<int>> *result) -> QCoro::Task<> {
        *result = co_await tcpPing(QStringLiteral("127.0.0.1"), *clock, port);
    };
    QCoro::Task<> running = probe(&clock, silent.port, &result);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    clock.advance(2999ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(result) << "the attempt ended before its time-out";
    clock.advance(1ms);
    QCoreApplication::processEvents();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, std::nullopt);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
